#pragma once

#include <QWidget>

class QLabel;

// One tappable sentence: a plain question followed by an underlined bold link text. A tap
// anywhere on the line counts. The style sheet colours the link by the look.
class LinkLineWidget : public QWidget {
    Q_OBJECT

  public:
    enum class Look { blue, red };

    LinkLineWidget(Look look, const QString& question, const QString& link,
                   QWidget* parent = nullptr);

    void setTexts(const QString& question, const QString& link);
    QString text() const;

  signals:
    void tapped();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QLabel* question_;
    QLabel* link_;
    bool pressed_ = false;
};
