/*
 * A push button that carries its own labels and layout in place of the usual button text.
 * setValue() changes the text, while redrawLook() follows the enabled state; both pass through
 * setLook(), which flips a style sheet property on a label.
 */
#include "widgets/book_time_off/tap_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/common/theme.h"

TapField::TapField(const QString& caption, IconPainter icon, QWidget* parent)
    : QPushButton(parent)
    , icon_(std::move(icon))
    , caption_(new QLabel(caption))
    , value_(new QLabel)
    , iconLabel_(new QLabel) {
    setObjectName(QStringLiteral("tapField"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(60);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    caption_->setObjectName(QStringLiteral("tapFieldCaption"));
    caption_->setFont(theme::fonts::caption());
    value_->setObjectName(QStringLiteral("tapFieldValue"));
    value_->setFont(theme::fonts::secondaryAction());
    column->addWidget(caption_);
    column->addWidget(value_);
    row->addLayout(column, 1);
    row->addWidget(iconLabel_);
    // Without this the labels would be the ones under the pointer, and taps on the text or icon
    // would not go straight to the button.
    for (QLabel* label : {caption_, value_, iconLabel_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    redrawLook();
}

namespace {

// A style sheet does not look at a changed property by itself, so the label is unpolished and
// polished again. A property never set reads as false, so switching it off costs nothing.
void setLook(QLabel* label, const char* property, bool on) {
    if (label->property(property).toBool() == on) {
        return;
    }
    label->setProperty(property, on);
    label->style()->unpolish(label);
    label->style()->polish(label);
}

}  // namespace

void TapField::setValue(const QString& value, const QString& placeholder) {
    const bool empty = value.isEmpty();
    value_->setText(empty ? placeholder : value);
    setLook(value_, "placeholder", empty);
}

// Returns what is on show, which is the placeholder when the value is empty.
QString TapField::valueText() const {
    return value_->text();
}

void TapField::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        redrawLook();
    }
}

void TapField::redrawLook() {
    // The style sheet cannot ask a label whether its button is disabled.
    setLook(caption_, "muted", !isEnabled());
    setLook(value_, "muted", !isEnabled());
    // The icon is a finished pixmap that the style sheet cannot recolour, so it is painted again
    // in the colour for the state.
    iconLabel_->setPixmap(icon_(22, isEnabled() ? theme::grey700 : theme::grey400));
}
