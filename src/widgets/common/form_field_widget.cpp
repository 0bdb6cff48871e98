/*
 * Stacks caption, editor and message in one column, and switches the message and the editor's
 * invalid look together, both by whether the error text is empty.
 */
#include "widgets/common/form_field_widget.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/common/theme.h"

FormFieldWidget::FormFieldWidget(const QString& label, QWidget* editor, QWidget* parent)
    : QWidget(parent), editor_(editor), error_(new QLabel) {
    auto* caption = new QLabel(label);
    caption->setObjectName(QStringLiteral("fieldLabel"));
    caption->setFont(theme::fonts::fieldCaption());
    editor_->setMinimumHeight(editorHeight);
    editor_->setFont(theme::fonts::fieldEntry());
    error_->setObjectName(QStringLiteral("fieldError"));
    error_->setFont(theme::fonts::fieldMessage());
    error_->setWordWrap(true);
    // An explicit hide lasts when the parent is shown, and the column keeps no space for a hidden
    // label.
    error_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The three widgets become children of this one through its layout, and are deleted with it.
    column->addWidget(caption);
    column->addWidget(editor_);
    column->addWidget(error_);
}

QString FormFieldWidget::errorText() const {
    return error_->text();
}

void FormFieldWidget::setErrorText(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
    editor_->setProperty("invalid", !text.isEmpty());
    // The style sheet picks the red border by the property; it is read again on polish.
    editor_->style()->unpolish(editor_);
    editor_->style()->polish(editor_);
}
