/*
 * Offers the work kinds of a yard as groups of pills inside a card that scrolls when it runs out
 * of height. The yard and the two shift types decide the offer, and showOffer() rebuilds the
 * groups when it differs from the one on display. A selection takes another path: a tap emits the
 * toggled list, the host hands it back through setSelectedItems(), and showSelection() updates the
 * existing pills. Changes to the offer, the selection, the width or the clock-in state end in
 * fitCardHeight(), which caps the card at the height of its contents.
 */
#include "widgets/work_done_selection_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/site_fix.h"
#include "shell/screen.h"
#include "widgets/common/icons.h"
#include "widgets/common/shadow_card.h"
#include "widgets/common/styled_label.h"
#include "widgets/common/theme.h"
#include "widgets/common/thin_scroll_area.h"
#include "widgets/common/touch_target.h"

namespace {

// Used until the lookup succeeds, and for good when there is no site or the lookup fails.
const QString fallbackYard = QStringLiteral("VIVIDERE");
constexpr int pillSpacing = 10;
constexpr int cardPadding = 20;

// Lays its items out left to right and wraps them onto new rows.
class FlowLayout : public QLayout {
  public:
    explicit FlowLayout(int spacing) : spacing_(spacing) { setContentsMargins(0, 0, 0, 0); }
    // QLayout leaves its items to the subclass. takeAt(0) returns null once the list is empty,
    // which ends the loop. The widgets belong to their parent widget and are not deleted here.
    ~FlowLayout() override {
        while (QLayoutItem* item = takeAt(0)) {
            delete item;
        }
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    // value() gives null for an index out of range, which is how Qt's layout code finds the end of
    // the items.
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same arithmetic that places the items, so the promised height and the real
    // one agree.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    // The largest single item in each direction: the layout may shrink until each row holds one
    // item.
    QSize minimumSize() const override {
        QSize size;
        for (const QLayoutItem* item : items_) {
            size = size.expandedTo(item->minimumSize());
        }
        return size;
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

  private:
    // The height the items take at the rect's width; places them when place is set.
    int arrange(const QRect& rect, bool place) const {
        int x = rect.x();
        int y = rect.y();
        int rowHeight = 0;
        for (QLayoutItem* item : items_) {
            const QSize size = item->sizeHint();
            // QRect::right() is x + width - 1, hence the + 1. At width 200 and spacing 10, items
            // of 90, 90 and 60 start at 0 and 100, and the third would end at 260, so it wraps.
            // The first test keeps an item wider than the rect on its current row instead of
            // leaving an empty row above it.
            if (x > rect.x() && x + size.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight + spacing_;
                rowHeight = 0;
            }
            if (place) {
                item->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + spacing_;
            rowHeight = std::max(rowHeight, size.height());
        }
        // The last row adds its height without spacing: two rows of 40 with spacing 10 give 90,
        // and no items give 0.
        return y + rowHeight - rect.y();
    }

    QList<QLayoutItem*> items_;
    int spacing_;
};

// One item as a lozenge. It shows the selection it is given and never changes it by itself.
class WorkDonePill : public QAbstractButton {
  public:
    WorkDonePill(const QString& label, bool isSelected) {
        setObjectName(QStringLiteral("workDonePill"));
        setText(label);
        setCheckable(true);
        setChecked(isSelected);
        setFont(theme::fonts::leadEmphasis());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    // Must add up the same parts as render(). A text 100 wide needs 16 + 8 + 100 + 16 = 140
    // unselected and 158 with the tick, before atLeastTarget() is applied.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int content = (isChecked() ? tickSize : 0) + gap + metrics.horizontalAdvance(text());
        return touch::atLeastTarget({content + 2 * paddingX, metrics.height() + 2 * paddingY});
    }

  protected:
    // A tap only reports itself; the selection comes back from the clock screen.
    void nextCheckState() override {}

    // A null picture marks the drawing as stale; the next paint event renders it again.
    void checkStateSet() override { picture_ = QPixmap(); }
    void resizeEvent(QResizeEvent*) override { picture_ = QPixmap(); }

    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) {
            picture_ = render();
        }
        QPainter(this).drawPixmap(0, 0, picture_);
    }

  private:
    // Drawn once per size and selection: antialiased outlines are dear, and a view holds dozens.
    QPixmap render() const {
        const bool selected = isChecked();

        // The pixmap is sized in device pixels, while its ratio lets the painter below work in
        // logical coordinates, so the pill stays sharp on a scaled display.
        const qreal ratio = devicePixelRatioF();
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(selected ? theme::successGreen : theme::grey300, 1));
        painter.setBrush(selected ? theme::chosenWorkGround : theme::grey100);
        // The half-pixel inset puts the one-pixel outline on pixel centres; without it the line
        // would blur over two pixels and be cut at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

        qreal x = paddingX;
        if (selected) {
            icons::paintCheckMark(painter,
                                  QRectF(x, (height() - tickSize) / 2.0, tickSize, tickSize),
                                  theme::successGreen);
            x += tickSize;
        }
        // The gap applies without a tick too, as in sizeHint(): the text starts at 24 unselected
        // and at 42 selected.
        x += gap;
        painter.setPen(selected ? theme::chosenWorkInk : theme::grey800);
        painter.setFont(font());
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
        return picture;
    }

