#pragma once

#include <QCoroTask>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The one way every client of the kiosk sets up a request and reads its answer, so the
// transport rules (time-out, no redirect, how a failure reads) hold for all of them.

// Everything a call learnt, read from its reply before the reply goes away.
struct HttpExchange {
    bool failed = false;  // no answer, or a status outside 200 to 299
    int status = 0;
    QString message;  // the reason phrase, or the failure description when failed
    QJsonValue body = QJsonValue(QJsonValue::Undefined);
};

// A request to url with the transfer time-out and no redirect followed: a 3xx is a failed
// call, so nothing goes to an address the settings do not name.
QNetworkRequest makeHttpRequest(const QUrl& url, int timeoutSeconds);

// The base address and the path with exactly one "/" between them.
QUrl endpointUrl(const QUrl& base, const QString& path);

// Waits for the reply, reads it and deletes it. Uses only its own arguments, so it is safe to
// resume after the client was destroyed. The log line names method and path, never a header
// or a body.
QCoro::Task<HttpExchange> awaitExchange(QNetworkReply* reply, QString method, QString path,
                                        int timeoutSeconds);

// Deleting a running reply never emits finished(), which would leave its call waiting forever;
// aborting it first ends the call as a failure while the reply still exists. Called by a
// client's destructor.
void abortRunningReplies(QNetworkAccessManager& manager);
