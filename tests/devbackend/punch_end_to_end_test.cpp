// One punch of the whole kiosk: the real context, backend client, blob upload, simulated camera
// and NMEA replay, driven through the window, against the development backend and Azurite.
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "contract_client.h"
#include "fake_device_info.h"
#include "log_capture.h"
#include "screens/clock_in_out_screen.h"
#include "screens/home_page.h"
#include "signed_blob_get.h"
#include "utils/date_time_text.h"
#include "utils/pay_period.h"
#include "whole_kiosk.h"
#include "widgets/common/time_sheet_table.h"
#include "widgets/face_capture_widget.h"

namespace {

// Given to the fake device and expected back as the stored punch's device name.
const QString kTerminal = QStringLiteral("YARD-KIOSK-E2E");

// Several buttons may share a name, so one visible match is enough. Visibility is judged relative
// to the screen, whatever the state of the windows above it.
bool visibleButton(QWidget* screen, const QString& objectName) {
    const QList<QPushButton*> buttons = screen->findChildren<QPushButton*>(objectName);
    return std::any_of(buttons.begin(), buttons.end(),
                       [screen](QPushButton* button) { return button->isVisibleTo(screen); });
}

// Clicks the visible button of that name; false when there is none.
bool press(QWidget* screen, const QString& objectName) {
    for (QPushButton* button : screen->findChildren<QPushButton*>(objectName)) {
        if (button->isVisibleTo(screen)) {
            // Returns straight after the click, so the loop does not touch the remaining buttons
            // once the click may have changed the screen.
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Events are processed while waiting, so the camera can go on working; false after 10 seconds.
bool reaches(const FaceCaptureWidget* camera, FaceCaptureWidget::CaptureState state) {
    return QTest::qWaitFor([camera, state] { return camera->captureState() == state; }, 10000);
}

}  // namespace

// One worker and one kiosk are set up once and used for the whole scenario. The kiosk is driven
// through its widgets, while contract_ and http_ read the backend and the blob storage directly,
// so what was stored is checked apart from what the kiosk shows.
class PunchEndToEndTest : public QObject {
    Q_OBJECT

  private:
    Navigator& navigator() { return kiosk_->navigator(); }

    // Searches the whole window by type, so it does not depend on which screen the navigator has
    // on top. Null when the window holds no home page.
    HomePage* bottomHome() const { return kiosk_->window().findChild<HomePage*>(); }

    // Types the worker's digits into the home screen's hidden input, as the card reader does,
    // and waits for the clock screen to show the employee.
    ClockInOutScreen* checkCard() {
        // The home page must exist here; the test verifies that before its first card check.
        auto* input = bottomHome()->findChild<QLineEdit*>(QStringLiteral("cardInput"));
        if (!input) {
            return nullptr;
        }
        // No Enter follows: the digits alone have to open the clock screen.
        QTest::keyClicks(input, worker_->phoneDigits);
        ClockInOutScreen* screen = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                // Looked up again on each poll, since the cast gives null for as long as another
                // screen is on top.
                screen = qobject_cast<ClockInOutScreen*>(navigator().top());
                return screen && !screen->isLoadingUser();
            },
            15000);
        // After a timeout the pointer may still name a screen that is loading its user, so the
        // wait's result decides, not the pointer.
        return shown ? screen : nullptr;
    }

    // The photo's bytes, as the camera view handed them to the screen.
    std::optional<QByteArray> takePhoto(ClockInOutScreen* screen) {
        auto* camera = screen->findChild<FaceCaptureWidget*>();
        // The button is pressed only once the preview runs.
        if (!camera || !reaches(camera, FaceCaptureWidget::CaptureState::Previewing)) {
            return std::nullopt;
        }
        // The spy must be connected before the press, or a photo emitted during the click would be
        // missed.
        QSignalSpy photos(camera, &FaceCaptureWidget::captured);
        // Exactly one signal is required, so a press that delivers two photos fails as well.
        if (!press(camera, QStringLiteral("captureButton")) ||
            !reaches(camera, FaceCaptureWidget::CaptureState::Captured) || photos.size() != 1) {
            return std::nullopt;
        }
        return photos.first().first().toByteArray();
    }

    // The worker's rows of the current period, as the backend holds them.
    QJsonArray backendRows() {
        const PayPeriod period = currentPayPeriod(QDate::currentDate());
        const HttpReply reply = contract_->timesheet(worker_->userId, toDateTimeText(period.start),
                                                     toDateTimeText(period.end));
        // A failed request looks like an empty timesheet; the caller's check for one row then
        // fails.
        return reply.status == 200 ? reply.array() : QJsonArray{};
    }

    std::optional<DevBackendEnv> backend_;
    std::optional<AzuriteEnv> storage_;
    std::optional<ContractClient> contract_;
    std::optional<SignedUpWorker> worker_;
    // Empty until initTestCase has succeeded, as are the optionals above; the helpers dereference
    // them unchecked.
    std::unique_ptr<WholeKiosk> kiosk_;
    QNetworkAccessManager http_;
    LogCapture log_;

  private slots:
    void initTestCase() {
        backend_ = devBackendEnv();
        storage_ = azuriteEnv();
        QVERIFY2(backend_, "the devbackend fixture has not written its addresses");
        QVERIFY2(storage_, "the azurite fixture has not written its addresses");
        // Needs the backend's addresses, and the sign-up below needs this client, so the order of
        // these steps is fixed.
        contract_.emplace(*backend_);
        // A worker of this test alone: other tests punch the same backend at the same time.
        worker_ = contract_->signUpFreshWorker();
        QVERIFY2(worker_, "the backend refused to sign up a temporary worker");

        auto device = std::make_unique<FakeDeviceInfo>();
        // The name has to be set before the device is moved into the kiosk.
        device->name = kTerminal;
        kiosk_ = std::make_unique<WholeKiosk>(
            *backend_, *storage_, std::move(device),
            QStringLiteral(KIOSK_SOURCE_DIR "/tools/devbackend/data/yard.nmea"));
        QVERIFY(kiosk_->show());
    }

    // Ends the kiosk while http_ and log_ still exist. They are declared after kiosk_, so the test
    // object's own destruction would remove them first.
    void cleanupTestCase() { kiosk_.reset(); }

    void aClockInIsStoredWithItsSelfieAndTheNextCheckOpensTheClockOut() {
        HomePage* home = bottomHome();
        QVERIFY(home);

        ClockInOutScreen* screen = checkCard();
        QVERIFY2(screen, "the clock screen did not open for the worker's card");
        // The first and last name that signUpFreshWorker registers, joined by a space.
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("employeeName"))->text(),
                 QStringLiteral("Test Worker"));
        QVERIFY(visibleButton(screen, QStringLiteral("clockInButton")));

