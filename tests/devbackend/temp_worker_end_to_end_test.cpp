// A temporary worker through the whole kiosk: the real context, backend client, blob upload,
// simulated camera and NMEA replay, driven through the window, against the development backend
// and Azurite. Registration with a photo, the quick clock-in by phone, the temporary clock-out.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "contract_client.h"
#include "fake_device_info.h"
#include "log_capture.h"
#include "screens/clock_in_out_screen.h"
#include "screens/home_page.h"
#include "screens/register_screen.h"
#include "screens/temp_emp_clockout.h"
#include "signed_blob_get.h"
#include "utils/date_time_text.h"
#include "utils/pay_period.h"
#include "whole_kiosk.h"
#include "widgets/face_capture_widget.h"

namespace {

// Taps the visible widget of that name on the screen; false when there is none.
bool tap(QWidget* screen, const QString& objectName) {
    // Several widgets may share an object name, for instance on pages that are hidden at the
    // moment, so the loop passes over any that are hidden within the screen or have no size yet.
    // Only the first match is clicked, at its centre.
    for (QWidget* widget : screen->findChildren<QWidget*>(objectName)) {
        if (widget->isVisibleTo(screen) && !widget->rect().isEmpty()) {
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
            return true;
        }
    }
    return false;
}

// Events keep being processed during the wait, so network replies and screen changes can arrive,
// and it ends as soon as the condition holds. False means the time ran out.
bool waitFor(const std::function<bool()>& condition, int ms = 15000) {
    return QTest::qWaitFor(condition, ms);
}

}  // namespace

// Qt Test runs these private slots in declaration order against one kiosk and one phone number.
// The first test registers and clocks in the worker that the second finds by phone, and the last
// searches the log for secrets used in the run, so the order matters. Each test has to leave the
// navigator at the home screen.
class TempWorkerEndToEndTest : public QObject {
    Q_OBJECT

  private:
    Navigator& navigator() { return kiosk_->navigator(); }
    HomePage* bottomHome() const { return kiosk_->window().findChild<HomePage*>(); }

    // From the home screen's link to the registration screen with its loaders through.
    RegisterScreen* openRegistration() {
        // Looked up under the home page, so the kiosk must be showing its home screen when this is
        // called.
        auto* link = bottomHome()->findChild<QWidget*>(QStringLiteral("registrationLink"));
        if (!link) {
            return nullptr;
        }
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        RegisterScreen* screen = nullptr;
        // The top screen is looked up again at each poll, because the cast gives null until the
        // registration screen has been pushed. A filled company list is required as well as the
        // end of loading.
        const bool ready = waitFor([&] {
            screen = qobject_cast<RegisterScreen*>(navigator().top());
            return screen && !screen->isLoading() &&
                   screen->findChild<QComboBox*>(QStringLiteral("companyList"))->count() > 0;
        });
        // After a timeout the pointer may still hold a half-loaded screen, so only a ready one is
        // handed out.
        return ready ? screen : nullptr;
    }

    // The photo's bytes, as the camera view handed them to the screen.
    std::optional<QByteArray> takePhoto(QWidget* screen) {
        auto* camera = screen->findChild<FaceCaptureWidget*>();
        if (!camera || !waitFor([camera] {
                return camera->captureState() == FaceCaptureWidget::CaptureState::Previewing;
            })) {
            return std::nullopt;
        }
        // The spy has to exist before the tap, or a photo delivered at once would be missed.
        QSignalSpy photos(camera, &FaceCaptureWidget::captured);
        // The tap is retried until the button is visible, and the first successful one ends the
        // wait, so the button is clicked once.
        if (!waitFor([&] { return tap(camera, QStringLiteral("captureButton")); }) ||
            !waitFor([&] { return photos.size() == 1; })) {
            return std::nullopt;
        }
        return photos.first().first().toByteArray();
    }

    // A missing input is passed over silently; the failure then shows in a later check of the
    // test. The text arrives as key presses, so the field's own input handling runs as it does for
    // a user.
    void type(QWidget* screen, const QString& inputName, const QString& text) {
        if (auto* input = screen->findChild<QLineEdit*>(inputName)) {
            QTest::keyClicks(input, text);
        }
    }

    std::optional<DevBackendEnv> backend_;
    std::optional<AzuriteEnv> storage_;
    std::optional<ContractClient> contract_;
    std::unique_ptr<WholeKiosk> kiosk_;
    QNetworkAccessManager http_;
    LogCapture log_;
    // Chosen once per run, then used as sign-up phone, card number and part of the photo's blob
    // name.
    QString phone_;

  private slots:
    // If a check here fails, Qt Test skips the test functions, so they can use the optionals and
    // the kiosk without testing them again.
    void initTestCase() {
        backend_ = devBackendEnv();
        storage_ = azuriteEnv();
        QVERIFY2(backend_, "the devbackend fixture has not written its addresses");
        QVERIFY2(storage_, "the azurite fixture has not written its addresses");
        contract_.emplace(*backend_);
        phone_ = freshPhoneDigits();

        kiosk_ = std::make_unique<WholeKiosk>(
            *backend_, *storage_, std::make_unique<FakeDeviceInfo>(),
            QStringLiteral(KIOSK_SOURCE_DIR "/tools/devbackend/data/yard.nmea"));
        QVERIFY(kiosk_->show());
    }

    // Members are destroyed in reverse order, which would take the log capture and network manager
    // before the kiosk. Resetting here ends the kiosk while both still exist.
    void cleanupTestCase() { kiosk_.reset(); }

