#include "widgets/card_reader_input.h"

#include "shell/screen.h"

CardReaderInput::CardReaderInput(std::chrono::milliseconds debounce, QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(QStringLiteral("cardInput"));
    setFixedSize(0, 0);
    setFrame(false);
    // The reader types like a keyboard; an on-screen keyboard here would cover the home screen
    // for a field no one sees.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    debounceTimer_.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the end of typing is the full time after the last
    // key.
    debounceTimer_.setTimerType(Qt::PreciseTimer);
    debounceTimer_.setInterval(debounce);
    connect(&debounceTimer_, &QTimer::timeout, this, [this] {
        const ViewGuard shown(this);
        emit typingEnded(pendingText_);
        if (shown) {
            clear();
        }
    });
    // Only the reader's (or a person's) typing counts; clearing by the program does not.
    connect(this, &QLineEdit::textEdited, this, &CardReaderInput::onCardInput);
    connect(this, &QLineEdit::returnPressed, this, &CardReaderInput::requestFocus);
}

QVariant CardReaderInput::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) {
        return false;
    }
    return QLineEdit::inputMethodQuery(query);
}

void CardReaderInput::requestFocus() {
    if (!stopped_) {
        setFocus(Qt::OtherFocusReason);
    }
}

void CardReaderInput::stop() {
    stopped_ = true;
    debounceTimer_.stop();
}

void CardReaderInput::onCardInput(const QString& text) {
    if (stopped_) {
        return;
    }
    pendingText_ = text;
    debounceTimer_.start();
}
