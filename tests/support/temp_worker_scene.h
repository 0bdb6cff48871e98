#pragma once

#include <QJsonArray>
#include <memory>

#include "test_http_server.h"
#include "test_kiosk.h"

// A kiosk for the temporary workers' screens, with the backend and the blob storage at a test
// server: two agencies (one with a numeric code), sign-ups, punches and uploads accepted.
class TempWorkerScene {
  public:
    explicit TempWorkerScene(Durations durations = {});

    // Shows the window, pushes the route and waits until its screen is on top.
    bool open(const QString& route);

    Screen* screen() const;
    TestHttpServer& server() { return server_; }
    TestKiosk& kiosk() { return *kiosk_; }

    // Taps the named line edit of the screen and types into what then holds the focus, as a
    // finger and a keyboard do; false when there is no such input.
    bool type(const QString& inputName, const QString& text);
    // Taps the named button, pill or link line of the screen through the window; false when
    // none is shown.
    bool press(const QString& objectName);
    // Presses Capture on the camera view and waits for the photo.
    bool takePhoto();
    // The message under the named form field ("" when none is shown).
    QString fieldError(const QString& fieldName) const;
    // Fills every field of the registration form (the first agency is chosen already).
    bool fillRegistration(const QString& phone = QStringLiteral("5551234567"));
    // The number of uploads the blob storage received.
    int uploads() const;

    static inline const QString signUpPath = QStringLiteral("/Identity/TempWorkerSecureSignUp");
    static inline const QString agenciesPath =
        QStringLiteral("/CRMCompany/GetAllCompanyTypesSelect/TempWorkerProvider");
    static inline const QString punchPath = QStringLiteral("/Auth/CardAccess");
    static inline const QString cardCheckPath = QStringLiteral("/Auth/CardCheck");
    static inline const QString blobPath = QStringLiteral("/acct/shiftloom-selfies/");

    static QJsonArray agencies();
    // The _data() rows of a phone form's checks before any call, shared by both phone screens:
    // columns "phone", "fieldMessage" (under the field) and "notice".
    static void addShortPhoneRows();

  private:
    TestHttpServer server_;
    std::unique_ptr<TestKiosk> kiosk_;
};
