#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// A label in one font of the theme; its colour comes from the application style sheet, by its
// object name. A text from outside (the backend, a person) is shown as Qt::PlainText, never as
// markup. Label may be a kind of QLabel (an ElidedLabel).
template <typename Label = QLabel>
Label* styledLabel(const QString& text, const QFont& font, const QString& objectName = {},
                   Qt::TextFormat format = Qt::AutoText) {
    auto* label = new Label;
    label->setObjectName(objectName);
    label->setFont(font);
    label->setTextFormat(format);
    label->setText(text);
    return label;
}
