#include "widgets/common/busy_layer.h"

#include <QEvent>
#include <QVBoxLayout>

#include "widgets/common/activity_indicator.h"
#include "widgets/common/theme.h"

BusyLayer::BusyLayer(QWidget* covered) : FocusHold(covered, covered) {
    setObjectName(QStringLiteral("busyLayer"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new ActivityIndicator(theme::cardWhite, 40), 0, Qt::AlignCenter);
    covered->installEventFilter(this);
    hide();
}

void BusyLayer::setBusy(bool busy) {
    setGeometry(parentWidget()->rect());
    raise();
    if (busy == !isHidden()) {
        return;
    }
    if (busy) {
        hold();
        show();
        return;
    }
    // While still shown: once hidden, the layer would hand the focus to the next widget.
    release();
    hide();
}

bool BusyLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}
