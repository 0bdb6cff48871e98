#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

#include "widgets/common/theme.h"

class NoticeBar;
class QWidget;

// Transient notices: one bar at the bottom of the window; a new notice replaces the one shown.
class Notices : public QObject {
    Q_OBJECT

  public:
    static inline const QColor& success = theme::successGreen;
    static inline const QColor& failure = theme::primary;

    explicit Notices(std::chrono::milliseconds displayTime);
    ~Notices() override;

    // The window the bar is drawn over. Notices shown before attach are only recorded.
    void attach(QWidget* window);

    void show(const QString& text, const QColor& background, QFont::Weight weight = QFont::Normal);
    void hide();

    bool isShowing() const { return showing_; }
    QString text() const { return text_; }
    QColor background() const { return background_; }

  signals:
    void shown(const QString& text, const QColor& background);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeBar();

    std::chrono::milliseconds displayTime_;
    QPointer<QWidget> window_;
    QPointer<NoticeBar> bar_;
    QTimer hideTimer_;
    bool showing_ = false;
    QString text_;
    QColor background_;
};
