#include "widgets/common/message_box_widget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "widgets/common/bounded_text.h"
#include "widgets/common/icons.h"
#include "widgets/common/theme.h"

namespace {

QLabel* cancelMark() {
    constexpr int side = 36;
    auto* mark = new QLabel;
    mark->setFixedSize(side, side);
    const QPixmap cancel(theme::assetPath(QStringLiteral("assets/cancel.png")));
    mark->setPixmap(cancel.isNull()
                        ? icons::error(side, theme::errorRed)
                        : cancel.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
        row->addWidget(text_, 1);
    } else {
        text_->setAlignment(Qt::AlignCenter);
        row->addWidget(text_);
    }
}

void MessageBoxWidget::setText(const QString& text) {
    showOutsideText(*text_, text, shown_length::message);
}
