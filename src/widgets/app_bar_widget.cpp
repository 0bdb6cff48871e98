#include "widgets/app_bar_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/theme.h"

AppBarWidget::AppBarWidget(QWidget* parent)
    : QWidget(parent), time_(new QLabel(this)), date_(new QLabel(this)) {
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(barHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#appBar { background: white; }"));

    // The 200 by 125 logo box is taller than the bar; the picture keeps its shape inside it.
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("appBarLogo"));
    logo->setFixedSize(200, barHeight);
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap picture(theme::assetPath(QStringLiteral("assets/logo.png")));
    logo->setPixmap(picture.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    time_->setObjectName(QStringLiteral("appBarTime"));
    time_->setFont(theme::font(theme::openSans, 40));
    time_->setStyleSheet(QStringLiteral("color: black;"));
    date_->setObjectName(QStringLiteral("appBarDate"));
    date_->setFont(theme::font(theme::montserrat, 18, QFont::DemiBold));
    date_->setStyleSheet(QStringLiteral("color: #616161;"));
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
    row->setContentsMargins(0, 0, 16, 0);
    row->addWidget(logo);
    row->addStretch();
    row->addLayout(texts);
}

void AppBarWidget::setTimeText(const QString& timeText) {
    time_->setText(timeText);
}

void AppBarWidget::setDateText(const QString& dateText) {
    date_->setText(dateText);
}
