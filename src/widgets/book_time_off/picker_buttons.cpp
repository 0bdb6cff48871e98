/*
 * Adds one right-aligned row of two buttons to a picker's layout and wires them to that picker's
 * reject and accept.
 */
#include "widgets/book_time_off/picker_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include "widgets/common/theme.h"

void addPickerButtons(QBoxLayout* layout, QDialog* dialog) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const auto& [text, name, accepts] :
         {std::tuple{"Cancel", "pickerCancel", false}, std::tuple{"OK", "pickerOk", true}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        button->setObjectName(QLatin1String(name));
        button->setProperty("look", QStringLiteral("textButton"));
        button->setFont(theme::fonts::secondaryAction());
        button->setMinimumSize(72, 44);
        button->setCursor(Qt::PointingHandCursor);
        // Both slots have the same member-pointer type, so the flag can choose between them; the
        // call is virtual, so a picker's own accept or reject would run.
        QObject::connect(button, &QPushButton::clicked, dialog,
                         accepts ? &QDialog::accept : &QDialog::reject);
        row->addWidget(button);
    }
    layout->addLayout(row);
}