        const std::optional<QByteArray> photo = takePhoto(screen);
        QVERIFY2(photo, "the simulated camera gave no photo");
        // FF D8 are the two bytes every JPEG file starts with.
        QVERIFY(photo->startsWith("\xFF\xD8"));
        // A signed-up worker has no shift type of its own.
        if (screen->punchType().isEmpty()) {
            auto* pill = screen->findChild<QWidget*>(QStringLiteral("shiftPill:Hourly"));
            QVERIFY(pill);
            QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        }
        QCOMPARE(screen->punchType(), QStringLiteral("Hourly"));

        QVERIFY(press(screen, QStringLiteral("clockInButton")));
        // Both conditions are needed: the home page is on top and no other screen is left beneath
        // or above it. The second card check relies on this.
        QVERIFY(QTest::qWaitFor(
            [&] { return navigator().depth() == 1 && navigator().top() == home; }, 20000));
        QCOMPARE(kiosk_->context().notices().text(), QStringLiteral("Clocked In successfully!"));

        const QJsonArray rows = backendRows();
        // Exactly one row can be expected because the worker was signed up for this run and has
        // punched once.
        QCOMPARE(rows.size(), 1);
        const QJsonObject punch = rows.first().toObject();
        QCOMPARE(punch.value("punchType").toString(), QStringLiteral("in"));
        // A punch that is still open carries no end time at all, rather than an empty one.
        QVERIFY(!punch.contains("endDateTime"));
        QCOMPARE(punch.value("shiftType").toString(), QStringLiteral("Hourly"));
        QCOMPARE(punch.value("siteLocation").toString(), QStringLiteral("VIVIDERE"));
        QCOMPARE(punch.value("deviceName").toString(), kTerminal);
        const QString selfie = punch.value("SelfieInUrl").toString();
        // Only the start of the address is fixed: endpoint, container, then the worker's digits
        // and "_clock-in_". What follows is left open, and the address is printed on failure.
        QVERIFY2(
            selfie.startsWith(storage_->blobEndpoint.toString() + '/' + storage_->containerName +
                              '/' + worker_->phoneDigits + "_clock-in_"),
            qPrintable(selfie));
        QVERIFY(!punch.contains("SelfieOutUrl"));

        const StoredBlob stored = QCoro::waitFor(signedBlobGet(&http_, *storage_, QUrl(selfie)));
        QCOMPARE(stored.status, 200);
        // Compared byte for byte with what the camera widget emitted, so re-encoding or cutting
        // the photo on its way to storage would fail here.
        QCOMPARE(stored.body, *photo);
        QCOMPARE(stored.contentType, "image/jpeg");

        // The same card now meets an open punch, so the screen must offer the clock-out and hide
        // the clock-in.
        ClockInOutScreen* clockOut = checkCard();
        QVERIFY2(clockOut, "the clock screen did not open for the second check");
        QVERIFY(visibleButton(clockOut, QStringLiteral("clockOutButton")));
        QVERIFY(!visibleButton(clockOut, QStringLiteral("clockInButton")));
        auto* table = clockOut->findChild<TimeSheetTable*>();
        QVERIFY(table);
        QVERIFY(!table->isHidden());
        QCOMPARE(table->timeSheetData().size(), 1);
        const TimeSheetRow shown = table->timeSheetData().first();
        // The backend's row is read with the kiosk's own parser, so the table is compared with
        // stored data and not with values repeated here.
        QVERIFY(shown == readTimeSheetRow(punch));
        const TimeSheetCells cells = TimeSheetTable::cellsOf(shown);
        QCOMPARE(cells.punchType, QStringLiteral("in"));
        // The open punch has no end, which the table shows as a dash.
        QCOMPARE(cells.endTime, QStringLiteral("-"));
        QCOMPARE(cells.location, QStringLiteral("VIVIDERE"));

        // Leaves without punching, so the worker stays clocked in with a single row.
        QVERIFY(press(clockOut, QStringLiteral("cancelButton")));
        QVERIFY(QTest::qWaitFor([&] { return navigator().depth() == 1; }));

        // Checked last, so that the card checks, the punch and the upload have all had their
        // chance to log the phone digits, the token or the storage key.
        for (const QString& secret :
             {worker_->phoneDigits, backend_->token, storage_->accountKey}) {
            QVERIFY(log_.linesContaining(secret).isEmpty());
        }
    }
};

// The widgets need a full QApplication, which this macro creates before the test object.
QTEST_MAIN(PunchEndToEndTest)
#include "punch_end_to_end_test.moc"
