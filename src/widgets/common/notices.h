#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <optional>

#include "widgets/common/theme.h"

class NoticeBar;
class QWidget;

// Transient notices: one bar at the bottom of the window; a new notice replaces the one shown.
class Notices : public QObject {
    Q_OBJECT

  public:
    static inline const QColor& success = theme::successGreen;
    static inline const QColor& failure = theme::primary;
    // The toolkit's own notice ground, for notices that are neither.
    static inline const QColor& standard = theme::noticeGrey;

    explicit Notices(std::chrono::milliseconds displayTime);
    ~Notices() override;

    // The window the bar is drawn over. Notices shown before attach are only recorded.
    void attach(QWidget* window);

    // Shown for the usual display time unless one is given.
    void show(const QString& text, const QColor& background, QFont::Weight weight = QFont::Normal,
              int pointSize = 16,
              std::optional<std::chrono::milliseconds> displayTime = std::nullopt);
    void hide();

    bool isShowing() const { return showing_; }
    QString text() const { return text_; }
    QColor background() const { return background_; }
    std::chrono::milliseconds displayTime() const { return shownFor_; }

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
    std::chrono::milliseconds shownFor_{0};
};
