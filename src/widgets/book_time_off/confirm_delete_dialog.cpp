/*
 * Asks whether a time-off request should go, in a title, a question and two buttons stacked in one
 * column. The answer leaves only as the dialog's result: "Delete" accepts and "Cancel" rejects,
 * and nothing here touches the request itself.
 */
#include "widgets/book_time_off/confirm_delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/button_widget.h"
#include "widgets/common/theme.h"

ConfirmDeleteDialog::ConfirmDeleteDialog(QWidget* parent) : RoundedDialog(parent, 16, true) {
    setObjectName(QStringLiteral("confirmDelete"));
    // Only the width is fixed, so the word-wrapped question can take as many lines as its font
    // needs and the dialog's height follows.
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Delete Request"));
    title->setObjectName(QStringLiteral("confirmTitle"));
    title->setFont(theme::fonts::dialogTitle());
    column->addWidget(title);
    auto* text =
        new QLabel(QStringLiteral("Are you sure you want to delete this time-off request?"));
    text->setObjectName(QStringLiteral("confirmText"));
    text->setFont(theme::fonts::bodyLarge());
    text->setWordWrap(true);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The stretch comes before both buttons, so it takes the spare width and pushes them to the
    // right edge.
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    cancel->setProperty("look", QStringLiteral("textButton"));
    cancel->setFont(theme::fonts::secondaryAction());
    cancel->setMinimumSize(88, 44);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto* confirm = new ButtonWidget(QStringLiteral("Delete"), theme::primary);
    confirm->setObjectName(QStringLiteral("confirmDeleteButton"));
    confirm->setFont(theme::fonts::primaryAction());
    confirm->setMinimumHeight(44);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
}
