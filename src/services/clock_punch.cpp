/*
 * Turns one punch into an ordered pair of calls, first the selfie upload and then the backend
 * post, whose body depends on how the upload ended.
 */
#include "services/clock_punch.h"

#include <QJsonObject>

#include "backend/services.h"
#include "models/punch_reply.h"
#include "platform/clock.h"
#include "services/azure_blob_service.h"
#include "utils/date_time_text.h"

QCoro::Task<PunchOutcome> punchClock(KioskBackend& backend, AzureBlobService& blobs,
                                     const Clock& clock, PunchRequest request) {
    // The date-time of the punch is the moment it was asked for, before the upload.
    QJsonObject body{
        {QStringLiteral("cardId"), request.cardId},
        {QStringLiteral("isClockIn"), request.isClockIn},
        {QStringLiteral("workDone"), request.workDone},
        {QStringLiteral("puchType"), request.punchType},
        {QStringLiteral("siteLocation"), request.siteLocation},
        {QStringLiteral("deviceName"), request.deviceName},
        {QStringLiteral("dateTime"), toDateTimeText(clock.now())},
    };
    const AzureBlobUploadResult upload =
        co_await blobs.uploadClockSelfie(request.cardId, request.selfie, request.isClockIn);
    // Success alone is not enough: the address is dereferenced below, so it must be present as
    // well.
    const bool selfieStored = upload.success && upload.blobUrl;
    if (selfieStored) {
        // Exactly one of the two keys is sent, matching the direction; without a stored selfie
        // both are left out rather than sent empty.
        body.insert(
            request.isClockIn ? QStringLiteral("SelfieInUrl") : QStringLiteral("SelfieOutUrl"),
            *upload.blobUrl);
    }
    const BackendResponse response = co_await backend.clockInOutApiCall(body);
    // Only the backend's reply decides whether the punch counted; selfieStored is reported beside
    // it.
    const PunchReply reply = readPunchReply(response);
    co_return PunchOutcome{reply.punched, selfieStored, reply.message};
}