    static constexpr int paddingX = 16;
    static constexpr int paddingY = 10;
    static constexpr int tickSize = 18;
    static constexpr int gap = 8;
    static constexpr qreal radius = 20;

    QPixmap picture_;
};

// A hairline between groups, painted so no style sheet around the view can hide it.
class Divider : public QWidget {
  public:
    Divider() { setFixedHeight(1); }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), theme::grey300); }
};

}  // namespace

WorkDoneSelectionWidget::WorkDoneSelectionWidget(SiteFix* site, QWidget* parent)
    : QWidget(parent)
    , yard_(fallbackYard)
    , card_(new ShadowCard(12, {QColor(0, 0, 0, 40), QPointF(0, 1), 4}))
    , title_(styledLabel(QStringLiteral("What did you work on?"), theme::fonts::workTitle()))
    , scroll_(thinScrollArea()) {
    setObjectName(QStringLiteral("workDoneSelection"));

    card_->setPadding(cardPadding);
    card_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(20);
    cardLayout->addWidget(title_);
    cardLayout->addWidget(scroll_);

    // The card grows with its contents up to the height of the tab, then its column scrolls.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The card takes the spare height up to the maximum set by fitCardHeight(); what is left goes
    // to the stretch below it.
    column->addWidget(card_, 1);
    column->addStretch(0);

    // The fallback offer is built before the lookup starts, so there is something to tap while the
    // answer is pending.
    showOffer();
    if (site) {
        lookUpYard(site);
    }
}

// The constructor drops the returned task, and QCoro lets the coroutine run on regardless. The
// site must stay alive until its answer has arrived.
QCoro::Task<> WorkDoneSelectionWidget::lookUpYard(SiteFix* site) {
    const ViewGuard shown(this);
    const Outcome<QString> yard = co_await site->site();
    // The widget may have been destroyed during the wait, so the guard is tested before a member
    // is touched. A failed lookup leaves the fallback yard in place.
    if (!shown || !yard) {
        co_return;
    }
    yard_ = *yard;
    showOffer();
}

bool WorkDoneSelectionWidget::isPieceWork() const {
    return isPieceWorkShift(currentShiftType_, recordShiftType_);
}

QList<WorkDoneOption> WorkDoneSelectionWidget::getFilteredOptions() const {
    return workDoneOffer(yard_, isPieceWork());
}

// A clock-in hides the groups without discarding them, so switching back needs no rebuild.
void WorkDoneSelectionWidget::setClockIn(bool isClockIn) {
    if (isClockIn_ != isClockIn) {
        isClockIn_ = isClockIn;
        scroll_->setVisible(!isClockIn_);
        fitCardHeight();
    }
}

