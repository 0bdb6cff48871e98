/*
 * Types card numbers into the home screen of a kiosk window and checks the requests, the stored
 * record, the routes and the inactivity countdown. A number waits for a pause after its last key,
 * is sent in one card check, and the answer is stored before the clock screen, here a probe,
 * opens. init() sets up a server that knows one employee, start() builds the kiosk on it, and
 * cleanup() removes both. Countdown tests set durations before start(), mostly with a tick of one
 * hour, and then fire the timer by hand, one call per second of inactivity.
 */
#include "screens/home_page.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodQueryEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "closed_port.h"
#include "test_http_server.h"
#include "test_kiosk.h"
#include "view_driving.h"
#include "widgets/common/title_row_widget.h"

namespace {

const QString cardCheck = QStringLiteral("/Auth/CardCheck");
const QString genericError = QStringLiteral("An error occurred. Please try again.");

// The default answer to a card check. It holds no card number, so a "cardId" in the stored record
// was added by the kiosk; the empty "errors" shows that the other fields are stored as they came.
QJsonObject knownEmployee() {
    return QJsonObject{{"success", true},
                       {"userId", "u-17"},
                       {"isClockIn", true},
                       {"employeeName", "Ada Lovelace"},
                       {"errors", QJsonArray()}};
}

}  // namespace

class HomePageTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TestHttpServer> server_;
    std::unique_ptr<TestKiosk> kiosk_;
    // Written through the pointer handed to the probe screen. It keeps what was in the store when
    // that screen was built, which shows whether the write came first.
    QString recordWhenClockScreenWasBuilt_;
    int clockScreens_ = 0;

    // An empty address means the test's own server. A failed QVERIFY in here leaves start() only,
    // not the test that called it.
    void start(Durations durations = {}, const QUrl& backend = {}) {
        kiosk_ = std::make_unique<TestKiosk>(
            backend.isEmpty() ? server_->baseUrl() : backend, durations,
            [this](RouteTable& routes, KioskContext& context) {
                routes["/clockInOutScreen"] = [this, &context] {
                    // Counts constructions, so a test can tell that a second answer opened no
                    // further clock screen even if the routes look the same.
                    ++clockScreens_;
                    return std::make_unique<ProbeScreen>(context, &recordWhenClockScreenWasBuilt_);
                };
            });
        QVERIFY(kiosk_->show());
    }

    HomePage* home() { return qobject_cast<HomePage*>(kiosk_->navigator().top()); }
    // Searches the window and not the top of the navigator, so the home page is also found while
    // another screen covers it.
    HomePage* bottomHome() { return kiosk_->window().findChild<HomePage*>(); }
    QLineEdit* input() { return bottomHome()->findChild<QLineEdit*>("cardInput"); }
    QString errorText() { return bottomHome()->findChild<QLabel*>("errorText")->text(); }
    bool errorShown() { return bottomHome()->findChild<QWidget*>("errorBox")->isVisible(); }
    // Shown on the screen, whether or not another screen covers it.
    bool shown(const char* name) { return !bottomHome()->findChild<QWidget*>(name)->isHidden(); }

    // Lets the pending debounce run out and the check reach its end.
    void settleCheck() { QTest::qWait(700); }

    QTimer* inactivityTimer() { return bottomHome()->findChild<QTimer*>("inactivityTimer"); }

    // Emits the timer's timeout signal directly. Whether the timer itself is running makes no
    // difference here, so tests that care ask isActive() separately.
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            QMetaObject::invokeMethod(inactivityTimer(), "timeout");
        }
    }

    // The countdown a person sees: in the home card, or over the screen opened above it.
    QString countdown() {
        for (const char* name : {"countdownText", "inactivityBannerText"}) {
            auto* text = kiosk_->window().findChild<QLabel*>(QLatin1String(name));
            if (text && text->isVisible()) {
                return text->text();
            }
        }
        // Empty when neither text is visible, which the tests take as "no countdown".
        return {};
    }

    // The countdown over a screen leaves its home button and title in sight.
    bool clearOfTheTitleRow() {
        auto* banner = kiosk_->window().findChild<QWidget*>("inactivityBanner");
        auto* row = kiosk_->navigator().top()->findChild<TitleRowWidget*>();
        // The banner and the title row have different parents, so both rectangles are converted to
        // window coordinates before they are compared.
        const auto onWindow = [](const QWidget* widget) {
            return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        };
        return banner && banner->isVisible() && row && !onWindow(banner).intersects(onWindow(row));
    }

    // From the last touch (or the screen's opening) on the screen above: 15 quiet seconds, the
    // countdown, and the home screen again at 120 s.
    void closesTwoMinutesAfterTheStart() {
        // The notice comes with the 15th tick and shows 120 - 15 = 105 seconds. After 104 more,
        // 119 in all, the screen is still open; the 120th closes it.
        tick(14);
        QCOMPARE(countdown(), QString());
        tick();
        QCOMPARE(countdown(),
                 QString("Due to inactivity, the application will be closed in 105 seconds"));
        tick(104);
        QCOMPARE(kiosk_->navigator().depth(), 2);
        tick();
        QCOMPARE(kiosk_->navigator().routeNames(), QStringList({"/"}));
    }

  private slots:
    // One object runs all the tests, so its members are reset here. A test that needs another
    // answer replaces the default one before it types.
    void init() {
        server_ = std::make_unique<TestHttpServer>();
        server_->replyJson(cardCheck, 200, knownEmployee());
        recordWhenClockScreenWasBuilt_.clear();
        clockScreens_ = 0;
    }

    void cleanup() {
        // The kiosk goes first, as it may still have a request open on the server.
        kiosk_.reset();
        server_.reset();
    }

    void aReaderTypingANumberLeadsToOneCheckAfterTheLastKey() {
        start();
        QTest::keyClicks(input(), "12345678", Qt::NoModifier, 30);
        QTest::keyClick(input(), Qt::Key_Return);
        // Still no request 400 ms after Return: the key does not send the number at once, and the
        // pause required is longer than this.
        QTest::qWait(400);
        QCOMPARE(server_->count(cardCheck), 0);
        QTRY_COMPARE(server_->count(cardCheck), 1);
        QCOMPARE(server_->last(cardCheck).json().value("cardId").toString(), QString("12345678"));
        // Leaves time for a second check, which Return or the clearing of the input might
        // otherwise set off.
        QTest::qWait(600);
        QCOMPARE(server_->count(cardCheck), 1);
        QVERIFY(input()->text().isEmpty());
    }

    // An input method comes up only for a focus object that answers ImEnabled with true, the
    // question QInputMethod and the on-screen keyboard ask on every change of the focus.
    void theCardInputNeverAsksForTheOnScreenKeyboard() {
        start();
        QTRY_COMPARE(QGuiApplication::focusObject(), input());
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
        // The input must refuse the input method and yet take the keys typed next, as a card
        // reader is a keyboard.
        QCOMPARE(query.value(Qt::ImEnabled), QVariant(false));
        QTest::keyClicks(input(), "41702155");
        QCOMPARE(input()->text(), QString("41702155"));
    }

    void aLongPauseSplitsTheNumberIntoTwoChecks() {
        start();
        QTest::keyClicks(input(), "1234", Qt::NoModifier, 30);
        // Longer than the pause that ends a number. "1234" is sent and the input emptied, so the
        // second request carries "5678" and not "12345678".
        QTest::qWait(700);
        QTest::keyClicks(input(), "5678", Qt::NoModifier, 30);
        QTRY_COMPARE(server_->count(cardCheck), 2);
        QCOMPARE(server_->requests().at(0).json().value("cardId").toString(), QString("1234"));
        QCOMPARE(server_->requests().at(1).json().value("cardId").toString(), QString("5678"));
    }

    void blanksAroundTheNumberAreTrimmed() {
        start();
        QTest::keyClicks(input(), " 1234 ");
        QTRY_COMPARE(server_->count(cardCheck), 1);
        QCOMPARE(server_->last(cardCheck).json().value("cardId").toString(), QString("1234"));
    }

    void anEmptiedInputChecksAnEmptyNumberWithoutAsking() {
        start();
        QTest::keyClicks(input(), "12");
        // Each deletion is a change of the text and starts the pause again. When it ends the
        // number is empty, which is answered on the spot without a request.
        QTest::keyClick(input(), Qt::Key_Backspace);
        QTest::keyClick(input(), Qt::Key_Backspace);
        settleCheck();
        QCOMPARE(server_->count(cardCheck), 0);
        QVERIFY(errorShown());
        QCOMPARE(errorText(), QString("No card detected. Please try again."));
    }

    // With status 200 the first entry of "errors" is shown with a fixed ending. An empty or absent
    // entry, another status, a failed connection or a failed write gives the general text.
    void aFailedCheckShowsWhy_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refuseConnection");
        QTest::addColumn<bool>("failStoreWrite");
        QTest::addColumn<QString>("shown");
        const QByteArray ok = QJsonDocument(knownEmployee()).toJson();
        QTest::newRow("first error text")
            << 200 << QByteArray(R"({"success":false,"errors":["Card not found","x"]})") << false
            << false << "Card not found, Please Try Again or Contact Admin.";
        // A number is turned into text: 42 is shown as "42, Please Try Again or Contact Admin."
        QTest::newRow("first error number")
            << 200 << QByteArray(R"({"success":false,"errors":[42]})") << false << false
            << "42, Please Try Again or Contact Admin.";
        QTest::newRow("empty errors") << 200 << QByteArray(R"({"success":false,"errors":[]})")
                                      << false << false << genericError;
        QTest::newRow("empty first error")
            << 200 << QByteArray(R"({"success":false,"errors":[""]})") << false << false
            << genericError;
        QTest::newRow("no errors")
            << 200 << QByteArray(R"({"success":false})") << false << false << genericError;
        // Only a real boolean counts as success, so the text "true" is handled as a refusal.
        QTest::newRow("success not a boolean")
            << 200 << QByteArray(R"({"success":"true","errors":["Card not found"]})") << false
            << false << "Card not found, Please Try Again or Contact Admin.";
        // With a status such as 404 the body is not used: "Not here" does not appear.
        QTest::newRow("refused status")
            << 404 << QByteArray(R"({"errors":["Not here"]})") << false << false << genericError;
        QTest::newRow("connection refused") << 200 << ok << true << false << genericError;
        // The server knows the card, but without a stored record the clock screen would have
        // nothing to show, so it must not open.
        QTest::newRow("store write fails") << 200 << ok << false << true << genericError;
    }

    void aFailedCheckShowsWhy() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, refuseConnection);
        QFETCH(bool, failStoreWrite);
        QFETCH(QString, shown);
        server_->reply(cardCheck, status, body);
        start({}, refuseConnection
                      ? QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(portWithNothingListening()))
                      : QUrl());
        // The store belongs to the kiosk, so this can be set only after start() and has to come
        // before the typing.
        kiosk_->store().failWrites = failStoreWrite;
        QTest::keyClicks(input(), "998877");
        QTRY_VERIFY(errorShown());
        QCOMPARE(errorText(), shown);
        // Needs "this", because the fetched text of the same name hides the method.
        QTRY_VERIFY(!this->shown("loadingLine"));
        QCOMPARE(kiosk_->navigator().depth(), 1);
        QCOMPARE(clockScreens_, 0);
        // The input must keep the focus after an error, or the next card would be lost.
        QVERIFY(input()->hasFocus());
    }

    void aKnownCardIsStoredBeforeTheClockScreenOpens() {
        start();
        // Makes the write slow. If the clock screen were opened without waiting for it, the probe
        // would find no record and the comparisons below would fail.
        kiosk_->store().writeDelayMs = 150;
        QTest::keyClicks(input(), "12345678");
        QTRY_COMPARE(kiosk_->navigator().routeNames(), QStringList({"/", "/clockInOutScreen"}));
        const QJsonObject stored =
            QJsonDocument::fromJson(recordWhenClockScreenWasBuilt_.toUtf8()).object();
        QCOMPARE(stored.value("cardId").toString(), QString("12345678"));
        QCOMPARE(stored.value("userId").toString(), QString("u-17"));
        QVERIFY(stored.contains("errors"));
        QCOMPARE(clockScreens_, 1);
        QVERIFY(!shown("loadingLine"));
        QVERIFY(!errorShown());
    }

    // Card A's answer is slow; card B, read meanwhile, is answered at once. Only B may act.
    void aLateAnswerOvertakenByANewerCardIsDropped_data() {
        QTest::addColumn<QJsonObject>("lateAnswer");
        QJsonObject found = knownEmployee();
        found.insert("employeeName", "Card A");
        QTest::newRow("late success") << found;
        QTest::newRow("late refusal")
            << QJsonObject{{"success", false}, {"errors", QJsonArray{"Card not found"}}};
    }

    void aLateAnswerOvertakenByANewerCardIsDropped() {
        QFETCH(QJsonObject, lateAnswer);
        // The answer to card A takes 1200 ms. The test waits for A's request before it sets the
        // answer for card B, so that each card gets its own.
        server_->replyJson(cardCheck, 200, lateAnswer, 1200);
        start();
        QTest::keyClicks(input(), "1111");
        QTRY_COMPARE(server_->count(cardCheck), 1);
        QJsonObject cardB = knownEmployee();
        cardB.insert("employeeName", "Card B");
        server_->replyJson(cardCheck, 200, cardB);
        QTest::keyClicks(input(), "2222");
        QTRY_COMPARE(clockScreens_, 1);
        // Outlasts the late answer. It must open no second screen, show no error and leave B's
        // record in the store.
        QTest::qWait(1500);
        QCOMPARE(clockScreens_, 1);
        QCOMPARE(kiosk_->navigator().routeNames(), QStringList({"/", "/clockInOutScreen"}));
        const QJsonObject stored =
            QJsonDocument::fromJson(kiosk_->store().values.value("userInfo").toUtf8()).object();
        QCOMPARE(stored.value("cardId").toString(), QString("2222"));
        QCOMPARE(stored.value("employeeName").toString(), QString("Card B"));
        QVERIFY(!errorShown());
    }

    void theLoadingLineShowsWhileTheCheckRuns() {
        // Holds the answer back long enough for the loading line to be seen; an immediate answer
        // could hide it between two looks.
        server_->replyJson(cardCheck, 200, knownEmployee(), 400);
        start();
        QTest::keyClicks(input(), "555");
        QTRY_VERIFY(shown("loadingLine"));
        QTRY_VERIFY(!shown("loadingLine"));
    }

    void theInactivityNoticeCountsDownAndTheStackUnwinds() {
        Durations durations;
        durations.inactivityTick = std::chrono::hours(1);
        start(durations);
        kiosk_->navigator().pushNamed("/registerScreen");
        tick(14);
        QCOMPARE(countdown(), QString());
        tick();
        QCOMPARE(countdown(),
                 QString("Due to inactivity, the application will be closed in 105 seconds"));
        // 15 + 103 = 118 ticks leave 2 seconds, the last number shown. Tick 119 removes the notice
        // while the screen is still open, and tick 120 unwinds the stack.
        tick(103);
        QCOMPARE(countdown(),
                 QString("Due to inactivity, the application will be closed in 2 seconds"));
        QCOMPARE(kiosk_->navigator().depth(), 2);
        tick();
        QCOMPARE(countdown(), QString());
        QCOMPARE(kiosk_->navigator().depth(), 2);
        tick();
        QCOMPARE(kiosk_->navigator().routeNames(), QStringList({"/"}));
        // The timer stops once the count has run out, so an idle home screen does not go on
        // counting.
        QVERIFY(!inactivityTimer()->isActive());
    }

    void aPressRestartsTheTimerButCardReadsDoNot() {
        Durations durations;
        durations.inactivityTick = std::chrono::hours(1);
        durations.clockRefresh = std::chrono::milliseconds(10);
        start(durations);
        tick(60);
        QVERIFY(countdown().contains(" 60 "));
        // A press on a plain label is enough to start the count again, so 15 further ticks are
        // needed until the notice returns at 105.
        QTest::mouseClick(bottomHome()->findChild<QLabel*>("homeTitle"), Qt::LeftButton);
        QTRY_COMPARE(countdown(), QString());
        tick(14);
        QCOMPARE(countdown(), QString());
        tick();
        QVERIFY(countdown().contains(" 105 "));
        // Keys from the reader are not a touch: the next tick goes on to 104 and does not begin a
        // new count.
        QTest::keyClicks(input(), "4711");
        tick();
        QVERIFY(countdown().contains(" 104 "));
    }

    // With the real timer on a short tick: a press alone, without its release, restarts it.
    void aPressAloneRestartsTheRunningTimer() {
        Durations durations;
        durations.inactivityTick = std::chrono::milliseconds(20);
        durations.clockRefresh = std::chrono::milliseconds(10);
        QElapsedTimer since;
        // Started before the kiosk, so the time measured is never shorter than the time the timer
        // has run. The lower limit is 15 ticks of 20 ms less 5%, which is 285 ms.
        since.start();
        start(durations);
        QTRY_VERIFY_WITH_TIMEOUT(!countdown().isEmpty(), 5000);
        // The notice starts at the 15th tick; a coarse timer may be up to 5% early.
        QVERIFY2(since.elapsed() >= 15 * 20 * 95 / 100,
                 qPrintable(QString::number(since.elapsed())));

        auto* title = bottomHome()->findChild<QLabel*>("homeTitle");
        QTest::mousePress(title, Qt::LeftButton);
        since.restart();
        QTRY_COMPARE(countdown(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!countdown().isEmpty(), 5000);
        QVERIFY2(since.elapsed() >= 15 * 20 * 95 / 100,
                 qPrintable(QString::number(since.elapsed())));
        // Takes the last word but one, the number in "105 seconds". A value above 95 allows up to
        // nine more ticks before the text is read, yet rules out a count that went on from before
        // the press.
        const int shownSeconds = countdown().section(' ', -2, -2).toInt();
        QVERIFY2(shownSeconds > 95, qPrintable(countdown()));
        // Comes only now, so the restart above was due to the press alone.
        QTest::mouseRelease(title, Qt::LeftButton);
    }

    // The two minutes count from the last touch on any screen: a screen above the home screen
    // stays while it is touched, warns, and closes two minutes after its last touch.
    void touchesOnAScreenAboveRestartIt() {
        Durations durations;
        durations.inactivityTick = std::chrono::hours(1);
        start(durations);
        kiosk_->navigator().pushNamed("/registerScreen");
        QTRY_VERIFY(kiosk_->navigator().top()->isVisible());
        for (int touch = 0; touch < 3; ++touch) {
            // Three rounds make 300 seconds in all. Were a tap not counted, the second round would
            // reach 120 after 20 ticks and close the screen.
            tick(100);
            QVERIFY(countdown().contains(" 20 "));
            QVERIFY(clearOfTheTitleRow());
            // The tap must reach the form with the countdown showing over the screen, and it must
            // not close the screen.
            QVERIFY(tapThroughWindow(kiosk_->navigator().top()->findChild<QWidget*>("formCard")));
            QCOMPARE(kiosk_->navigator().depth(), 2);
        }
        closesTwoMinutesAfterTheStart();
    }

    // Opening a screen above the home screen starts the count again, also when the home
    // screen's count had run out before the card was read.
    void openingAScreenAboveStartsTheCountAgain_data() {
        QTest::addColumn<int>("ticksBefore");
        QTest::newRow("100 s after the last touch") << 100;
        QTest::newRow("after the count ran out") << 120;
    }

    void openingAScreenAboveStartsTheCountAgain() {
        QFETCH(int, ticksBefore);
        Durations durations;
        durations.inactivityTick = std::chrono::hours(1);
        start(durations);
        // After 100 ticks the timer still runs with 20 seconds left; after 120 it has stopped. In
        // both cases the opened screen must get the full two minutes, so the timer is also checked
        // to be active again.
        tick(ticksBefore);
        QTest::keyClicks(input(), "4711");
        QTRY_COMPARE(kiosk_->navigator().routeNames(), QStringList({"/", "/clockInOutScreen"}));
        QVERIFY(inactivityTimer()->isActive());
        closesTwoMinutesAfterTheStart();
    }

    // A reset that closes a dialog with the screen under it gives the card input the focus back:
    // no red focus button, and the next card goes through.
    void theCardInputHoldsTheFocusAfterAResetThatClosedADialog() {
        Durations durations;
        durations.inactivityTick = std::chrono::hours(1);
        durations.clockRefresh = std::chrono::milliseconds(10);
        start(durations);
        kiosk_->navigator().pushNamed("/registerScreen");
        QTRY_VERIFY(kiosk_->navigator().top()->isVisible());
        // The dialog is a child of the screen and is deleted together with it.
        auto* dialog = new QDialog(kiosk_->navigator().top());
        dialog->setObjectName("openDialog");
        dialog->resize(300, 200);
        dialog->open();
        // The dialog has to own the focus before the reset, or there would be nothing to give
        // back.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        tick(120);
        QCOMPARE(kiosk_->navigator().routeNames(), QStringList({"/"}));
        QTRY_VERIFY(!kiosk_->window().findChild<QDialog*>("openDialog"));
        QTRY_VERIFY(input()->hasFocus());
        QTRY_VERIFY(shown("focusReady"));
        QVERIFY(!shown("focusButton"));
        // Goes to whatever holds the focus. Keys sent directly to the input would arrive even
        // without it and prove nothing.
        typeIntoFocus("2222");
        QTRY_COMPARE(server_->count(cardCheck), 1);
    }

    void theResetKeepsTheErrorBox() {
        Durations durations;
        durations.inactivityTick = std::chrono::hours(1);
        start(durations);
        // A single blank is trimmed to an empty number, which brings up the error without a
        // request.
        QTest::keyClicks(input(), " ");
        QTRY_VERIFY(errorShown());
        kiosk_->navigator().pushNamed("/registerScreen");
        tick(120);
        QCOMPARE(kiosk_->navigator().routeNames(), QStringList({"/"}));
        // The reset empties the input but leaves the error, so a message raised before it can
        // still be read.
        QVERIFY(input()->text().isEmpty());
        QVERIFY(errorShown());
        QCOMPARE(errorText(), QString("No card detected. Please try again."));
    }

    // A reader types the number in a burst; the reset that falls due meanwhile waits for it.
    void aResetDueWhileANumberArrivesWaitsForTheWholeNumber() {
        Durations durations;
        durations.inactivityTick = std::chrono::hours(1);
        durations.cardDebounce = std::chrono::milliseconds(200);
        start(durations);
        kiosk_->navigator().pushNamed("/registerScreen");
        // One tick before the reset. The first eight digits then arrive, and the next tick makes
        // the reset due in the middle of the number.
        tick(119);
        QTest::keyClicks(input(), "39000000");
        tick();
        QCOMPARE(kiosk_->navigator().depth(), 2);
        // The last two digits have to follow within the pause of 200 ms. Had the reset cleared the
        // input in between, the request would not carry the whole "3900000060".
        QTest::keyClicks(input(), "60");
        QTRY_COMPARE(server_->count(cardCheck), 1);
        QCOMPARE(server_->last(cardCheck).json().value("cardId").toString(), QString("3900000060"));
        // Then the reset happens; the check's answer still opens the clock screen.
        QTRY_COMPARE(clockScreens_, 1);
        QTRY_COMPARE(kiosk_->navigator().routeNames(), QStringList({"/", "/clockInOutScreen"}));
        QCOMPARE(server_->count(cardCheck), 1);
    }

    // Noon and midnight are the edges of the twelve-hour clock: both show 12, not 00, and differ
    // only in PM and AM. The day has no leading zero.
    void theClockShowsTwelveHourTimeAndTheLongDate_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::newRow("afternoon") << QDateTime(QDate(2025, 3, 4), QTime(17, 4)) << "05:04:00 PM"
                                   << "Tuesday, 4 March 2025";
        QTest::newRow("noon") << QDateTime(QDate(2025, 3, 4), QTime(12, 0)) << "12:00:00 PM"
                              << "Tuesday, 4 March 2025";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0)) << "12:00:00 AM"
                                  << "Tuesday, 31 December 2024";
    }

    void theClockShowsTwelveHourTimeAndTheLongDate() {
        QFETCH(QDateTime, now);
        QFETCH(QString, time);
        QFETCH(QString, date);
        Durations durations;
        durations.clockRefresh = std::chrono::milliseconds(10);
        start(durations);
        // Set after the start, so the labels have to pick up the new time at their next refresh.
        kiosk_->clock().set(now);
        QTRY_COMPARE(bottomHome()->findChild<QLabel*>("appBarTime")->text(), time);
        QCOMPARE(bottomHome()->findChild<QLabel*>("appBarDate")->text(), date);
    }

    void aReadWithTheFocusElsewhereNeedsTheFocusButton() {
        Durations durations;
        durations.clockRefresh = std::chrono::milliseconds(10);
        start(durations);
        QTRY_VERIFY(shown("focusReady"));
        // A second input in the same window takes the focus away without opening a screen or a
        // dialog.
        auto* elsewhere = new QLineEdit(&kiosk_->window());
        elsewhere->show();
        elsewhere->setFocus();
        QTRY_VERIFY(shown("focusButton"));
        QVERIFY(!shown("focusReady"));
        // These keys land in the other input. No request may follow, and the button shown in the
        // meantime is the way back.
        QTest::keyClicks(QApplication::focusWidget(), "1111");
        settleCheck();
        QCOMPARE(server_->count(cardCheck), 0);
        QTest::mouseClick(bottomHome()->findChild<QPushButton*>("focusButton"), Qt::LeftButton);
        QTRY_VERIFY(shown("focusReady"));
        QTest::keyClicks(QApplication::focusWidget(), "2222");
        QTRY_COMPARE(server_->count(cardCheck), 1);
        QCOMPARE(server_->last(cardCheck).json().value("cardId").toString(), QString("2222"));
    }

    void theRegistrationLinkOpensTheRegistrationAndGivesTheFocusBack() {
        start();
        auto* link = bottomHome()->findChild<QWidget*>("registrationLink");
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QTRY_COMPARE(kiosk_->navigator().routeNames(), QStringList({"/", "/registerScreen"}));
        // The focus must leave the card input while the registration is open and return by itself
        // after the pop, without the focus button.
        QVERIFY(!input()->hasFocus());
        kiosk_->navigator().pop();
        QTRY_VERIFY(input()->hasFocus());
    }

    void aHomeScreenPushedOnTopUnwindsTheStack() {
        start();
        kiosk_->navigator().pushNamed("/clockInOutScreen");
        kiosk_->navigator().pushNamed("/");
        // The push itself completes, so the depth is 3 for the moment. The unwinding follows in
        // the event loop and is awaited below.
        QCOMPARE(kiosk_->navigator().depth(), 3);
        QPointer<Screen> pushedHome = kiosk_->navigator().top();
        QTRY_COMPARE(kiosk_->navigator().routeNames(), QStringList({"/"}));
        // The pushed page may already be deleted or still await its deletion; in the latter case
        // none of its timers may be running.
        QVERIFY(!pushedHome || !qobject_cast<HomePage*>(pushedHome.data())->hasActiveTimers());
        QVERIFY(bottomHome()->isMounted());
    }

    void disposingTheScreenStopsEveryTimer() {
        start();
        // Starts the pause after a key, so a check is due when the screen is disposed.
        QTest::keyClicks(input(), "12");
        HomePage* page = bottomHome();
        QVERIFY(page->hasActiveTimers());
        kiosk_->navigator().clear();
        // Read straight after clear(), before the event loop runs again, as a disposed screen is
        // deleted later.
        QVERIFY(!page->hasActiveTimers());
        // Longer than the pause, so the check that was due would have been sent by now.
        QTest::qWait(700);
        QCOMPARE(server_->count(cardCheck), 0);
    }
};

QTEST_MAIN(HomePageTest)
#include "home_page_test.moc"
