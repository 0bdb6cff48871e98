#include "widgets/app_bar_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "widgets/common/theme.h"

namespace {

QLabel* logo(QSize box) {
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("appBarLogo"));
    logo->setFixedSize(box);
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap picture(theme::assetPath(QStringLiteral("assets/logo.png")));
    if (picture.isNull()) {
        logo->setText(QStringLiteral("Logo"));
        logo->setProperty("missing", true);
    } else {
        // The picture keeps its shape inside the box.
        logo->setPixmap(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
    setAttribute(Qt::WA_StyledBackground);
    if (!home) {
        setFixedHeight(barHeight);
    }

    time_->setObjectName(QStringLiteral("appBarTime"));
    time_->setFont(theme::fonts::appBarClock());
    date_->setObjectName(QStringLiteral("appBarDate"));
    date_->setFont(theme::fonts::appBarDate());
    for (QLabel* text : {time_, date_}) {
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An empty text still takes its line, so the bar never changes shape.
        text->setMinimumHeight(text->fontMetrics().height());
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch();
    texts->addWidget(time_);
    texts->addWidget(date_);
    texts->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(home ? 16 : 0, 0, home ? 24 : 16, 0);
    row->addWidget(logo(QSize(200, home ? 125 : barHeight)));
    row->addStretch();
    row->addLayout(texts);
}

void AppBarWidget::setTimeText(const QString& timeText) {
    time_->setText(timeText);
}

void AppBarWidget::setDateText(const QString& dateText) {
    date_->setText(dateText);
}
