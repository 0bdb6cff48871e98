/*
 * Builds the row once in the constructor and turns a click on the home button into homePressed();
 * title_ is the only store of the title, so setTitle and title() write and read the label's own
 * text.
 */
#include "widgets/common/title_row_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "widgets/common/icons.h"
#include "widgets/common/theme.h"

TitleRowWidget::TitleRowWidget(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title)) {
    auto* home = new QPushButton;
    home->setObjectName(QStringLiteral("homeButton"));
    home->setIcon(icons::home(28, theme::grey800));
    home->setIconSize(QSize(28, 28));
    home->setFixedSize(52, 52);
    home->setCursor(Qt::PointingHandCursor);
    home->setFocusPolicy(Qt::NoFocus);
    connect(home, &QPushButton::clicked, this, &TitleRowWidget::homePressed);

    auto* chevron = new QLabel;
    chevron->setPixmap(icons::chevronRight(24, theme::grey600));

    title_->setObjectName(QStringLiteral("screenTitle"));
    title_->setFont(theme::fonts::rowTitle());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(home);
    row->addWidget(chevron);
    // The stretch of 1 hands the label the spare width, so the button and chevron stay together at
    // the start of the row.
    row->addWidget(title_, 1);
}

void TitleRowWidget::setTitle(const QString& title) {
    title_->setText(title);
}

QString TitleRowWidget::title() const {
    return title_->text();
}
