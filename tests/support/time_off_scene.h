#pragma once

#include <QJsonArray>
#include <QList>
#include <memory>

#include "context/time_off_views.h"
#include "models/supervisor_model.h"
#include "test_http_server.h"
#include "test_kiosk.h"

// A kiosk whose backend is a test server that answers the time-off calls: an empty list, every
// change with success, the supervisors below, and their pictures under /pictures/ (Ravi Menon's
// missing). Tests replace the replies they need.
class TimeOffScene {
  public:
    TimeOffScene();

    TestHttpServer& server() { return server_; }
    TestKiosk& kiosk() { return *kiosk_; }
    KioskContext& context() { return kiosk_->context(); }
    // What a time-off view is given on this kiosk.
    TimeOffViewServices views() { return timeOffViewServices(context()); }

    // Jane Doe, Zozer Azaze, Tom Smith with pictures; Ravi Menon whose picture is not there.
    static QList<SupervisorModel> supervisors();
    static QJsonArray supervisorsJson();

    static inline const QString listPath = QStringLiteral("/BookTimeOff/GetAllBookTimeOff");
    static inline const QString addPath = QStringLiteral("/BookTimeOff/AddBookTimeOff");
    static inline const QString updatePath = QStringLiteral("/BookTimeOff/UpdateBookTimeOff");
    static inline const QString statusPath = QStringLiteral("/BookTimeOff/UpdateBookTimeOffStatus");
    static inline const QString supervisorsPath = QStringLiteral("/BookTimeOff/GetSupervisors");

  private:
    TestHttpServer server_;
    std::unique_ptr<TestKiosk> kiosk_;
};
