/*
 * Drives the temporary worker screens through a real window against a scripted server. The
 * constructor scripts the server and starts the kiosk; open() must succeed before the methods that
 * look up widgets, since they search the screen now on top. Input goes in as taps and keys, and
 * results are read back from the widgets or from the server's recorded requests.
 */
#include "temp_worker_scene.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "view_driving.h"
#include "widgets/common/form_field_widget.h"
#include "widgets/face_capture_widget.h"

TempWorkerScene::TempWorkerScene(Durations durations) {
    // The answers are in place before the kiosk exists, so even its first request finds them.
    // cardCheckPath is not scripted here; a test that needs it does so itself.
    server_.replyJson(agenciesPath, 200, agencies());
    server_.replyJson(signUpPath, 200, QJsonObject{{"success", true}});
    server_.replyJson(punchPath, 200, QJsonObject{{"success", true}});
    server_.replyUnder(blobPath, 201);
    kiosk_ = std::make_unique<TestKiosk>(server_.baseUrl(), durations, TestKiosk::RouteOverrides{},
                                         TestKiosk::blobStorageAt(server_.baseUrl()));
}

QJsonArray TempWorkerScene::agencies() {
    return QJsonArray{QJsonObject{{"companyCode", "AG-7"}, {"companyName", "Harbour Staffing"}},
                      QJsonObject{{"companyCode", 1024}, {"companyName", "Prairie Labour"}}};
}

// For a _data() function, as QTest accepts columns and rows only there. Each row expects its
// message in one place: under the field for the empty and the 7 digit number, in a notice for 9
// digits.
void TempWorkerScene::addShortPhoneRows() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("fieldMessage");
    QTest::addColumn<QString>("notice");
    QTest::newRow("empty") << ""
                           << "Please enter your phone number"
                           << "";
    QTest::newRow("7 digits") << "5551234"
                              << "Please enter a valid phone number"
                              << "";
    QTest::newRow("9 digits") << "555123456"
                              << ""
                              << "Please enter a valid phone number";
}

bool TempWorkerScene::open(const QString& route) {
    if (!kiosk_->show()) {
        return false;
    }
    kiosk_->navigator().pushNamed(route);
    // The route name alone is not enough, because the screen may not be visible yet when the
    // navigator already lists it.
    return QTest::qWaitFor([this, route] {
        return kiosk_->navigator().routeNames().last() == route && screen()->isVisible();
    });
}

Screen* TempWorkerScene::screen() const {
    return kiosk_->navigator().top();
}

bool TempWorkerScene::type(const QString& inputName, const QString& text) {
    auto* input = screen()->findChild<QLineEdit*>(inputName);
    // At the right end, so that the cursor follows what the field holds already.
    if (!input || !tapThroughWindow(input, QPoint(input->width() - 4, input->height() / 2))) {
        return false;
    }
    // The result tells that the tap worked, not that the text arrived.
    typeIntoFocus(text);
    return true;
}

bool TempWorkerScene::press(const QString& objectName) {
    // Several widgets may share the name, so hidden ones are passed over and the first visible one
    // gets the tap.
    for (QWidget* widget : screen()->findChildren<QWidget*>(objectName)) {
        if (widget->isVisible()) {
            return tapThroughWindow(widget);
        }
    }
    return false;
}

bool TempWorkerScene::takePhoto() {
    auto* camera = screen()->findChild<FaceCaptureWidget*>();
    // The camera must be previewing before the button is looked up and pressed. Each wait can time
    // out, and then the method returns false.
    if (!camera || !QTest::qWaitFor([camera] {
            return camera->captureState() == FaceCaptureWidget::CaptureState::Previewing;
        })) {
        return false;
    }
    auto* capture = camera->findChild<QPushButton*>(QStringLiteral("captureButton"));
    // A view placed just now has its size only once its layout has run.
    if (!capture || !QTest::qWaitFor(
                        [capture] { return capture->isVisible() && !capture->rect().isEmpty(); })) {
        return false;
    }
    // Waiting for the Captured state lets the caller go on to the next step with the photo already
    // taken.
    return tapThroughWindow(capture) && QTest::qWaitFor([camera] {
               return camera->captureState() == FaceCaptureWidget::CaptureState::Captured;
           });
}

QString TempWorkerScene::fieldError(const QString& fieldName) const {
    auto* field = screen()->findChild<FormFieldWidget*>(fieldName);
    // A missing field gives a marker text instead of "", so a misspelt name cannot pass for a
    // field without an error.
    return field ? field->errorText() : QStringLiteral("<no field %1>").arg(fieldName);
}

bool TempWorkerScene::fillRegistration(const QString& phone) {
    // Stops at the first field that cannot be tapped, leaving the later ones untouched. Text is
    // added to what a field holds, so a second call would append to the first entries.
    return type(QStringLiteral("firstNameInput"), QStringLiteral("Ana")) &&
           type(QStringLiteral("lastNameInput"), QStringLiteral("Reyes")) &&
           type(QStringLiteral("phoneNumberInput"), phone);
}

int TempWorkerScene::uploads() const {
    int count = 0;
    for (const RecordedRequest& request : server_.requests()) {
        // Matches by path prefix and not by method or outcome, so each request below the container
        // counts, including a repeated or refused one.
        count += request.path.startsWith(blobPath) ? 1 : 0;
    }
    return count;
}