    void aNewWorkerRegistersWithAPhotoAndIsClockedIn() {
        HomePage* home = bottomHome();
        RegisterScreen* screen = openRegistration();
        QVERIFY2(screen, "the registration screen did not open from the home screen's link");
        QVERIFY(tap(screen, QStringLiteral("modeSwitch")));
        type(screen, QStringLiteral("firstNameInput"), QStringLiteral("Erin"));
        type(screen, QStringLiteral("lastNameInput"), QStringLiteral("Endtoend"));
        type(screen, QStringLiteral("phoneNumberInput"), phone_);
        QVERIFY(tap(screen, QStringLiteral("shiftPill:Hourly")));
        const std::optional<QByteArray> photo = takePhoto(screen);
        QVERIFY2(photo, "the simulated camera gave no photo");
        QVERIFY(tap(screen, QStringLiteral("registerButton")));

        // The registration is over once the navigator is back at the very home page it started
        // from. The wait is longer than the default, and on failure the notice text explains what
        // went wrong.
        QVERIFY2(
            waitFor([&] { return navigator().depth() == 1 && navigator().top() == home; }, 20000),
            qPrintable(kiosk_->context().notices().text()));
        QCOMPARE(kiosk_->context().notices().text(), QStringLiteral("Clock In Successful"));

        const HttpReply check = contract_->cardCheck(phone_);
        QCOMPARE(check.status, 200);
        const QJsonObject worker = check.object();
        QCOMPARE(worker.value("success"), QJsonValue(true));
        // The flag tells whether the next punch would be a clock-in: it is true for a worker who
        // has only signed up, so false here means the clock-in was recorded.
        QCOMPARE(worker.value("isClockIn"), QJsonValue(false));
        const PayPeriod period = currentPayPeriod(QDate::currentDate());
        const HttpReply sheet =
            contract_->timesheet(worker.value("userId").toString(), toDateTimeText(period.start),
                                 toDateTimeText(period.end));
        QCOMPARE(sheet.array().size(), 1);
        const QJsonObject punch = sheet.array().first().toObject();
        QCOMPARE(punch.value("punchType").toString(), QStringLiteral("in"));
        // An open punch has no end time, so the key itself must be absent.
        QVERIFY(!punch.contains("endDateTime"));
        QCOMPARE(punch.value("siteLocation").toString(), QStringLiteral("VIVIDERE"));
        const QString selfie = punch.value("SelfieInUrl").toString();
        QVERIFY2(selfie.contains('/' + storage_->containerName + '/' + phone_ + "_clock-in_"),
                 qPrintable(selfie));
        const StoredBlob stored = QCoro::waitFor(signedBlobGet(&http_, *storage_, QUrl(selfie)));
        QCOMPARE(stored.status, 200);
        // Comparing bytes shows that the photo was stored exactly as the camera view emitted it.
        QCOMPARE(stored.body, *photo);
    }

    void theQuickClockInOpensTheClockOutFace() {
        RegisterScreen* screen = openRegistration();
        QVERIFY(screen);
        type(screen, QStringLiteral("quickPhoneNumberInput"), phone_);
        QVERIFY(tap(screen, QStringLiteral("continueButton")));
        ClockInOutScreen* clock = nullptr;
        QVERIFY2(waitFor([&] {
                     clock = qobject_cast<ClockInOutScreen*>(navigator().top());
                     return clock && !clock->isLoadingUser();
                 }),
                 qPrintable(kiosk_->context().notices().text()));
        // The registration screen stays on the stack below, hence three routes.
        QCOMPARE(navigator().routeNames(),
                 QStringList({"/", "/registerScreen", "/clockInOutScreen"}));
        auto* clockOut = clock->findChild<QPushButton*>(QStringLiteral("clockOutButton"));
        QVERIFY(clockOut && clockOut->isVisibleTo(clock));
        auto* clockIn = clock->findChild<QPushButton*>(QStringLiteral("clockInButton"));
        // Either a hidden button or none at all is accepted.
        QVERIFY(!clockIn || !clockIn->isVisibleTo(clock));
        // The next test expects a stack that holds only the home screen.
        navigator().popUntilFirst();
        QCOMPARE(navigator().depth(), 1);
    }

    void aClockedOutWorkerIsToldToClockInFirst() {
        // This worker has signed up but never punched; the shared one is already clocked in and
        // would not get the error.
        const std::optional<SignedUpWorker> other = contract_->signUpFreshWorker();
        QVERIFY(other);
        navigator().pushNamed(QStringLiteral("/tempEmpClockOut"));
        auto* screen = qobject_cast<TempEmpClockOutScreen*>(navigator().top());
        QVERIFY(screen);
        QVERIFY(waitFor([screen] { return screen->isVisible(); }));
        type(screen, QStringLiteral("phoneNumberInput"), other->phoneDigits);
        QVERIFY(tap(screen, QStringLiteral("fetchDetailsButton")));
        QVERIFY(waitFor([screen] { return !screen->errorMessage().isEmpty(); }));
        QCOMPARE(screen->errorMessage(),
                 QStringLiteral("You have not clocked in yet. Please clock-in first."));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("errorText"))->text(),
                 screen->errorMessage());
        QCOMPARE(navigator().routeNames(), QStringList({"/", "/tempEmpClockOut"}));
        navigator().popUntilFirst();

        // Kept in the last test so that the search also covers what the earlier ones logged.
        for (const QString& secret :
             {phone_, other->phoneDigits, backend_->token, storage_->accountKey}) {
            QVERIFY(log_.linesContaining(secret).isEmpty());
        }
    }
};

QTEST_MAIN(TempWorkerEndToEndTest)
#include "temp_worker_end_to_end_test.moc"
