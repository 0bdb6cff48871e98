#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

// One PUT of a body held in memory.
struct PutRequest {
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutSeconds = 30;  // for the whole exchange, from the moment it is sent
    qint64 maxAnswerBytes = 0;
};

// What came back: a status and a body, or why there is none.
struct PutAnswer {
    std::optional<int> status;
    QByteArray body;
    QString failure;
};

// Sends PUT requests through libcurl on a thread of its own. Qt's HTTP stack never turns off
// Nagle's algorithm, so the last piece of an upload waits for the server's delayed
// acknowledgement (40 ms on Linux, up to 200 ms on Windows); libcurl sends with TCP_NODELAY.
// libcurl is loaded on that thread when first asked for (prepare or the first upload): its
// dependencies (TLS, Kerberos, LDAP) would otherwise all be mapped and relocated at every start
// of the kiosk.
//
// Same rules as every other request of the kiosk: TLS peer and host always verified, no
// redirect followed (a 3xx is an answer), one deadline for the whole exchange, the answer's
// size bounded. Destroying the facility cancels a running upload, which then ends as a failure.
class CurlPut {
  public:
    CurlPut();
    ~CurlPut();

    CurlPut(const CurlPut&) = delete;
    CurlPut& operator=(const CurlPut&) = delete;

    // Uses only its argument once started, so it is safe to resume after the facility has gone.
    QCoro::Task<PutAnswer> put(PutRequest request);

    // Loads libcurl on the upload thread now, sending nothing, so that the next upload does not
    // wait for the library's loading. Returns at once.
    void prepare();

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
    QThreadPool worker_;
};
