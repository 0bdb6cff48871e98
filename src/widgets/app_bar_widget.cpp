/*
 * Builds the top bar once in the constructor, with the logo, a stretch and two right-aligned text
 * lines; afterwards only the texts change, through the two setters. The look decides the logo's
 * box, the margins and whether the height is fixed. The logo's size comes from one helper, shared
 * by the constructor and preparePictures().
 */
#include "widgets/app_bar_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/common/asset_pictures.h"
#include "widgets/common/theme.h"

namespace {

// The picture keeps its shape inside the box.
AssetPicture logoPicture(AppBarWidget::Look look) {
    return {QStringLiteral("assets/logo.png"),
            QSize(200, look == AppBarWidget::Look::home ? 125 : AppBarWidget::barHeight)};
}

QLabel* logo(AppBarWidget::Look look) {
    const AssetPicture wanted = logoPicture(look);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("appBarLogo"));
    // Fixed before the picture is fetched, so the placeholder text takes the same room as the
    // logo.
    logo->setFixedSize(wanted.box);
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap picture = asset_pictures::get(wanted);
    if (picture.isNull()) {
        logo->setText(QStringLiteral("Logo"));
        logo->setProperty("missing", true);
    } else {
        logo->setPixmap(picture);
    }
    return logo;
}

}  // namespace

AppBarWidget::AppBarWidget(Look look, QWidget* parent)
    : QWidget(parent), time_(new QLabel(this)), date_(new QLabel(this)) {
    const bool home = look == Look::home;
    setObjectName(QStringLiteral("appBar"));
    // The style sheet picks the date's grey by this property.
    setProperty("look", home ? QStringLiteral("home") : QStringLiteral("standard"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The home bar gets no fixed height; its 125-high logo sets the least it can have.
    if (!home) {
        setFixedHeight(barHeight);
    }

    time_->setObjectName(QStringLiteral("appBarTime"));
    time_->setFont(theme::fonts::appBarClock());
    date_->setObjectName(QStringLiteral("appBarDate"));
    date_->setFont(theme::fonts::appBarDate());
    // The fonts must be set before this loop, which measures the line height from them.
    for (QLabel* text : {time_, date_}) {
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An empty text still takes its line, so the bar never changes shape.
        text->setMinimumHeight(text->fontMetrics().height());
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    // The stretches above and below keep the two lines together in the middle of the bar.
    texts->addStretch();
    texts->addWidget(time_);
    texts->addWidget(date_);
    texts->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(home ? 16 : 0, 0, home ? 24 : 16, 0);
    row->addWidget(logo(look));
    row->addStretch();
    row->addLayout(texts);
}

void AppBarWidget::setTimeText(const QString& timeText) {
    time_->setText(timeText);
}

void AppBarWidget::setDateText(const QString& dateText) {
    date_->setText(dateText);
}

void AppBarWidget::preparePictures(Look look) {
    // Useful only before a bar of this look is built, since the constructor asks for the same
    // picture in the same box.
    asset_pictures::prepare(logoPicture(look));
}
