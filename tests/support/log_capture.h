#pragma once

#include <QStringList>
#include <QtGlobal>

// Keeps every message of the Qt message log while it lives, as "category: message" lines,
// and still passes them on to the handler it replaced. One at a time.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const { return lines_; }
    // The captured lines that contain text.
    QStringList linesContaining(const QString& text) const;

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};
