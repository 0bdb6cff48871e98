#pragma once

#include <QWidget>

class QLabel;

// A short message in red, in a box with a red border on a light red ground. The error look puts
// the cancel picture beside the text; the warning look centres the text alone.
class MessageBoxWidget : public QWidget {
    Q_OBJECT

  public:
    enum class Look { error, warning };

    explicit MessageBoxWidget(Look look, QWidget* parent = nullptr);

    // Starts scaling the error look's cancel picture on a worker thread.
    static void preparePictures();

    // Plain text, bounded: the box may show what the backend answered.
    void setText(const QString& text);
    QLabel* textLabel() const { return text_; }

  private:
    QLabel* text_;
};
