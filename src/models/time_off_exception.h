#pragma once

#include <QString>
#include <stdexcept>

// The failure of a time-off record or call. Its text form, what the views show, is
// "Exception: " followed by the message.
class TimeOffException : public std::runtime_error {
  public:
    explicit TimeOffException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    QString message() const { return message_; }
    QString text() const { return QStringLiteral("Exception: ") + message_; }

  private:
    QString message_;
};
