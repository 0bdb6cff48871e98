#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "screens/clock_in_out_screen.h"
#include "test_http_server.h"
#include "test_kiosk.h"

// A kiosk showing the clock screen for a stored employee record, with the backend at a test
// server that answers the timesheet with the given rows and every punch with success.
class ClockScreenScene {
  public:
    // The selfie uploads go to the test server, answered 201 until a test says otherwise.
    explicit ClockScreenScene(const QJsonObject& record, const QJsonArray& rows = {},
                              Durations durations = {});

    // Stores the record, opens "/clockInOutScreen" and waits until its panels are shown.
    bool open();

    ClockInOutScreen* screen() const;
    TestHttpServer& server() { return server_; }
    TestKiosk& kiosk() { return *kiosk_; }

    // Presses Capture on the camera view and waits for the photo.
    bool takePhoto();
    // Clicks the named button of the screen.
    void press(const QString& objectName);
    // Taps the named pill (shift type or work-done item).
    void tap(const QString& objectName);
    // Taps the work-done pill that reads item.
    bool tapWorkDone(const QString& item);

    // The blob storage answers the uploads at the test server under this path.
    static inline const QString blobPath = QStringLiteral("/acct/shiftloom-selfies/");

    // A record of the check reply's shape: a clocked-out hourly employee unless changed.
    static QJsonObject record(bool isClockIn, const QString& shiftType = QStringLiteral("Hourly"),
                              const QString& payMethod = QStringLiteral("Hourly"));

  private:
    TestHttpServer server_;
    std::unique_ptr<TestKiosk> kiosk_;
    QJsonObject record_;
};
