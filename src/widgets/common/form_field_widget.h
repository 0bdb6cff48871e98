#pragma once

#include <QWidget>

class QLabel;

// One field of a form: its label above, the editor (a line edit or a drop-down) and the field's
// message under it, shown only while there is one. Touch-sized: the editor is at least 48 high.
class FormFieldWidget : public QWidget {
    Q_OBJECT

  public:
    static constexpr int editorHeight = 52;

    // Takes the editor over as a child.
    FormFieldWidget(const QString& label, QWidget* editor, QWidget* parent = nullptr);

    QWidget* editor() const { return editor_; }
    QString errorText() const;
    // An empty text removes the message.
    void setErrorText(const QString& text);

  private:
    QWidget* editor_;
    QLabel* error_;
};
