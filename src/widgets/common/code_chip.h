#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// A short text in its colour on a box of the same colour at alpha 30 of 255: the priority and
// status of a time-off request.
class CodeChip : public QWidget {
    Q_OBJECT

  public:
    CodeChip(const QString& text, const QColor& color, qreal radius, const QFont& font,
             QWidget* parent = nullptr);

    QString text() const { return text_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    QColor color_;
    qreal radius_;
};