void WorkDoneSelectionWidget::setRecordShiftType(const QString& shiftType) {
    if (recordShiftType_ != shiftType) {
        recordShiftType_ = shiftType;
        showOffer();
    }
}

void WorkDoneSelectionWidget::setCurrentShiftType(const QString& currentShiftType) {
    if (currentShiftType_ != currentShiftType) {
        currentShiftType_ = currentShiftType;
        showOffer();
    }
}

// Emits nothing, so a host that answers selectionChanged with this call does not start a loop.
void WorkDoneSelectionWidget::setSelectedItems(const QStringList& selectedItems) {
    if (selectedItems_ != selectedItems) {
        selectedItems_ = selectedItems;
        showSelection();
    }
}

// Builds the groups afresh only when the offer itself changed.
void WorkDoneSelectionWidget::showOffer() {
    const QList<WorkDoneOption> offer = getFilteredOptions();
    // The test of groups_ matters on the first call: offered_ starts out empty, so an empty first
    // offer would otherwise count as unchanged and no groups widget would exist.
    if (groups_ && offer == offered_) {
        return;
    }
    offered_ = offer;
    // The old pills die with the old groups below, so their pointers must be gone before the new
    // ones are added.
    pills_.clear();
    groups_ = new QWidget;
    auto* groupsLayout = new QVBoxLayout(groups_);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->setSpacing(0);
    for (const WorkDoneOption& group : offered_) {
        groupsLayout->addWidget(styledLabel(group.option, theme::fonts::bodyEmphasis()));
        groupsLayout->addSpacing(pillSpacing);
        auto* pills = new FlowLayout(pillSpacing);
        for (const QString& item : group.subOptions) {
            // Each new pill takes its state from selectedItems_, so a rebuild keeps the ticks of
            // items that are still on offer.
            auto* pill = new WorkDonePill(item, selectedItems_.contains(item));
            // The item is captured by value because the loop's reference does not last until a
            // tap.
            connect(pill, &QAbstractButton::clicked, this, [this, item] { tapItem(item); });
            pills->addWidget(pill);
            pills_.append(pill);
        }
        // Adding the flow layout to a layout that already sits on groups_ also makes groups_ the
        // parent of the pills.
        groupsLayout->addLayout(pills);
        groupsLayout->addSpacing(16);
        groupsLayout->addWidget(new Divider);
        groupsLayout->addSpacing(16);
    }
    groupsLayout->addStretch();
    scroll_->setWidget(groups_);  // deletes the previous groups
    // QScrollArea::setWidget() switches the automatic background on, so this has to follow it.
    groups_->setAutoFillBackground(false);
    fitCardHeight();
}

void WorkDoneSelectionWidget::showSelection() {
    for (QAbstractButton* pill : std::as_const(pills_)) {
        const bool selected = selectedItems_.contains(pill->text());
        if (pill->isChecked() != selected) {
            pill->setChecked(selected);
            // The tick changes the pill's width by up to 18, so the flow layout has to measure and
            // wrap again.
            pill->updateGeometry();
        }
    }
    fitCardHeight();
}

void WorkDoneSelectionWidget::tapItem(const QString& item) {
    emit selectionChanged(toggledWorkDone(selectedItems_, item));
}

void WorkDoneSelectionWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitCardHeight();
}

// With margins of 20 above and below, a title 30 high, spacing 20 and groups 300 high, the cap is
// 390; at a clock-in it is 70. The widget's own width can stand for the card's because the column
// has no margins.
void WorkDoneSelectionWidget::fitCardHeight() {
    const QMargins margins = card_->contentsMargins();
    int height = margins.top() + margins.bottom() + title_->sizeHint().height();
    if (!isClockIn_ && groups_) {
        const int innerWidth = width() - margins.left() - margins.right();
        height += card_->layout()->spacing() + groups_->heightForWidth(innerWidth);
    }
    card_->setMaximumHeight(height);
}
