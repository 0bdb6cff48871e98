/*
 * Each call answers from the public fields as they stand when the coroutine reads them, so a test
 * can change them between calls, and only currentPosition() ever suspends.
 */
#include "fake_location_source.h"

#include <QCoroTimer>

QCoro::Task<bool> FakeLocationSource::isServiceEnabled() {
    co_return serviceEnabled;
}

QCoro::Task<LocationSource::Permission> FakeLocationSource::checkPermission() {
    co_return permission;
}

QCoro::Task<LocationSource::Permission> FakeLocationSource::requestPermission() {
    ++permissionRequests;
    permission = requestAnswer;
    co_return permission;
}

QCoro::Task<Outcome<std::optional<QGeoCoordinate>>> FakeLocationSource::currentPosition() {
    // Counted before the wait and the failure check, so a slow or failing fix counts too.
    ++fixRequests;
    if (fixDelay.count() > 0) {
        co_await QCoro::sleepFor(fixDelay);
    }
    if (failFix) {
        co_return Failure{QStringLiteral("The fake position source failed")};
    }
    // A copy: GCC 12 moves a member named in co_return out of the object.
    const std::optional<QGeoCoordinate> answer = position;
    co_return answer;
}
