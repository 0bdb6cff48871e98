#pragma once

#include <QCoroTask>
#include <QObject>
#include <optional>

#include "utils/outcome.h"

class LocationSource;

// The one position fix of one clock screen, shared by all that ask for the site on its behalf
// (the early lookup, the work-done offer, the punch). The first ask starts the fix; later asks
// wait for it or get its answer at once. A fix that failed is made again at the next ask, so a
// passing fault of the service does not bar the punch for good.
//
class SiteFix : public QObject {
    Q_OBJECT

  public:
    explicit SiteFix(LocationSource* location, QObject* parent = nullptr);
    // Gives up the fix: whoever still waits gets a Failure, at once.
    ~SiteFix() override;

    // The yard name or "Unknown" (getCurrentLocation), or the failure of the location service.
    // A waiter resumes with a copy and must not touch this object afterwards: it may be gone.
    QCoro::Task<Outcome<QString>> site();

  signals:
    void settled(const Outcome<QString>& site);

  private:
    QCoro::Task<> lookUp();

    LocationSource* location_;
    std::optional<Outcome<QString>> site_;
    bool looking_ = false;
};
