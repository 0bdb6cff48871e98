#pragma once

#include <QPixmap>
#include <QPushButton>
#include <functional>

class QLabel;

// A form field that opens a picker when tapped: its caption, the value (or a grey placeholder)
// and an icon at the right. Disabled, it is greyed and cannot be tapped.
class TapField : public QPushButton {
    Q_OBJECT

  public:
    using IconPainter = std::function<QPixmap(int size, const QColor& color)>;

    TapField(const QString& caption, IconPainter icon, QWidget* parent = nullptr);

    // An empty value shows the placeholder.
    void setValue(const QString& value, const QString& placeholder = {});
    QString valueText() const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void redrawLook();

    IconPainter icon_;
    QLabel* caption_;
    QLabel* value_;
    QLabel* iconLabel_;
};
