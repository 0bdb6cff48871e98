/*
 * Drives the registration screen inside a TempWorkerScene, whose server answers the requests and
 * whose kiosk holds the navigator, notices and store that the tests inspect. The usual path is
 * open(), a scripted reply, a filled form and a button press, followed by waits on recorded
 * requests, notice texts or route names. Each test gets its own scene and notice spy, and
 * cleanup() drops both. Delayed replies hold the screen in one chosen wait, so that the busy
 * layer, an inactivity reset or a closing screen can be checked in the middle of it.
 */
#include "screens/register_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "notice_colours.h"
#include "temp_worker_scene.h"
#include "view_driving.h"
#include "widgets/face_capture_widget.h"

namespace {

const QString route = QStringLiteral("/registerScreen");
// Expected when a refused check brings no error text. With one, that text replaces the first
// sentence and the invitation to register stays.
const QString notRegistered =
    QStringLiteral("Employee not found. If you are new, please register first.");
// Follows the reason of a refused sign-up on a line of its own, whether the reason came from the
// server or is the fallback.
const QString alreadyRegisteredLine =
    QStringLiteral("\nAlready registered? Use the Clock In page instead.");

// Long enough that a test can look at the screen 100 ms into the pause, short enough that the
// usual QTRY wait of five seconds covers its end.
Durations shortPause() {
    Durations durations;
    durations.pauseAfterTempClockIn = std::chrono::milliseconds(300);
    return durations;
}

}  // namespace

class RegisterScreenTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempWorkerScene> scene_;
    // Each entry holds the notice's text at index 0 and its colour at index 1.
    std::unique_ptr<QSignalSpy> notices_;

    // The spy is attached before the route opens, so notices raised while loading are caught too.
    // The result is false if the route does not open or the wait runs out, hence the QVERIFY
    // around the calls. Replies for the loaders must be set before the route opens, and an empty
    // agency list would never satisfy the wait; tests that need either build the scene themselves.
    bool open(Durations durations = shortPause()) {
        scene_ = std::make_unique<TempWorkerScene>(durations);
        notices_ =
            std::make_unique<QSignalSpy>(&scene_->kiosk().context().notices(), &Notices::shown);
        // Both loaders are through once the agencies are listed and the layer is gone.
        return scene_->open(route) && QTest::qWaitFor([this] {
                   return !screen()->isLoading() &&
                          screen()->findChild<QComboBox*>(QStringLiteral("companyList"))->count() >
                              0;
               });
    }

    // Null as soon as a screen of another type lies on top, for example the clock screen after an
    // accepted number.
    RegisterScreen* screen() const { return qobject_cast<RegisterScreen*>(scene_->screen()); }
    // Searches the whole window, so it still finds the registration screen while another one
    // covers it.
    RegisterScreen* registerScreen() const {
        return scene_->kiosk().window().findChild<RegisterScreen*>();
    }

    QStringList noticeTexts() const {
        QStringList texts;
        for (const QList<QVariant>& notice : *notices_) {
            texts << notice.first().toString();
        }
        return texts;
    }

    // The registration form filled and ready to send.
    void prepareRegistration(const QString& phone = QStringLiteral("5551234567")) {
        // The screen opens on the quick form, so the switch has to come before any registration
        // field is filled. No agency is picked here: the sign-up relies on the one chosen when the
        // list arrived. A QVERIFY that fails in this helper returns from the helper alone; the
        // test is marked as failed, but its later steps still run.
        QVERIFY(scene_->press(QStringLiteral("modeSwitch")));
        QVERIFY(scene_->fillRegistration(phone));
        QVERIFY(scene_->press(QStringLiteral("shiftPill:Hourly")));
        QVERIFY(scene_->takePhoto());
    }

    // Looks only in the screen on top and gives null when the name is not there, which one test
    // uses to show that another screen has taken over.
    QLineEdit* input(const QString& name) const {
        return scene_->screen()->findChild<QLineEdit*>(name);
    }

    // What the named input holds; a missing input fails the comparison, not the program.
    QString textOf(const QString& name) const {
        const QLineEdit* field = input(name);
        return field ? field->text() : QStringLiteral("<no input %1>").arg(name);
    }

    // Asks the registration screen itself, so it must still exist. A layer that is missing counts
    // as not shown.
    bool layerShown() const {
        const auto* layer = registerScreen()->findChild<QWidget*>(QStringLiteral("busyLayer"));
        return layer && layer->isVisible();
    }

    // The registration form at the size of a common kiosk screen, where its end lies below the
    // fold, and the area it scrolls in.
    QScrollArea* registrationAt1366x768() {
        scene_->kiosk().window().resize(1366, 768);
        if (!scene_->press(QStringLiteral("modeSwitch"))) {
            return nullptr;
        }
        // Lets the event loop run so that the layout settles at the new size and in the new mode
        // before anyone reads positions.
        QTest::qWait(50);
        auto* button = screen()->findChild<QWidget*>(QStringLiteral("registerButton"));
        // Climbs from the button to the nearest scroll area around it. Without a button the loop
        // does not start and the result is null, as it is when no scroll area encloses it.
        for (QWidget* parent = button; parent; parent = parent->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(parent)) {
                return area;
            }
        }
        return nullptr;
    }

    // Whether the named widget lies wholly in the part of the area on screen.
    bool inSight(QScrollArea* area, const QString& name) const {
        auto* widget = screen()->findChild<QWidget*>(name);
        // The widget's rectangle in the viewport's coordinates, scroll offset included. A widget
        // cut by the lower edge reaches past the viewport's rectangle and so does not count as in
        // sight. The widget must be a descendant of the viewport, which mapTo() requires.
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        return area->viewport()->rect().contains(shown);
    }

  private slots:
    // Qt Test calls this after each test function and each data row, failed ones included. The spy
    // goes before the scene that holds the object it watches.
    void cleanup() {
        notices_.reset();
        scene_.reset();
    }

    void anAcceptedSignUpClocksTheWorkerInAndClosesTheScreen() {
        QVERIFY(open());
        // Nobody has tapped the list: the agency is chosen when the entries arrive, and the later
        // sign-ups build on that.
        QCOMPARE(screen()->selectedCompanyCode(), std::optional<QString>("AG-7"));
        prepareRegistration();
        scene_->press(QStringLiteral("registerButton"));
        // The punch is the last request of the chain, so once it is counted the sign-up and the
        // upload can be read without waiting for them.
        QTRY_COMPARE(scene_->server().count(TempWorkerScene::punchPath), 1);

        const QJsonObject signUp = scene_->server().last(TempWorkerScene::signUpPath).json();
        // Compares the whole object, so an additional key fails too. The shift type is no part of
        // the sign-up; it travels with the punch.
        QCOMPARE(signUp, (QJsonObject{{"firstName", "Ana"},
                                      {"lastName", "Reyes"},
                                      {"phoneNumber", "5551234567"},
                                      {"companyCode", "AG-7"}}));
        const QJsonObject punch = scene_->server().last(TempWorkerScene::punchPath).json();
        QCOMPARE(punch.value("cardId").toString(), QString("5551234567"));
        QCOMPARE(punch.value("isClockIn"), QJsonValue(true));
        QCOMPARE(punch.value("puchType").toString(), QString("Hourly"));
        // Compared as a JSON value because toString() would turn a missing key or a null into an
        // empty text as well.
        QCOMPARE(punch.value("workDone"), QJsonValue(QString("")));
        QCOMPARE(punch.value("siteLocation").toString(), QString("VIVIDERE"));
        QCOMPARE(punch.value("deviceName").toString(), QString("YARD-KIOSK-01"));
        QCOMPARE(punch.value("dateTime").toString(), QString("2025-03-04T17:04:00.000"));
        // Only the path and the start of the file name, with the phone number and the direction,
        // are matched; what follows in the address is left open.
        QVERIFY(punch.value("SelfieInUrl")
                    .toString()
                    .contains("/acct/shiftloom-selfies/5551234567_clock-in_"));

        QStringList order;
        for (const RecordedRequest& request : scene_->server().requests()) {
            // Leaves the GET lookups out, so that only requests that send something count for the
            // order. The upload's path ends in a file name of its own and is therefore reduced to
            // one word.
            if (request.method != "GET") {
                order << (request.path.startsWith(TempWorkerScene::blobPath) ? "upload"
                                                                             : request.path);
            }
        }
        QCOMPARE(order,
                 QStringList({TempWorkerScene::signUpPath, "upload", TempWorkerScene::punchPath}));

        QTRY_COMPARE(noticeTexts().size(), 3);
        QCOMPARE(noticeTexts(),
                 QStringList({"Processing Data, please wait...",
                              "Registration Successful, Clocking In...", "Clock In Successful"}));
        QCOMPARE(notices_->last().at(1).value<QColor>(), notice_colour::standard);
        // The pause: still shown, busy, then closed.
        QTest::qWait(100);
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/", route}));
        QVERIFY(screen()->isLoading());
        // The pause is 300 ms and the look above came after 100 ms, so the closing falls within
        // this wait.
        QTRY_COMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/"}));
    }

    // The home screen's reset falls due between the sign-up and the clock-in's answer: it waits
    // for the notice, so the worker never ends up registered with no outcome shown.
    void anInactivityResetWaitsForTheRegistrationInFlight() {
        Durations durations = shortPause();
        // With an hour per tick the real timer stays silent, and the timeouts sent by hand below
        // are the only ones that count.
        durations.inactivityTick = std::chrono::hours(1);
        QVERIFY(open(durations));
        // A refused punch by itself leaves the form open. When the screen closes at the end of
        // this test, it is therefore the postponed reset that closes it. The 600 ms keep the
        // registration in flight while the reset falls due.
        scene_->server().replyJson(TempWorkerScene::punchPath, 200, QJsonObject{{"success", false}},
                                   600);
        prepareRegistration();
        scene_->press(QStringLiteral("registerButton"));
        QTRY_COMPARE(scene_->server().count(TempWorkerScene::signUpPath), 1);
        auto* inactivity = scene_->kiosk().window().findChild<QTimer*>("inactivityTimer");
        // The countdown expires at its 120th tick. The calls run directly, without a return to the
        // event loop, so all of them are through before any further answer from the server is
        // handled.
        for (int tick = 0; tick < 120; ++tick) {
            // The timeout signal is private to QTimer and cannot be emitted from outside; calling
            // it by name through the meta-object gets round that.
            QMetaObject::invokeMethod(inactivity, "timeout");
        }
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/", route}));
        QTRY_COMPARE(scene_->kiosk().context().notices().text(),
                     QString("Clock In Failed, please try again"));
        QTRY_COMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/"}));
        QCOMPARE(scene_->server().count(TempWorkerScene::punchPath), 1);
    }

    // Upload and punch are varied independently, and only the punch decides whether the screen
    // closes. A 403 for the photo with an accepted punch still closes it; a 500 with a refused
    // punch changes no more than the wording. The case where both succeed has its own test.
    void theClockInNoticeFollowsTheUploadAndThePunch_data() {
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<bool>("punchAccepted");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        QTest::newRow("selfie failed")
            << 403 << true << "Clock In Successful, but selfie upload failed." << true;
        QTest::newRow("punch refused")
            << 201 << false << "Clock In Failed, please try again" << false;
        QTest::newRow("both failed")
            << 500 << false << "Clock In Failed, and selfie upload failed. Please try again"
            << false;
    }

    void theClockInNoticeFollowsTheUploadAndThePunch() {
        QFETCH(int, uploadStatus);
        QFETCH(bool, punchAccepted);
        QFETCH(QString, notice);
        QFETCH(bool, closes);
        QVERIFY(open());
        scene_->server().replyUnder(TempWorkerScene::blobPath, uploadStatus);
        scene_->server().replyJson(TempWorkerScene::punchPath, 200,
                                   QJsonObject{{"success", punchAccepted}});
        prepareRegistration();
        scene_->press(QStringLiteral("registerButton"));
        // The first two notices announce the processing and the successful registration; the third
        // is the outcome that each row describes.
        QTRY_COMPARE(noticeTexts().size(), 3);
        QCOMPARE(noticeTexts().last(), notice);
        const QJsonObject punch = scene_->server().last(TempWorkerScene::punchPath).json();
        // The photo's address goes into the punch only after an upload answered with 201.
        // Otherwise the key is absent, not empty.
        QCOMPARE(punch.contains("SelfieInUrl"), uploadStatus == 201);
        if (closes) {
            QTRY_COMPARE(scene_->kiosk().navigator().depth(), 1);
            return;
        }
        // Refused: the form stays with its fields, the photo goes.
        QTRY_VERIFY(!screen()->isLoading());
        QVERIFY(screen()->showsRegistrationForm());
        QVERIFY(!screen()->hasCapturedImage());
        QCOMPARE(textOf("firstNameInput"), QString("Ana"));
        auto* camera = screen()->findChild<FaceCaptureWidget*>();
        QVERIFY(camera);
        QVERIFY(camera->captureState() != FaceCaptureWidget::CaptureState::Captured);
        // Outlasts the 300 ms pause after which an accepted clock-in would have closed the screen,
        // so a closing by mistake would show in the depth below.
        QTest::qWait(400);
        QCOMPARE(scene_->kiosk().navigator().depth(), 2);
    }

    void aRefusedSignUpSwitchesToTheQuickForm_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // Takes over where messages gives no usable text. One element that is no text spoils the
        // whole list: "Bad" next to 7 yields the fallback, not "Bad". An object and null end the
        // same way.
        const QString fallback = QStringLiteral("Registration Failed, please try again");
        QTest::newRow("messages text")
            << 200 << QByteArray(R"({"success":false,"messages":"Phone already used."})")
            << "Phone already used.";
        QTest::newRow("messages list of texts")
            << 200 << QByteArray(R"({"success":false,"messages":["Name missing","Bad phone"]})")
            << "Name missing, Bad phone";
        QTest::newRow("messages list with a number")
            << 200 << QByteArray(R"({"success":false,"messages":["Bad",7]})") << fallback;
        QTest::newRow("messages object")
            << 200 << QByteArray(R"({"success":false,"messages":{"a":1}})") << fallback;
        QTest::newRow("messages null")
            << 200 << QByteArray(R"({"success":false,"messages":null})") << fallback;
        // Success in the body is not enough, the status has to be 200 as well. A 201 is handled as
        // a refusal, though its message still serves as the reason.
        QTest::newRow("success true with 201")
            << 201 << QByteArray(R"({"success":true,"messages":"Created"})") << "Created";
        // With a refused status the body is not consulted: "x" would be a usable text, yet the
        // fallback is shown.
        QTest::newRow("refused status") << 400 << QByteArray(R"({"messages":"x"})") << fallback;
    }

    void aRefusedSignUpSwitchesToTheQuickForm() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        QVERIFY(open());
        scene_->server().reply(TempWorkerScene::signUpPath, status, body);
        prepareRegistration();
        scene_->press(QStringLiteral("registerButton"));
        // The sign-up was refused once the quick form is back; the checks after this wait rely on
        // the notice having been raised by then.
        QTRY_VERIFY(!screen()->showsRegistrationForm());
        QCOMPARE(noticeTexts().last(), reason + alreadyRegisteredLine);
        QCOMPARE(notices_->last().at(1).value<QColor>(), notice_colour::red);
        QCOMPARE(scene_->kiosk().context().notices().displayTime(),
                 std::chrono::milliseconds(5000));
        QVERIFY(!screen()->isLoading());
        QVERIFY(!screen()->hasCapturedImage());
        // The photo is uploaded only after an accepted sign-up, and the punch after the upload, so
        // a refusal leaves the server with neither.
        QCOMPARE(scene_->server().count(TempWorkerScene::punchPath), 0);
        QCOMPARE(scene_->uploads(), 0);
        // Back in the registration form: the typed fields stay, the camera starts afresh.
        scene_->press(QStringLiteral("modeSwitch"));
        QCOMPARE(textOf("lastNameInput"), QString("Reyes"));
        // The field groups the digits for display: 5551234567 was typed and is held as (555) 123 -
        // 4567, while the requests carry the bare digits.
        QCOMPARE(textOf("phoneNumberInput"), QString("(555) 123 - 4567"));
        QCOMPARE(screen()->selectedCompanyCode(), std::optional<QString>("AG-7"));
        auto* camera = screen()->findChild<FaceCaptureWidget*>();
        QVERIFY(camera);
        QVERIFY(camera->captureState() != FaceCaptureWidget::CaptureState::Captured);
    }

    void theChecksStopASubmissionInTheirOrder_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("chooseShift");
        QTest::addColumn<bool>("takePhoto");
        // Two places can report a problem: phoneMessage is expected at the field, notice in the
        // notice line. An empty notice means that the field checks ended the attempt before any
        // notice was raised.
        QTest::addColumn<QString>("phoneMessage");
        QTest::addColumn<QString>("notice");
        QTest::newRow("7 digits fail the field")
            << "Ana"
            << "Reyes"
            << "5551234" << true << true << "Please enter a valid phone number"
            << "";
        // The field check lets eight digits through and the later check wants ten, so the same
        // sentence moves from the field to the notice line.
        QTest::newRow("8 digits pass the field, not the count")
            << "Ana"
            << "Reyes"
            << "55512345" << true << true << ""
            << "Please enter a valid phone number";
        QTest::newRow("9 digits likewise") << "Ana"
                                           << "Reyes"
                                           << "555123456" << true << true << ""
                                           << "Please enter a valid phone number";
        // Two things are wrong at once, which reveals the order. Eight digits with a shift give
        // the phone notice, as above; without a shift the shift notice comes first, so that check
        // runs earlier.
        QTest::newRow("no shift type before the digit count") << "Ana"
                                                              << "Reyes"
                                                              << "55512345" << false << true << ""
                                                              << "Please select a shift type";
        QTest::newRow("no photo") << "Ana"
                                  << "Reyes"
                                  << "5551234567" << true << false << ""
                                  << "Please capture your photo before registering";
        // Spaces count as a filled first name and are sent as typed, untrimmed; the last
        // comparison of the test covers this.
        QTest::newRow("spaces-only name and 10 digits are sent")
            << "   "
            << "Reyes"
            << "5551234567" << true << true << ""
            << "Processing Data, please wait...";
        QTest::newRow("no last name") << "Ana"
                                      << ""
                                      << "5551234567" << true << true << ""
                                      << "";
    }

    void theChecksStopASubmissionInTheirOrder() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, phone);
        QFETCH(bool, chooseShift);
        QFETCH(bool, takePhoto);
        QFETCH(QString, phoneMessage);
        QFETCH(QString, notice);
        QVERIFY(open());
        QVERIFY(scene_->press(QStringLiteral("modeSwitch")));
        QVERIFY(scene_->type(QStringLiteral("firstNameInput"), first));
        QVERIFY(scene_->type(QStringLiteral("lastNameInput"), last));
        QVERIFY(scene_->type(QStringLiteral("phoneNumberInput"), phone));
        if (chooseShift) {
            QVERIFY(scene_->press(QStringLiteral("shiftPill:Piece Work/Hourly")));
        }
        if (takePhoto) {
            QVERIFY(scene_->takePhoto());
        }
        scene_->press(QStringLiteral("registerButton"));
        QCOMPARE(scene_->fieldError(QStringLiteral("phoneNumberField")), phoneMessage);
        QCOMPARE(scene_->fieldError(QStringLiteral("firstNameField")), QString());
        QCOMPARE(scene_->fieldError(QStringLiteral("lastNameField")),
                 last.isEmpty() ? QString("Please enter your last name") : QString());
        // For a list without entries value(0) gives an empty text, which is just what the rows
        // without a notice expect; at(0) would abort.
        QCOMPARE(noticeTexts().value(0), notice);
        // The processing notice marks the one case that passes every check, so it also tells
        // whether a request is expected and which colour the notice has.
        const bool sent = notice == QStringLiteral("Processing Data, please wait...");
        if (!notice.isEmpty()) {
            QCOMPARE(notices_->first().at(1).value<QColor>(),
                     sent ? notice_colour::standard : notice_colour::red);
        }
        QTRY_COMPARE(scene_->server().count(TempWorkerScene::signUpPath), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(scene_->server().last(TempWorkerScene::signUpPath).json().value("firstName"),
                     QJsonValue(first));
        }
    }

    void resetLeavesNoCompanyChosenThoughTheAgenciesStay() {
        QVERIFY(open());
        prepareRegistration();
        // Three backspaces shorten ten digits to seven, which the field check still refuses,
        // whereas eight would pass it. The press that follows thus leaves an error at the field
        // for the reset to clear.
        for (int key = 0; key < 3; ++key) {
            QTest::keyClick(input("phoneNumberInput"), Qt::Key_Backspace);
        }
        scene_->press(QStringLiteral("registerButton"));
        QCOMPARE(scene_->fieldError(QStringLiteral("phoneNumberField")),
                 QString("Please enter a valid phone number"));
        scene_->press(QStringLiteral("resetButton"));
        QCOMPARE(scene_->fieldError(QStringLiteral("phoneNumberField")), QString());
        QVERIFY(!screen()->hasCapturedImage());
        QCOMPARE(textOf("firstNameInput"), QString());
        QCOMPARE(textOf("phoneNumberInput"), QString());
        // Differs from the freshly opened screen, where an agency is already chosen: after a reset
        // the worker has to pick one.
        QCOMPARE(screen()->selectedCompanyCode(), std::nullopt);
        QCOMPARE(screen()->punchType(), QString());
        auto* companies = screen()->findChild<QComboBox*>(QStringLiteral("companyList"));
        QCOMPARE(companies->count(), 2);
        // Index -1 with two entries is a filled list without a choice.
        QCOMPARE(companies->currentIndex(), -1);
        // Pressing again shows that the cleared choice counts as missing for the checks too, not
        // just on display.
        scene_->press(QStringLiteral("registerButton"));
        QCOMPARE(scene_->fieldError(QStringLiteral("companyField")),
                 QString("Please select a company"));
        QCOMPARE(scene_->fieldError(QStringLiteral("firstNameField")),
                 QString("Please enter your first name"));
    }

    // A finger drag that starts on a shift pill scrolls the form without choosing the pill;
    // Register, below the fold before, comes into sight and a tap on it presses it.
    void aFingerDragScrollsTheFormAndATapStillPresses() {
        QVERIFY(open());
        QScrollArea* area = registrationAt1366x768();
        QVERIFY(area);
        QVERIFY(!inSight(area, QStringLiteral("registerButton")));
        auto* pill = screen()->findChild<QWidget*>(QStringLiteral("shiftPill:Hourly"));
        // A negative y moves the finger upwards, which pushes the content up and raises the scroll
        // bar's value. The distance has to be enough to bring Register wholly into view.
        QVERIFY(dragThroughWindow(pill, QPoint(0, -365)));
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QCOMPARE(screen()->punchType(), QString());
        QVERIFY(inSight(area, QStringLiteral("registerButton")));
        auto* button = screen()->findChild<QWidget*>(QStringLiteral("registerButton"));
        QWindow* window = scene_->kiosk().window().windowHandle();
        // The click goes to the native window and not to the button, so Qt looks up the widget at
        // that point itself. It reaches the button only if it really lies there after the
        // scrolling, hence the way from widget to global to window coordinates.
        QTest::mouseClick(window, Qt::LeftButton, {},
                          window->mapFromGlobal(button->mapToGlobal(button->rect().center())));
        // Nothing was typed, so the complaint about the first name proves that the tap set off the
        // checks.
        QCOMPARE(scene_->fieldError(QStringLiteral("firstNameField")),
                 QString("Please enter your first name"));
    }

    // The wheel over the closed agency list leaves the agency chosen. (Only a wheel from the
    // window system goes on to the form around it; a sent one stops at the box.)
    void theWheelOverAClosedDropDownLeavesItsChoice() {
        QVERIFY(open());
        QVERIFY(registrationAt1366x768());
        auto* companies = screen()->findChild<QComboBox*>(QStringLiteral("companyList"));
        // Starts at the first of two entries, so that a wheel step down would have an entry to
        // move to.
        companies->setCurrentIndex(0);
        const QString chosen = companies->currentText();
        QWindow* window = scene_->kiosk().window().windowHandle();
        const QPoint over =
            window->mapFromGlobal(companies->mapToGlobal(companies->rect().center()));
        // An angle of -120 is one notch towards the user, which would normally move a combo box to
        // its next entry.
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        QCOMPARE(companies->currentText(), chosen);
    }

    void aNumericAgencyCodeIsSentAsItsDecimalText() {
        QVERIFY(open());
        prepareRegistration();
        auto* companies = screen()->findChild<QComboBox*>(QStringLiteral("companyList"));
        QCOMPARE(companies->itemText(1), QString("Prairie Labour"));
        companies->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user,
        // so the signal is sent by hand to make this count as one.
        emit companies->activated(1);
        scene_->press(QStringLiteral("registerButton"));
        QTRY_COMPARE(scene_->server().count(TempWorkerScene::signUpPath), 1);
        // QJsonValue compares the type too, so the number 1024 would not match the text.
        QCOMPARE(scene_->server().last(TempWorkerScene::signUpPath).json().value("companyCode"),
                 QJsonValue("1024"));
    }

    void anEmptyAgencyListIsReported() {
        // Built without open(), because the empty reply has to be in place before the route opens
        // and open() waits for at least one entry.
        scene_ = std::make_unique<TempWorkerScene>(shortPause());
        notices_ =
            std::make_unique<QSignalSpy>(&scene_->kiosk().context().notices(), &Notices::shown);
        scene_->server().replyJson(TempWorkerScene::agenciesPath, 200, QJsonArray());
        QVERIFY(scene_->open(route));
        // Compares the complete list, so a second notice beside this one would fail as well.
        QTRY_COMPARE(noticeTexts(),
                     QStringList({"Failed to fetch companies, please contact admin"}));
        QTRY_VERIFY(!screen()->isLoading());
        QCOMPARE(screen()->selectedCompanyCode(), std::nullopt);
    }

    void aKnownPhoneNumberOpensTheClockScreen() {
        QVERIFY(open());
        // The reply names a different cardId on purpose, to show below which of the two numbers is
        // stored.
        scene_->server().replyJson(
            TempWorkerScene::cardCheckPath, 200,
            QJsonObject{{"success", true}, {"isClockIn", false}, {"cardId", "other"}});
        scene_->type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("(555) 123 - 4567"));
        scene_->press(QStringLiteral("continueButton"));
        QTRY_COMPARE(scene_->kiosk().navigator().routeNames(),
                     QStringList({"/", route, "/clockInOutScreen"}));
        // Typed with brackets and spaces, sent as ten bare digits.
        QCOMPARE(scene_->server().last(TempWorkerScene::cardCheckPath).json().value("cardId"),
                 QJsonValue("5551234567"));
        const QJsonObject stored =
            QJsonDocument::fromJson(
                scene_->kiosk().store().values.value(QStringLiteral("userInfo")).toUtf8())
                .object();
        // The typed number takes the place of the server's "other" in the stored record.
        QCOMPARE(stored.value("cardId"), QJsonValue("5551234567"));
        // screen() would be null here, since the clock screen is now the one on top.
        QVERIFY(!registerScreen()->isLoading());
        QCOMPARE(input("quickPhoneNumberInput"), nullptr);  // the clock screen is on top
    }

    void aRefusedPhoneNumberShowsWhy_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failStoreWrite");
        QTest::addColumn<QString>("notice");
        QTest::newRow("first error")
            << 200 << QByteArray(R"({"success":false,"errors":["Phone not registered"]})") << false
            << "Phone not registered. If you are new, please register first.";
        QTest::newRow("no errors")
            << 200 << QByteArray(R"({"success":false})") << false << notRegistered;
        // The error text in the body is ignored when the status refuses; the general notice is
        // shown in its place.
        QTest::newRow("refused status") << 404 << QByteArray(R"({"errors":["x"]})") << false
                                        << "An error occurred. Please try again.";
        // The server accepts the number, but the record cannot be stored. That counts as a failed
        // check, and the clock screen stays closed.
        QTest::newRow("store write fails")
            << 200 << QByteArray(R"({"success":true,"isClockIn":true})") << true
            << "An error occurred. Please try again.";
    }

    void aRefusedPhoneNumberShowsWhy() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, failStoreWrite);
        QFETCH(QString, notice);
        QVERIFY(open());
        scene_->kiosk().store().failWrites = failStoreWrite;
        scene_->server().reply(TempWorkerScene::cardCheckPath, status, body);
        scene_->type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("5551234567"));
        scene_->press(QStringLiteral("continueButton"));
        QTRY_COMPARE(noticeTexts().value(0), notice);
        QCOMPARE(notices_->last().at(1).value<QColor>(), notice_colour::red);
        QTRY_VERIFY(!screen()->isLoading());
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/", route}));
        // The number stays in the field after a refusal, so the worker can correct it without
        // typing it anew.
        QCOMPARE(textOf("quickPhoneNumberInput"), QString("(555) 123 - 4567"));
    }

    // The shared rows must supply the columns phone, fieldMessage and notice, which the test
    // fetches by these names.
    void aShortQuickNumberIsStoppedBeforeAnyCheck_data() { TempWorkerScene::addShortPhoneRows(); }

    void aShortQuickNumberIsStoppedBeforeAnyCheck() {
        QFETCH(QString, phone);
        QFETCH(QString, fieldMessage);
        QFETCH(QString, notice);
        QVERIFY(open());
        scene_->type(QStringLiteral("quickPhoneNumberInput"), phone);
        scene_->press(QStringLiteral("continueButton"));
        QCOMPARE(scene_->fieldError(QStringLiteral("quickPhoneNumberField")), fieldMessage);
        QCOMPARE(noticeTexts().value(0), notice);
        // Gives a request sent by mistake time to reach the server before the count is taken.
        QTest::qWait(50);
        QCOMPARE(scene_->server().count(TempWorkerScene::cardCheckPath), 0);
        QVERIFY(!screen()->isLoading());
    }

    void switchingModesGivesAFreshCameraView() {
        QVERIFY(open());
        // The quick form has no camera view; one exists only once the registration form is shown.
        QCOMPARE(screen()->findChild<FaceCaptureWidget*>(), nullptr);
        prepareRegistration();
        QVERIFY(screen()->hasCapturedImage());
        scene_->press(QStringLiteral("modeSwitch"));
        // Leaving the form drops the photo at once, while the typed name and the shift type
        // survive the round trip, as the checks below show.
        QVERIFY(!screen()->hasCapturedImage());
        scene_->press(QStringLiteral("modeSwitch"));
        QCOMPARE(textOf("firstNameInput"), QString("Ana"));
        QCOMPARE(screen()->punchType(), QString("Hourly"));
        // Exactly one: no view from the earlier visit may remain beside the new one.
        QTRY_COMPARE(screen()->findChildren<FaceCaptureWidget*>().size(), 1);
        QVERIFY(scene_->takePhoto());
        QVERIFY(screen()->hasCapturedImage());
    }

    // While the layer shows, a finger on the home button and keys sent to the field under it
    // (Shift+Tab back to it, then another worker's number) reach nothing; the punch goes to the
    // number that was signed up.
    void theBusyLayerTakesTapsAndKeysDuringEveryWait_data() {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("field");
        QTest::newRow("sign-up") << "sign-up"
                                 << "phoneNumberInput";
        QTest::newRow("punch after the sign-up") << "punch"
                                                 << "phoneNumberInput";
        QTest::newRow("quick check") << "quick check"
                                     << "quickPhoneNumberInput";
    }

    void theBusyLayerTakesTapsAndKeysDuringEveryWait() {
        QFETCH(QString, wait);
        QFETCH(QString, field);
        QVERIFY(open());
        TestHttpServer& server = scene_->server();
        constexpr int delay = 500;
        // Only the reply that the row waits for is late. The quick check's reply can be late in
        // every row, because the registration rows never press Continue.
        server.replyJson(TempWorkerScene::signUpPath, 200, QJsonObject{{"success", true}},
                         wait == "sign-up" ? delay : 0);
        server.replyJson(TempWorkerScene::punchPath, 200, QJsonObject{{"success", true}},
                         wait == "punch" ? delay : 0);
        server.replyJson(TempWorkerScene::cardCheckPath, 200,
                         QJsonObject{{"success", false}, {"errors", QJsonArray{"Unknown"}}}, delay);
        if (wait == "quick check") {
            QVERIFY(scene_->type(field, QStringLiteral("5551234567")));
            QVERIFY(scene_->press(QStringLiteral("continueButton")));
        } else {
            prepareRegistration();
            QVERIFY(scene_->press(QStringLiteral("registerButton")));
        }
        const QString waitedPath = wait == "sign-up" ? TempWorkerScene::signUpPath
                                   : wait == "punch" ? TempWorkerScene::punchPath
                                                     : TempWorkerScene::cardCheckPath;
        // Once the request has arrived the wait has begun, with up to 500 ms left for everything
        // that is tried under the layer.
        QTRY_COMPARE(server.count(waitedPath), 1);
        QVERIFY(layerShown());

        QVERIFY(scene_->press(QStringLiteral("homeButton")));
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/", route}));
        // A null widget sends the key to whichever widget has the focus. Up to twelve steps try to
        // walk back to the covered field; running out of steps is no failure, since what counts is
        // the field's text afterwards.
        for (int step = 0; step < 12 && QApplication::focusWidget() != input(field); ++step) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        typeIntoFocus(QStringLiteral("7785550188"));
        // Still the first number: not one digit of the second has got through.
        QCOMPARE(textOf(field), QString("(555) 123 - 4567"));

        if (wait == "quick check") {
            // The quick check ends here with a refusal, so there is no punch to look at and the
            // screen stays open.
            QTRY_COMPARE(noticeTexts().value(0),
                         QString("Unknown. If you are new, please register first."));
            QTRY_VERIFY(!layerShown());
            QCOMPARE(server.count(TempWorkerScene::cardCheckPath), 1);
            return;
        }
        QTRY_COMPARE(server.count(TempWorkerScene::punchPath), 1);
        QCOMPARE(server.count(TempWorkerScene::signUpPath), 1);
        // The number is read from the punch itself, because it is sent after the attempt to type
        // another one in the sign-up row.
        QCOMPARE(server.last(TempWorkerScene::punchPath).json().value("cardId"),
                 QJsonValue("5551234567"));
        QTRY_COMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/"}));
    }

    // The site lookup ends long before the agency list: the layer stays until both are through,
    // and a check started afterwards keeps it up although nothing else is waiting.
    void theLayerStaysUpUntilTheLastLoaderEnds() {
        // Built by hand because the delay of the agency list has to be set before the route opens.
        scene_ = std::make_unique<TempWorkerScene>(shortPause());
        notices_ =
            std::make_unique<QSignalSpy>(&scene_->kiosk().context().notices(), &Notices::shown);
        scene_->server().replyJson(TempWorkerScene::agenciesPath, 200, TempWorkerScene::agencies(),
                                   600);
        scene_->server().replyJson(
            TempWorkerScene::cardCheckPath, 200,
            QJsonObject{{"success", true}, {"isClockIn", false}, {"cardId", "x"}}, 600);
        QVERIFY(scene_->open(route));
        // At 250 ms the agency list, due after 600 ms, is still on its way.
        QTest::qWait(250);
        QCOMPARE(scene_->server().count(TempWorkerScene::agenciesPath), 1);
        QVERIFY(layerShown());

        QTRY_VERIFY(!layerShown());
        QVERIFY(
            scene_->type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("5551234567")));
        QVERIFY(scene_->press(QStringLiteral("continueButton")));
        QTRY_COMPARE(scene_->server().count(TempWorkerScene::cardCheckPath), 1);
        QVERIFY(layerShown());
        // A second press during the wait lands on the layer. Had it come through, the count at the
        // end would be 2.
        QVERIFY(scene_->press(QStringLiteral("continueButton")));
        QTRY_COMPARE(scene_->kiosk().navigator().routeNames(),
                     QStringList({"/", route, "/clockInOutScreen"}));
        // Leaves time for a second check to arrive before the count is read again.
        QTest::qWait(100);
        QCOMPARE(scene_->server().count(TempWorkerScene::cardCheckPath), 1);
    }

    void closingTheScreenDuringAWaitPostsNothingFurther_data() {
        QTest::addColumn<QString>("wait");
        // Serves as the expected number of uploads too, since a punch is preceded by its upload:
        // both are 0 or both are 1.
        QTest::addColumn<int>("punches");
        QTest::addColumn<bool>("recordStored");
        QTest::newRow("sign-up") << "sign-up" << 0 << false;
        QTest::newRow("punch") << "punch" << 1 << false;
        QTest::newRow("pause after the clock-in") << "pause" << 1 << false;
        QTest::newRow("quick check") << "quick check" << 0 << false;
        // The write was under way; only the clock screen must not open.
        QTest::newRow("record write") << "record write" << 0 << true;
    }

    void closingTheScreenDuringAWaitPostsNothingFurther() {
        QFETCH(QString, wait);
        QFETCH(int, punches);
        QFETCH(bool, recordStored);
        Durations durations;
        // Only the pause row has a pause. In the other rows the wait comes from one late reply or
        // a slow write.
        durations.pauseAfterTempClockIn = std::chrono::milliseconds(wait == "pause" ? 400 : 0);
        QVERIFY(open(durations));
        TestHttpServer& server = scene_->server();
        constexpr int delay = 400;
        // One body serves all three replies.
        const QJsonObject accepted{{"success", true}, {"isClockIn", true}};
        server.replyJson(TempWorkerScene::cardCheckPath, 200, accepted,
                         wait == "quick check" ? delay : 0);
        server.replyJson(TempWorkerScene::signUpPath, 200, accepted, wait == "sign-up" ? delay : 0);
        server.replyJson(TempWorkerScene::punchPath, 200, accepted, wait == "punch" ? delay : 0);
        scene_->kiosk().store().writeDelayMs = wait == "record write" ? delay : 0;
        const bool quick = wait == "quick check" || wait == "record write";
        if (quick) {
            scene_->type(QStringLiteral("quickPhoneNumberInput"), QStringLiteral("5551234567"));
            scene_->press(QStringLiteral("continueButton"));
        } else {
            prepareRegistration();
            scene_->press(QStringLiteral("registerButton"));
        }
        // Half of the 400 ms delay: the steps before the chosen wait are through, and the wait
        // itself still runs when the screen is closed.
        QTest::qWait(200);
        QVERIFY(screen()->isLoading());
        // Notices raised before the closing are allowed; the comparison below rules out later
        // ones.
        const qsizetype noticesAtClose = notices_->size();
        // The layer takes the home button's taps; the screen goes as a reset takes it away.
        scene_->kiosk().navigator().popUntilFirst();
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/"}));

        // 800 ms outlast what is left of the delay and give any step that still followed time to
        // show itself.
        QTest::qWait(2 * delay);
        QCOMPARE(server.count(TempWorkerScene::punchPath), punches);
        QCOMPARE(scene_->uploads(), punches);
        QCOMPARE(notices_->size(), noticesAtClose);
        QCOMPARE(scene_->kiosk().navigator().routeNames(), QStringList({"/"}));
        // A write already begun is completed although its screen is gone; a check still unanswered
        // at the closing leaves no record behind.
        QCOMPARE(scene_->kiosk().store().values.contains(QStringLiteral("userInfo")), recordStored);
    }
};

QTEST_MAIN(RegisterScreenTest)
#include "register_screen_test.moc"
