/*
 * Runs a kiosk against a local test server and drives its clock screen through taps on its
 * widgets. The constructor registers the replies before it builds the kiosk on the server's
 * address, and open() then stores the employee record and pushes the route. The other helpers look
 * up the current top screen at each call and use it without a null test, so open() must have
 * succeeded first.
 */
#include "clock_screen_scene.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

#include "view_driving.h"
#include "widgets/custom_pill_widget.h"
#include "widgets/face_capture_widget.h"

ClockScreenScene::ClockScreenScene(const QJsonObject& record, const QJsonArray& rows,
                                   Durations durations)
    : record_(record) {
    server_.replyJson(QStringLiteral("/TimeSheet/GetAllTimeSheets"), 200, rows);
    server_.replyJson(QStringLiteral("/Auth/CardAccess"), 200, QJsonObject{{"success", true}});
    // The "Book Time-Off" tab lists no requests until a test says otherwise.
    server_.replyJson(QStringLiteral("/BookTimeOff/GetAllBookTimeOff"), 200, QJsonArray{});
    server_.replyUnder(blobPath, 201);
    kiosk_ = std::make_unique<TestKiosk>(server_.baseUrl(), durations, TestKiosk::RouteOverrides{},
                                         TestKiosk::blobStorageAt(server_.baseUrl()));
}

QJsonObject ClockScreenScene::record(bool isClockIn, const QString& shiftType,
                                     const QString& payMethod) {
    QJsonObject result{{"success", true},
                       {"cardId", "41702155"},
                       {"userId", "u-1"},
                       {"isClockIn", isClockIn},
                       {"employeeName", "Maria Lopez"},
                       {"jobDescription", "Forklift Operator"},
                       {"shiftType", shiftType},
                       {"payMethod", payMethod}};
    if (!isClockIn) {
        result.insert("startDateTime", "03/04/2025 12:04:00");
    }
    return result;
}

bool ClockScreenScene::open() {
    // The record goes into the store before the route is pushed, so it is there when the screen
    // loads its user.
    kiosk_->store().values.insert(QStringLiteral("userInfo"),
                                  QString::fromUtf8(QJsonDocument(record_).toJson()));
    if (!kiosk_->show()) {
        return false;
    }
    kiosk_->navigator().pushNamed(QStringLiteral("/clockInOutScreen"));
    // The null test comes first because screen() is null while the top is no ClockInOutScreen.
    // After 5 seconds without a loaded user the result is false.
    return QTest::qWaitFor([this] { return screen() && !screen()->isLoadingUser(); }, 5000);
}

ClockInOutScreen* ClockScreenScene::screen() const {
    return qobject_cast<ClockInOutScreen*>(kiosk_->navigator().top());
}

bool ClockScreenScene::takePhoto() {
    auto* camera = screen()->findChild<FaceCaptureWidget*>();
    // Capture is pressed only once the preview runs. A missing camera widget or a timeout gives
    // false before any press.
    if (!camera || !QTest::qWaitFor([camera] {
            return camera->captureState() == FaceCaptureWidget::CaptureState::Previewing;
        })) {
        return false;
    }
    press(QStringLiteral("captureButton"));
    return QTest::qWaitFor(
        [camera] { return camera->captureState() == FaceCaptureWidget::CaptureState::Captured; });
}

void ClockScreenScene::press(const QString& objectName) {
    // Several buttons may share a name, so the first one visible within the screen is tapped. If
    // none is, nothing happens and the caller isn't told.
    const QList<QPushButton*> buttons = screen()->findChildren<QPushButton*>(objectName);
    for (QPushButton* button : buttons) {
        if (button->isVisibleTo(screen())) {
            tapThroughWindow(button);
            return;
        }
    }
}

// Matches the whole text exactly, and returns false when no pill reads item.
bool ClockScreenScene::tapWorkDone(const QString& item) {
    auto* view = screen()->findChild<QWidget*>(QStringLiteral("workDoneSelection"));
    for (QAbstractButton* pill : view->findChildren<QAbstractButton*>()) {
        if (pill->text() == item) {
            return tapThroughWindow(pill);
        }
    }
    return false;
}

void ClockScreenScene::tap(const QString& objectName) {
    if (auto* pill = screen()->findChild<QWidget*>(objectName)) {
        tapThroughWindow(pill);
    }
}
