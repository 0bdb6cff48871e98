#include "widgets/common/lazy_page.h"

#include <QVBoxLayout>
#include <utility>

LazyPage::LazyPage(std::function<QWidget*()> build, QWidget* parent)
    : QWidget(parent), build_(std::move(build)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void LazyPage::showEvent(QShowEvent* event) {
    if (build_) {
        QWidget* page = std::exchange(build_, nullptr)();
        layout()->addWidget(page);
        // Shown now, not a turn of the event loop later as a child added to a shown widget is.
        page->show();
    }
    QWidget::showEvent(event);
}
