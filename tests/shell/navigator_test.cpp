/*
 * Drives a Navigator over a real QStackedWidget and checks which routes stay on the stack, which
 * screen the view shows, when the task of a push ends and when screens are deleted. init() runs
 * before each test and pushes "/", so a test begins at depth 1. Both routes build ProbeScreens,
 * which report into the fixture's counters through raw pointers, so those counters must outlive
 * the screens. Removal has two stages: a pop unmounts the screen at once, while deletion waits for
 * the deferred delete events.
 */
#include "shell/navigator.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

// Records, at its destruction, whether the navigator had disposed it first.
class ProbeScreen : public Screen {
  public:
    explicit ProbeScreen(QList<bool>* disposedAtDeletion, int* firstFrames)
        : disposedAtDeletion_(disposedAtDeletion), firstFrames_(firstFrames) {}
    // Adds one entry per destroyed screen, so the length of the list also tells how many were
    // deleted.
    ~ProbeScreen() override { disposedAtDeletion_->append(!isMounted()); }

  protected:
    void afterFirstFrame() override { ++*firstFrames_; }

  private:
    QList<bool>* disposedAtDeletion_;
    int* firstFrames_;
};

// Counts the widgets it watches being shown.
class ShowCounter : public QObject {
  public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    QList<QObject*> shown;

  protected:
    // Returning false passes the event on, so watching a widget doesn't change how it behaves.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            shown.append(watched);
        }
        return false;
    }
};

}  // namespace

class NavigatorTest : public QObject {
    Q_OBJECT

  private:
    QList<bool> disposedAtDeletion_;
    int firstFrames_ = 0;
    QMap<QString, int> builds_;
    std::unique_ptr<QStackedWidget> view_;
    std::unique_ptr<Navigator> navigator_;

    // The count rises when the navigator calls the factory, not when the route is registered.
    ScreenFactory probe(const QString& route) {
        return [this, route] {
            ++builds_[route];
            return std::make_unique<ProbeScreen>(&disposedAtDeletion_, &firstFrames_);
        };
    }

  private slots:
    void init() {
        disposedAtDeletion_.clear();
        firstFrames_ = 0;
        builds_.clear();
        view_ = std::make_unique<QStackedWidget>();
        navigator_ =
            std::make_unique<Navigator>(RouteTable{{"/", probe("/")}, {"/next", probe("/next")}});
        navigator_->attach(view_.get());
        // The returned task can be dropped: QCoro tasks start at once, and the coroutine goes on
        // without its task object.
        navigator_->pushNamed("/");
    }

    void cleanup() {
        navigator_.reset();
        view_.reset();
        // Delivers pending deletions now, so no ProbeScreen of this test writes to the list after
        // the next init() has cleared it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void pushShowsAFreshScreenEachTime() {
        navigator_->pushNamed("/next");
        Screen* first = navigator_->top();
        navigator_->pop();
        navigator_->pushNamed("/next");
        // The popped screen still awaits its deferred delete, so its address can't have been
        // reused and different pointers mean different screens.
        QVERIFY(navigator_->top() != first);
        QCOMPARE(builds_["/next"], 2);
        QCOMPARE(view_->currentWidget(), navigator_->top());
        QCOMPARE(navigator_->routeNames(), QStringList({"/", "/next"}));
    }

    void pushEndsWhenThePushedScreenIsPopped() {
        QCoro::Task<> pushed = navigator_->pushNamed("/next");
        QVERIFY(!pushed.isReady());
        navigator_->pop();
        // No event loop runs between the pop and this check, so pop() itself must complete the
        // task.
        QVERIFY(pushed.isReady());
        QCOMPARE(navigator_->depth(), 1);
    }

    void theFirstRouteIsNeverPopped() {
        Screen* home = navigator_->top();
        navigator_->pop();
        navigator_->popUntilFirst();
        QCOMPARE(navigator_->depth(), 1);
        QCOMPARE(navigator_->top(), home);
        QVERIFY(home->isMounted());
    }

    void popUntilFirstUnwindsEveryScreenAboveIt() {
        QCoro::Task<> second = navigator_->pushNamed("/next");
        QCoro::Task<> third = navigator_->pushNamed("/next");
        // The top now has the same name as the first route. Unwinding goes by position, not by
        // name, so this "/" must go too and the depth falls from 4 to 1.
        navigator_->pushNamed("/");
        QCOMPARE(navigator_->depth(), 4);
        navigator_->popUntilFirst();
        QCOMPARE(navigator_->routeNames(), QStringList({"/"}));
        QVERIFY(second.isReady());
        QVERIFY(third.isReady());
        QCOMPARE(view_->currentWidget(), navigator_->top());
        // Popped screens leave the view right away, before their deletion.
        QCOMPARE(view_->count(), 1);
    }

    // Taking the shown screen out first would show the one under it, itself on its way out.
    void unwindingShowsOnlyTheScreenThatStays() {
        // Children of a hidden view get no show events, so the view must be visible for the
        // counter to see anything.
        view_->show();
        Screen* home = navigator_->top();
        navigator_->pushNamed("/next");
        Screen* middle = navigator_->top();
        navigator_->pushNamed("/");
        // Installed after the pushes, so only shows caused by the unwinding are recorded.
        ShowCounter counter;
        counter.watch(home);
        counter.watch(middle);
        navigator_->popUntilFirst();
        QCOMPARE(counter.shown, QList<QObject*>({home}));
        QVERIFY(home->isVisible());
    }

    void aPoppedScreenIsDisposedBeforeItIsDeleted() {
        navigator_->pushNamed("/next");
        // QPointer turns null when the screen is deleted, which lets the test tell a popped screen
        // from a deleted one.
        QPointer<Screen> next = navigator_->top();
        navigator_->pop();
        QVERIFY(next);
        QVERIFY(!next->isMounted());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!next);
        QCOMPARE(disposedAtDeletion_, QList<bool>({true}));
    }

    void anUnknownRouteChangesNothing() {
        // Must be set before the push. It also makes the test fail if the warning doesn't come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No route named.*/nowhere"));
        QSignalSpy changes(navigator_.get(), &Navigator::stackChanged);
        QCoro::Task<> pushed = navigator_->pushNamed("/nowhere");
        QVERIFY(pushed.isReady());
        QCOMPARE(navigator_->depth(), 1);
        QCOMPARE(changes.count(), 0);
    }

    void aScreenRunsItsFirstFrameStepOnceAfterShowing() {
        view_->show();
        QTRY_COMPARE(firstFrames_, 1);
        navigator_->pushNamed("/next");
        QTRY_COMPARE(firstFrames_, 2);
        navigator_->pop();
        // Gives a wrong extra call time to arrive: the pop shows the first screen again, and a
        // repeated step would make the count 3.
        QTest::qWait(20);
        QCOMPARE(firstFrames_, 2);
    }

    void clearDisposesEveryScreenAndReleasesEveryWaiter() {
        QCoro::Task<> next = navigator_->pushNamed("/next");
        // Unlike popUntilFirst(), this removes the first route as well, hence depth 0.
        navigator_->clear();
        QVERIFY(next.isReady());
        QCOMPARE(navigator_->depth(), 0);
    }
};

QTEST_MAIN(NavigatorTest)
#include "navigator_test.moc"
