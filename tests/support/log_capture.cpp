/*
 * Qt takes a plain function as message handler, so the static handle() finds the living object
 * through the file-wide pointer active. That single pointer is why two captures cannot overlap.
 */
#include "log_capture.h"

namespace {
LogCapture* active = nullptr;
}

LogCapture::LogCapture() {
    Q_ASSERT(!active);
    active = this;
    previous_ = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    // Qt stops calling handle() before active is cleared.
    qInstallMessageHandler(previous_);
    active = nullptr;
}

QStringList LogCapture::linesContaining(const QString& text) const {
    return lines_.filter(text);
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (active) {
        const QString category =
            context.category ? QString::fromLatin1(context.category) : QStringLiteral("default");
        active->lines_.append(category + QStringLiteral(": ") + message);
        if (active->previous_) {
            active->previous_(type, context, message);
        }
    }
}
