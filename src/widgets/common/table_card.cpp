/*
 * Builds a table's box from a ShadowCard filled by a thin scroll area, which takes ownership of
 * rows.
 */
#include "widgets/common/table_card.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "widgets/common/thin_scroll_area.h"

ShadowCard* tableCard(const QString& objectName, QWidget* rows, ShadowCard::Shadow shadow) {
    auto* card = new ShadowCard(tableCornerRadius, std::move(shadow));
    card->setObjectName(objectName);
    QScrollArea* scroll = thinScrollArea();
    scroll->setWidget(rows);
    // The card is the background; setWidget turns filling on.
    rows->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(card);
    // The card's own contents margins already hold the content off the shadow.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return card;
}
