#pragma once

#include <QLineEdit>
#include <QTimer>
#include <chrono>

// The card reader's way in: an invisible one-line field that the reader types into while it has
// the keyboard focus. A change (typed, read or deleted; never one made by the program) starts
// the end-of-typing timer again; when it runs out the field reports what it held and empties
// itself. Enter only keeps the focus here.
//
class CardReaderInput : public QLineEdit {
    Q_OBJECT

  public:
    explicit CardReaderInput(std::chrono::milliseconds debounce, QWidget* parent = nullptr);

    // Asks the keyboard focus for the field, unless the field has been stopped.
    void requestFocus();
    // Cancels a pending end of typing and any later focus request: the screen is going away.
    void stop();
    bool isTypingPending() const { return debounceTimer_.isActive(); }
    // Refuses input methods: an on-screen keyboard asks the focused field before it comes up.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    // The text as it stood at the last change, untrimmed; the field is emptied right after.
    void typingEnded(const QString& text);

  private:
    void onCardInput(const QString& text);

    QTimer debounceTimer_;
    QString pendingText_;
    bool stopped_ = false;
};
