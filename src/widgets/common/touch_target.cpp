#include "widgets/common/touch_target.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <algorithm>

namespace touch {

namespace {

// Lies over the button's surroundings, never over the button itself, and hands every press,
// move and release in it to the button as if made on its centre. It sits in the nearest
// ancestor that holds it whole, right above the branch that holds the button, so a layer or
// dialog above still takes the finger first.
class HitAreaMargin final : public QWidget {
  public:
    explicit HitAreaMargin(QAbstractButton* button) : button_(button) {
        setCursor(button->cursor());
        setFocusPolicy(Qt::NoFocus);
        connect(button, &QObject::destroyed, this, &QObject::deleteLater);
        watchHolders();
        place();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            case QEvent::ParentChange:
                watchHolders();
                place();
                break;
            default:
                break;
        }
        return false;
    }

    void mousePressEvent(QMouseEvent* event) override { forward(event); }
    void mouseMoveEvent(QMouseEvent* event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { forward(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { forward(event); }

  private:
    // The button and everything that holds it: a move of any of them moves the button.
    void watchHolders() {
        for (QWidget* holder = button_; holder; holder = holder->parentWidget()) {
            holder->installEventFilter(this);
        }
    }

    void place() {
        if (!button_ || !button_->parentWidget()) {
            return;
        }
        QRect area(QPoint(), atLeastTarget(button_->size()));
        area.moveCenter(button_->rect().center());
        QWidget* host = button_->parentWidget();
        while (host->parentWidget() &&
               !host->rect().contains(area.translated(button_->mapTo(host, QPoint())))) {
            host = host->parentWidget();
        }
        if (parentWidget() != host) {
            setParent(host);
        }
        const QPoint origin = button_->mapTo(host, QPoint());
        setGeometry(area.translated(origin));
        setMask(QRegion(rect()) - QRegion(QRect(origin - pos(), button_->size())));
        stackAboveBranch(host);
        setVisible(button_->isVisible() && area != button_->rect());
    }

    void stackAboveBranch(QWidget* host) {
        QWidget* branch = button_;
        while (branch->parentWidget() != host) {
            branch = branch->parentWidget();
        }
        const QObjectList& siblings = host->children();
        for (qsizetype i = siblings.indexOf(branch) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings.at(i));
            if (above && above != this && !above->isWindow()) {
                stackUnder(above);
                return;
            }
        }
        raise();
    }

    void forward(QMouseEvent* event) {
        if (!button_) {
            return;
        }
        // Inside the margin the finger is on the button; dragged out of it, it has left.
        const QPointF at = rect().contains(event->position().toPoint())
                               ? QPointF(button_->rect().center())
                               : button_->mapFrom(this, event->position());
        QMouseEvent handed(event->type(), at, event->scenePosition(), event->globalPosition(),
                           event->button(), event->buttons(), event->modifiers(),
                           event->pointingDevice());
        QCoreApplication::sendEvent(button_, &handed);
        event->setAccepted(handed.isAccepted());
    }

    QPointer<QAbstractButton> button_;
};

// Draws each row as the combo's own delegate does, only never lower than the target.
class TargetRowDelegate final : public QAbstractItemDelegate {
  public:
    TargetRowDelegate(QAbstractItemDelegate* drawn, QObject* parent)
        : QAbstractItemDelegate(parent), drawn_(drawn) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        drawn_->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize drawn = drawn_->sizeHint(option, index);
        return {drawn.width(), std::max(drawn.height(), minimumTarget)};
    }

  private:
    QAbstractItemDelegate* drawn_;
};

}  // namespace

QSize atLeastTarget(QSize size) {
    return size.expandedTo(QSize(minimumTarget, minimumTarget));
}

void extendHitArea(QAbstractButton* button) {
    new HitAreaMargin(button);
}

void fitPopupRows(QComboBox* combo) {
    QAbstractItemDelegate* drawn = combo->itemDelegate();
    if (dynamic_cast<TargetRowDelegate*>(drawn) == nullptr) {
        combo->setItemDelegate(new TargetRowDelegate(drawn, combo));
    }
}

}  // namespace touch
