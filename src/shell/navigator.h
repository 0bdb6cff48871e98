#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shell/screen.h"

using ScreenFactory = std::function<std::unique_ptr<Screen>()>;
using RouteTable = std::map<QString, ScreenFactory>;

// The route stack. Every push builds a fresh screen from the route table; the first route is
// never popped.
class Navigator : public QObject {
    Q_OBJECT

  public:
    explicit Navigator(RouteTable routes);
    ~Navigator() override;

    // The view the screens are shown in. Owned by the window; the navigator only places screens.
    void attach(QStackedWidget* view);

    // Disposes and removes every screen, the first included (window closing).
    void clear();

    // Ends when the pushed screen is popped; at once when the route is unknown.
    QCoro::Task<> pushNamed(QString route);
    void pop();
    void popUntilFirst();

    bool hasRoute(const QString& route) const { return routes_.contains(route); }
    int depth() const { return static_cast<int>(stack_.size()); }
    Screen* top() const;
    QStringList routeNames() const;
    // Whether a screen on the stack holds work in progress (Screen::holdsWork).
    bool holdsWork() const;

  signals:
    void stackChanged();
    // A screen on the stack released its work, or went away while holding it.
    void workReleased();

  private:
    // The coroutine waiting for one screen to be popped, if any.
    struct PopWait {
        bool popped = false;
        std::coroutine_handle<> waiter;
    };

    // Holds a plain pointer: GCC 12 may destroy a co_await operand with a non-trivial
    // destructor twice. The coroutine's own shared_ptr keeps the PopWait alive.
    struct PopAwaiter {
        PopWait* wait;
        bool await_ready() const noexcept { return wait->popped; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { wait->waiter = waiter; }
        void await_resume() const noexcept {}
    };

    struct Entry {
        QString route;
        QPointer<Screen> screen;
        std::shared_ptr<PopWait> wait;
    };

    // Takes the screens above keep off the stack, then tells their waiters.
    void popAbove(std::size_t keep);
    void announceStack();

    RouteTable routes_;
    QPointer<QStackedWidget> view_;
    std::vector<Entry> stack_;
};
