/*
 * Lays out a message label in a row, after a cancel mark in the error look and alone in the
 * warning look. The mark's picture is described in one place, so the early preparation asks for
 * the same path and size that the box later gets.
 */
#include "widgets/common/message_box_widget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "widgets/common/asset_pictures.h"
#include "widgets/common/bounded_text.h"
#include "widgets/common/icons.h"
#include "widgets/common/theme.h"

namespace {

constexpr int markSide = 36;

AssetPicture cancelPicture() {
    return {QStringLiteral("assets/cancel.png"), QSize(markSide, markSide)};
}

QLabel* cancelMark() {
    auto* mark = new QLabel;
    mark->setFixedSize(markSide, markSide);
    // When the picture is null, a drawn error icon of the same side takes its place, so the row
    // keeps its layout.
    const QPixmap cancel = asset_pictures::get(cancelPicture());
    mark->setPixmap(cancel.isNull() ? icons::error(markSide, theme::errorRed) : cancel);
    return mark;
}

}  // namespace

MessageBoxWidget::MessageBoxWidget(Look look, QWidget* parent)
    : QWidget(parent), text_(new QLabel) {
    setAttribute(Qt::WA_StyledBackground);
    // The style sheet picks the ground by this property.
    setProperty("look", look == Look::error ? QStringLiteral("error") : QStringLiteral("warning"));
    text_->setWordWrap(true);
    text_->setFont(theme::fonts::leadEmphasis());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    if (look == Look::error) {
        row->addWidget(cancelMark(), 0, Qt::AlignVCenter);
        // The stretch of 1 gives the text the width that the fixed mark leaves.
        row->addWidget(text_, 1);
    } else {
        text_->setAlignment(Qt::AlignCenter);
        row->addWidget(text_);
    }
}

void MessageBoxWidget::setText(const QString& text) {
    showOutsideText(*text_, text, shown_length::message);
}

void MessageBoxWidget::preparePictures() {
    asset_pictures::prepare(cancelPicture());
}
