/*
 * Keeps the stack of screens and, for each, the pushNamed() coroutine that stays suspended until
 * that screen is popped. pop(), popUntilFirst() and clear() all go through popAbove(), which cuts
 * the stack, disposes the removed screens, changes the view, announces the new stack and only then
 * resumes the waiters. The destructor takes the same path.
 */
#include "shell/navigator.h"

#include "utils/log_categories.h"

Navigator::Navigator(RouteTable routes) : routes_(std::move(routes)) {}

Navigator::~Navigator() {
    clear();
}

void Navigator::attach(QStackedWidget* view) {
    view_ = view;
}

Screen* Navigator::top() const {
    return stack_.empty() ? nullptr : stack_.back().screen.data();
}

QStringList Navigator::routeNames() const {
    QStringList names;
    for (const Entry& entry : stack_) {
        names << entry.route;
    }
    return names;
}

bool Navigator::holdsWork() const {
    for (const Entry& entry : stack_) {
        if (entry.screen && entry.screen->holdsWork()) {
            return true;
        }
    }
    return false;
}

QCoro::Task<> Navigator::pushNamed(QString route) {
    const auto found = routes_.find(route);
    if (found == routes_.end()) {
        qCWarning(lcApp) << "No route named" << route;
        co_return;
    }
    // From here the factory's unique_ptr no longer owns the screen; popAbove() schedules its
    // deletion.
    QPointer<Screen> screen = found->second().release();
    connect(screen, &Screen::workReleased, this, &Navigator::workReleased);
    auto wait = std::make_shared<PopWait>();
    stack_.push_back({route, screen, wait});
    if (view_) {
        view_->addWidget(screen);
        view_->setCurrentWidget(screen);
    }
    announceStack();
    co_await PopAwaiter{wait.get()};
}

void Navigator::pop() {
    if (stack_.size() > 1) {
        popAbove(stack_.size() - 1);
    }
}

void Navigator::popUntilFirst() {
    popAbove(1);
}

void Navigator::clear() {
    popAbove(0);
}

void Navigator::popAbove(std::size_t keep) {
    if (stack_.size() <= keep) {
        return;
    }
    std::vector<Entry> removed(stack_.begin() + static_cast<std::ptrdiff_t>(keep), stack_.end());
    // The stack is cut before any dispose(): that emits workReleased for a screen that held work,
    // and a listener asking holdsWork() must not find the screens on their way out.
    stack_.resize(keep);
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        if (Screen* screen = it->screen) {
            screen->dispose();
        }
    }
    // The screen that stays is shown before the others go: taking out the shown one first
    // would show the next one down, itself on its way out.
    if (view_ && !stack_.empty() && stack_.back().screen) {
        view_->setCurrentWidget(stack_.back().screen);
    }
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        if (Screen* screen = it->screen) {
            if (view_) {
                view_->removeWidget(screen);
            }
            // removeWidget() leaves the screen a child of the view, so it is hidden here; deletion
            // waits for the event loop, since the pop may come from the screen's own handler.
            screen->hide();
            screen->deleteLater();
        }
    }
    announceStack();
    // Waiters resume only now, with the stack already consistent, so they may push again.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        // The flag lets a wait that has not begun yet end at once, and clearing the handle before
        // resuming makes sure it is resumed only once.
        it->wait->popped = true;
        if (auto waiter = std::exchange(it->wait->waiter, {})) {
            waiter.resume();
        }
    }
}

void Navigator::announceStack() {
    // What the benchmarks outside the process follow the screens by.
    qCDebug(lcApp).noquote() << "Route stack:" << routeNames().join(QLatin1Char(' '));
    emit stackChanged();
}
