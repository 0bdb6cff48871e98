/*
 * Assembles the common frame of a screen: a title row above a card, in a column of limited width,
 * centred in a scroll area that fills the page. The widgets passed in are taken into the layouts,
 * so they end up owned by the screen's widget tree. It also gives the screen its layout, so call
 * it once, on a screen that has none yet. The caller gets back the card and the busy layer.
 */
#include "widgets/common/screen_frame.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "widgets/common/asset_pictures.h"
#include "widgets/common/busy_layer.h"
#include "widgets/common/keyboard_room.h"
#include "widgets/common/shadow_card.h"
#include "widgets/common/thin_scroll_area.h"

namespace {

constexpr int columnWidth = 500;
constexpr int logoHeight = 50;

QLabel* logo() {
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("cardLogo"));
    logo->setAlignment(Qt::AlignCenter);
    // As high as logoHeight; the column is far wider than the logo gets.
    const QPixmap picture =
        asset_pictures::get({QStringLiteral("assets/logo.png"), QSize(columnWidth, logoHeight)});
    // Without the picture, a text of the same height stands in, so the card below keeps its place.
    if (picture.isNull()) {
        logo->setText(QStringLiteral("Logo"));
        logo->setFixedHeight(logoHeight);
    } else {
        logo->setPixmap(picture);
    }
    return logo;
}

}  // namespace

ScreenFrame screenFrame(QWidget* screen, QWidget* titleRow, const QList<QWidget*>& cardContent) {
    auto* card = new ShadowCard(16, {QColor(0, 0, 0, 36), QPointF(0, 4), 12});
    card->setObjectName(QStringLiteral("formCard"));
    card->setPadding(24);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(20);
    cardLayout->addWidget(logo());
    for (QWidget* widget : cardContent) {
        cardLayout->addWidget(widget);
    }

    const QMargins shadow = card->shadowRoom();
    auto* column = new QWidget;
    // The shadow is drawn inside the card widget, so its room is added to the limit: with 10 on
    // each side the column may be 520 wide, and the visible box still stops at 500.
    column->setMaximumWidth(columnWidth + shadow.left() + shadow.right());
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);
    // The title row lines up with the card's box, not with its shadow.
    auto* titleHolder = new QVBoxLayout;
    titleHolder->setContentsMargins(shadow.left(), 0, shadow.right(), 0);
    titleHolder->addWidget(titleRow);
    columnLayout->addLayout(titleHolder);
    columnLayout->addWidget(card);

    auto* centring = new QHBoxLayout;
    centring->addStretch();
    // Only the column has a stretch factor, so it takes the width first; the spacers share what is
    // left once it reaches its maximum.
    centring->addWidget(column, 1);
    centring->addStretch();
    auto* scrolled = new QWidget;
    auto* middle = new QVBoxLayout(scrolled);
    middle->setContentsMargins(24, 24, 24, 24);
    // The equal stretches above and below hold the column at mid height and give way when it needs
    // the room.
    middle->addStretch();
    middle->addLayout(centring);
    middle->addStretch();

    QScrollArea* scroll = thinScrollArea();
    // setWidget() turns on its widget's background fill, so the call that turns it off must come
    // after it.
    scroll->setWidget(scrolled);
    keepFocusAboveKeyboard(scroll);
    // The scroll area fills its widget's ground; the screen's own ground must show instead.
    scrolled->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("screenContent"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(scroll);
    // Made once the scroll area is in content, because Qt stacks a later child above its earlier
    // siblings.
    auto* busyLayer = new BusyLayer(content);

    auto* page = new QVBoxLayout(screen);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(content, 1);
    return {card, busyLayer};
}
