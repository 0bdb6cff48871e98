/*
 * Drives the temporary worker clock-out screen against a fake server and a fake store, and checks
 * where the worker ends up. A test builds a fresh scene, scripts the answer to the card check,
 * opens the route, types a phone number and presses the fetch button. It then compares the
 * navigator's routes, the stored userInfo, the error box and the number of requests the server
 * saw. The answer has to be scripted before the press, because the press starts the check.
 */
#include "screens/temp_emp_clockout.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "notice_colours.h"
#include "temp_worker_scene.h"
#include "view_driving.h"

namespace {

const QString route = QStringLiteral("/tempEmpClockOut");
const QString failedText = QStringLiteral("An error occurred. Please try again.");

}  // namespace

// Qt Test runs the private slots as tests, apart from cleanup and the slots ending in _data, which
// supply rows to the test of the same name.
class TempEmpClockOutTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempWorkerScene> scene_;

    // Looks the screen up anew on each call instead of keeping a pointer, since a pop can take the
    // screen away. The result is null when the window holds no such screen.
    TempEmpClockOutScreen* screen() const {
        return scene_->kiosk().window().findChild<TempEmpClockOutScreen*>();
    }

    // Scripts no server answer, so it suits numbers that are stopped before the check. QVERIFY
    // leaves the function it stands in with a plain return, so a helper using it has to return
    // void.
    void openAndFetch(const QString& phone) {
        scene_ = std::make_unique<TempWorkerScene>();
        QVERIFY(scene_->open(route));
        scene_->type(QStringLiteral("phoneNumberInput"), phone);
        scene_->press(QStringLiteral("fetchDetailsButton"));
    }

  private slots:
    // Qt Test calls this after every test and every data row, failed ones included, so no window,
    // store or server state reaches the next one.
    void cleanup() { scene_.reset(); }

    void aClockedInWorkerIsStoredAndTheClockScreenOpens() {
        scene_ = std::make_unique<TempWorkerScene>();
        // An isClockIn of false is the answer that lets the worker through to clock out; true
        // gives the "not clocked in" message in the rows further down.
        scene_->server().replyJson(TempWorkerScene::cardCheckPath, 200,
                                   QJsonObject{{"success", true}, {"isClockIn", false}});
        QVERIFY(scene_->open(route));
        // The slowed write brings out the order of steps: userInfo is read as soon as the third
        // route appears, so a screen that moved on before its write had finished would fail the
        // comparisons below.
        scene_->kiosk().store().writeDelayMs = 100;
        scene_->type(QStringLiteral("phoneNumberInput"), QStringLiteral("5551234567"));
        scene_->press(QStringLiteral("fetchDetailsButton"));
        QVERIFY(screen()->isLoading());
        QTRY_COMPARE(scene_->kiosk().navigator().routeNames(),
                     QStringList({"/", route, "/clockInOutScreen"}));
        // The request carries the bare digits as a string, while the field itself shows them
        // formatted, as in "(555) 123 - 4567".
        QCOMPARE(scene_->server().last(TempWorkerScene::cardCheckPath).json().value("cardId"),
                 QJsonValue("5551234567"));
        // The store holds userInfo as JSON text. If the key were missing, parsing would give an
        // empty object, and the comparisons would fail without a crash.
        const QJsonObject stored =
            QJsonDocument::fromJson(
                scene_->kiosk().store().values.value(QStringLiteral("userInfo")).toUtf8())
                .object();
        QCOMPARE(stored.value("cardId"), QJsonValue("5551234567"));
        QCOMPARE(stored.value("isClockIn"), QJsonValue(false));
        // The screen is still on the stack beneath the clock screen, so its loading state and
        // error can be read after the move.
        QVERIFY(!screen()->isLoading());
        QCOMPARE(screen()->errorMessage(), QString());
    }

    // Values are streamed in the order of the columns. Qt Test stores a plain string literal as a
    // QString, which is why the last column takes literals.
    void aReplyThatLeadsNowhereShowsWhy_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failStoreWrite");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not clocked in")
            << 200 << QByteArray(R"({"success":true,"isClockIn":true})") << false
            << "You have not clocked in yet. Please clock-in first.";
        // The entry from errors is put in front of a fixed ending, so "Phone not found" becomes
        // "Phone not found, Please Try Again or Contact Admin."
        QTest::newRow("refused with errors")
            << 200 << QByteArray(R"({"success":false,"errors":["Phone not found"]})") << false
            << "Phone not found, Please Try Again or Contact Admin.";
        // The body is the one that succeeds with 200, so the status alone causes the refusal.
        QTest::newRow("201 is a refusal")
            << 201 << QByteArray(R"({"success":true,"isClockIn":false})") << false << failedText;
        // A missing flag must not be read as false, which would let the worker through.
        QTest::newRow("isClockIn missing")
            << 200 << QByteArray(R"({"success":true})") << false << failedText;
        // With a refused status the errors in the body are not shown; the general text appears
        // instead of "x".
        QTest::newRow("refused status")
            << 404 << QByteArray(R"({"errors":["x"]})") << false << failedText;
        // The check itself succeeds here. The worker must still stay on this screen, because the
        // next one would open without a stored userInfo.
        QTest::newRow("store write fails")
            << 200 << QByteArray(R"({"success":true,"isClockIn":false})") << true << failedText;
    }

    void aReplyThatLeadsNowhereShowsWhy() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, failStoreWrite);
        QFETCH(QString, shown);
        scene_ = std::make_unique<TempWorkerScene>();
        scene_->server().reply(TempWorkerScene::cardCheckPath, status, body);
        QVERIFY(scene_->open(route));
        // Set after opening, so that the failure hits the write that follows the check and not one
        // made while the screen opens.
        scene_->kiosk().store().failWrites = failStoreWrite;
        scene_->type(QStringLiteral("phoneNumberInput"), QStringLiteral("5551234567"));
        scene_->press(QStringLiteral("fetchDetailsButton"));
        QTRY_VERIFY(!screen()->isLoading());
        QCOMPARE(screen()->errorMessage(), shown);
        auto* box = screen()->findChild<QWidget*>(QStringLiteral("errorBox"));
        QVERIFY(box->isVisible());
        QCOMPARE(screen()->findChild<QLabel*>(QStringLiteral("errorText"))->text(), shown);
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/", route}));
        // The next press clears the box first.
        scene_->server().replyNever(TempWorkerScene::cardCheckPath);
        // No answer will come to this request, so the press itself must have hidden the box.
        scene_->press(QStringLiteral("fetchDetailsButton"));
        QVERIFY(!box->isVisible());
    }

    // The shared rows have to provide the columns phone, fieldMessage and notice, which the test
    // fetches by name.
    void aShortNumberIsStoppedBeforeAnyCheck_data() { TempWorkerScene::addShortPhoneRows(); }

    void aShortNumberIsStoppedBeforeAnyCheck() {
        QFETCH(QString, phone);
        QFETCH(QString, fieldMessage);
        QFETCH(QString, notice);
        openAndFetch(phone);
        QCOMPARE(scene_->fieldError(QStringLiteral("phoneNumberField")), fieldMessage);
        Notices& notices = scene_->kiosk().context().notices();
        // An empty notice in a row means that none may be showing, so a hidden notice is compared
        // as an empty string.
        QCOMPARE(notices.isShowing() ? notices.text() : QString(), notice);
        if (!notice.isEmpty()) {
            QCOMPARE(notices.background(), notice_colour::red);
        }
        // Gives a request sent by mistake time to reach the server; without the wait a count of
        // zero would prove little.
        QTest::qWait(50);
        QCOMPARE(scene_->server().count(TempWorkerScene::cardCheckPath), 0);
        QVERIFY(!screen()->isLoading());
        QVERIFY(!screen()->findChild<QWidget*>(QStringLiteral("busyLayer"))->isVisible());
    }

    void theLinksLeadBack() {
        scene_ = std::make_unique<TempWorkerScene>();
        // The register screen lies between home and this screen, so going back one step and going
        // all the way home give different route lists.
        QVERIFY(scene_->open(QStringLiteral("/registerScreen")));
        scene_->kiosk().navigator().pushNamed(route);
        QTRY_COMPARE(scene_->kiosk().navigator().depth(), 3);
        scene_->press(QStringLiteral("clockInLink"));
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/", "/registerScreen"}));
        scene_->kiosk().navigator().pushNamed(route);
        QTRY_COMPARE(scene_->kiosk().navigator().depth(), 3);
        scene_->press(QStringLiteral("homeButton"));
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/"}));
    }

    // During the check the layer takes a finger on the home button, on the link and on the
    // button, and the keys meant for the field under it.
    void theBusyLayerTakesTapsAndKeysDuringTheCheck() {
        scene_ = std::make_unique<TempWorkerScene>();
        // The 500 ms delay keeps the check pending while the taps and keys below are sent. A
        // refusal keeps the screen open, so its field and error can be inspected afterwards.
        scene_->server().replyJson(TempWorkerScene::cardCheckPath, 200,
                                   QJsonObject{{"success", false}, {"errors", QJsonArray{"Nope"}}},
                                   500);
        QVERIFY(scene_->open(route));
        QVERIFY(scene_->type(QStringLiteral("phoneNumberInput"), QStringLiteral("5551234567")));
        QVERIFY(scene_->press(QStringLiteral("fetchDetailsButton")));
        QTRY_COMPARE(scene_->server().count(TempWorkerScene::cardCheckPath), 1);
        auto* layer = screen()->findChild<QWidget*>(QStringLiteral("busyLayer"));
        QVERIFY(layer && layer->isVisible());
        // The presses have to report success, yet the unchanged routes and the request count of 1
        // below show that none of them had an effect.
        for (const char* name : {"homeButton", "clockInLink", "fetchDetailsButton"}) {
            QVERIFY(scene_->press(QLatin1String(name)));
        }
        auto* phone = screen()->findChild<QLineEdit*>(QStringLiteral("phoneNumberInput"));
        // Tries up to eight steps backwards to bring the focus to the phone field. The null widget
        // sends the key to whatever currently receives keys. The text check below must hold
        // whether or not the field is reached.
        for (int step = 0; step < 8 && QApplication::focusWidget() != phone; ++step) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        typeIntoFocus(QStringLiteral("7785550188"));
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/", route}));
        QCOMPARE(phone->text(), QString("(555) 123 - 4567"));
        QTRY_COMPARE(screen()->errorMessage(), QString("Nope, Please Try Again or Contact Admin."));
        QVERIFY(!layer->isVisible());
        QCOMPARE(scene_->server().count(TempWorkerScene::cardCheckPath), 1);
    }

    void closingTheScreenDuringTheCheckTouchesNothing() {
        scene_ = std::make_unique<TempWorkerScene>();
        // This answer would normally store userInfo and open the clock screen, so both effects
        // would show if the closed screen still handled it.
        scene_->server().replyJson(TempWorkerScene::cardCheckPath, 200,
                                   QJsonObject{{"success", true}, {"isClockIn", false}}, 300);
        QVERIFY(scene_->open(route));
        scene_->type(QStringLiteral("phoneNumberInput"), QStringLiteral("5551234567"));
        scene_->press(QStringLiteral("fetchDetailsButton"));
        // The layer takes the home button's taps; the screen goes as a reset takes it away.
        scene_->kiosk().navigator().popUntilFirst();
        // Waits well past the 300 ms delay, so the answer has had time to arrive after the screen
        // is gone.
        QTest::qWait(600);
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/"}));
        QVERIFY(!scene_->kiosk().store().values.contains(QStringLiteral("userInfo")));
    }
};

// Creates the QApplication that widgets need. The .moc include below it is required because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TempEmpClockOutTest)
#include "temp_emp_clockout_test.moc"
