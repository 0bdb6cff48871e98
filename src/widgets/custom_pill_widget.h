#pragma once

#include <QWidget>

// A full-width option. It draws isSelected as given and never changes it: the placing screen
// does, by setting a new value after tapped().
class CustomPillWidget : public QWidget {
    Q_OBJECT

  public:
    CustomPillWidget(const QString& label, bool isSelected, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool isSelected);

    QSize sizeHint() const override;

  signals:
    void tapped();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString label_;
    bool isSelected_;
    bool pressed_ = false;
};
