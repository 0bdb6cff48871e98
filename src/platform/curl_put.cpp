/*
 * Runs blocking libcurl transfers one at a time on a single-thread pool and hands the results back
 * to coroutines. Shared owns the loaded library, its function table, the one handle and the
 * closing flag, and each queued job holds a reference to it. A job first goes through load(),
 * which does its work once and remembers the outcome, then send() sets up the handle, performs the
 * transfer and turns the result into a status with a body or into a failure text. During the
 * transfer libcurl calls back to fetch the body, collect the answer and ask whether to stop.
 */
#include "platform/curl_put.h"

#include <curl/curl.h>

#include <QCoroFuture>
#include <QLibrary>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// The libcurl functions the upload calls, resolved from the library once it is loaded.
struct CurlApi {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_reset) easyReset = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function) {
    // The cast gives the raw address the signature declared in curl.h. A missing symbol leaves a
    // null pointer and answers false, which ends the chain in load().
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// The body handed to libcurl piece by piece, and the answer collected up to its limit.
struct Transfer {
    // Borrowed from the request, which must stay alive until perform returns.
    const QByteArray* body = nullptr;
    qint64 sent = 0;
    QByteArray answer;
    qint64 maxAnswerBytes = 0;
    bool tooLarge = false;
    const std::atomic_bool* closing = nullptr;
};

// Copies the next piece of the body and moves the offset on. With a buffer of 65536, a body of
// 100000 bytes goes out as 65536 and then 34464; a further call would return 0, which libcurl
// takes as the end.
size_t readBody(char* out, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const qint64 left = transfer->body->size() - transfer->sent;
    const auto length = static_cast<size_t>(std::min<qint64>(left, qint64(size * count)));
    std::memcpy(out, transfer->body->constData() + transfer->sent, length);
    transfer->sent += qint64(length);
    return length;
}

size_t keepAnswer(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const qint64 length = qint64(size * count);
    // Checked before appending, so the collected answer never exceeds the limit. With a limit of
    // 10 and 8 bytes held, 2 more are kept, while 3 more stop the transfer.
    if (transfer->answer.size() + length > transfer->maxAnswerBytes) {
        transfer->tooLarge = true;
        return 0;  // libcurl stops the transfer with CURLE_WRITE_ERROR
    }
    transfer->answer.append(data, length);
    return size * count;
}

// A non-zero return makes libcurl give up with CURLE_ABORTED_BY_CALLBACK, which failureText()
// reports as the kiosk closing.
int stopWhenClosing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->closing->load() ? 1 : 0;
}

// Whole megabytes are shown as such: 5242880 gives "5 MB", while 1500000 gives "1500000 bytes".
QString tooLargeText(qint64 limit) {
    constexpr qint64 megabyte = 1024 * 1024;
    const QString size = limit % megabyte == 0 ? QStringLiteral("%1 MB").arg(limit / megabyte)
                                               : QStringLiteral("%1 bytes").arg(limit);
    return QStringLiteral("The server's answer was too large (over %1).").arg(size);
}

// The texts of the kiosk's other requests for the same failures.
QString failureText(CURLcode code, const Transfer& transfer, const PutRequest& request,
                    const char* detail) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("The server did not answer in time (limit %1 s).")
                .arg(request.timeoutSeconds);
        case CURLE_ABORTED_BY_CALLBACK:
            return QStringLiteral("The request was cancelled because the kiosk is closing.");
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return QStringLiteral("The server closed the connection without an answer.");
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // CURLE_FILESIZE_EXCEEDED is libcurl's own size check and can come before keepAnswer()
            // has set tooLarge. A write error without that flag has another cause and gets the
            // general text below.
            if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                return tooLargeText(request.maxAnswerBytes);
            }
            break;
        default:
            break;
    }
    return QStringLiteral("Could not reach the server: %1").arg(QString::fromUtf8(detail));
}

}  // namespace

// Touched only on the upload thread, but for closing.
struct CurlPut::Shared {
    // Atomic because the destructor of CurlPut sets it on its own thread while the upload thread
    // polls it.
    std::atomic_bool closing = false;
    // The 4 is the library's major version; on Linux it selects libcurl.so.4.
    QLibrary library{QStringLiteral("curl"), 4};
    CurlApi api;
    // Once set it stays, so later uploads fail at once with the same text instead of trying to
    // load again.
    std::optional<QString> loadError;
    // One handle for every upload: it keeps the connection (and its TLS session) open between
    // punches, as Qt's connection cache did.
    CURL* handle = nullptr;

    ~Shared() {
        // A handle exists only if every function was resolved, so easyCleanup is set whenever it
        // is needed here.
        if (handle) {
            api.easyCleanup(handle);
        }
    }

    // A non-null handle marks success and loadError marks failure; either one ends later calls
    // early. Must run on the upload thread, since nothing here is locked.
    bool load() {
        if (handle) {
            return true;
        }
        if (loadError) {
            return false;
        }
        const bool resolved = library.load() &&
                              resolve(library, "curl_global_init", api.globalInit) &&
                              resolve(library, "curl_easy_init", api.easyInit) &&
                              resolve(library, "curl_easy_reset", api.easyReset) &&
                              resolve(library, "curl_easy_setopt", api.setopt) &&
                              resolve(library, "curl_easy_perform", api.perform) &&
                              resolve(library, "curl_easy_getinfo", api.getinfo) &&
                              resolve(library, "curl_easy_cleanup", api.easyCleanup) &&
                              resolve(library, "curl_slist_append", api.slistAppend) &&
                              resolve(library, "curl_slist_free_all", api.slistFreeAll);
        if (!resolved) {
            loadError = QStringLiteral("libcurl cannot be loaded (%1)").arg(library.errorString());
            return false;
        }
        // Since libcurl 7.84 the global set-up is itself thread-safe.
        if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK || !(handle = api.easyInit())) {
            loadError = QStringLiteral("libcurl cannot be initialised");
            return false;
        }
        return true;
    }

    // Blocks the upload thread until the exchange has ended. The library's callbacks run inside
    // perform, on this same thread.
    PutAnswer send(const PutRequest& request) {
        if (!load()) {
            return PutAnswer{
                std::nullopt, {}, QStringLiteral("Could not reach the server: %1").arg(*loadError)};
        }
        // Drops the options of the previous upload but keeps the open connections and the TLS
        // session cache.
        api.easyReset(handle);
        Transfer transfer{&request.body, 0, {}, request.maxAnswerBytes, false, &closing};
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : request.headers) {
            // curl_slist_append copies the text, so the temporary may go at the end of the
            // statement. The first call gets a null list and starts a new one.
            headers = api.slistAppend(headers, (name + ": " + value).constData());
        }
        // libcurl's own defaults that no other request of the kiosk sends.
        headers = api.slistAppend(headers, "Accept:");
        // A name with nothing after its colon makes libcurl leave that header out. Otherwise it
        // could send "Expect: 100-continue" with a larger body and hold the body back while
        // waiting for the server's consent.
        headers = api.slistAppend(headers, "Expect:");
        const QByteArray url = request.url.toEncoded();
        // Starts empty, so the fallback text below is used when libcurl has written no message.
        char detail[CURL_ERROR_SIZE] = {};

        api.setopt(handle, CURLOPT_URL, url.constData());
        api.setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        api.setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        // No proxy from the environment either: the selfie goes only where the settings say.
        api.setopt(handle, CURLOPT_PROXY, "");
        api.setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        api.setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        api.setopt(handle, CURLOPT_TCP_NODELAY, 1L);
        // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with
        // several threads.
        api.setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // Covers everything from connecting to the last byte: 30 s becomes 30000 ms. libcurl reads
        // 0 as no limit.
        api.setopt(handle, CURLOPT_TIMEOUT_MS, long(request.timeoutSeconds) * 1000L);
        // Lets libcurl refuse an answer by its announced length, before the body is read. An
        // answer that announces none is bounded by keepAnswer().
        api.setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxAnswerBytes));
        api.setopt(handle, CURLOPT_HTTPHEADER, headers);
        // Makes the request a PUT whose body comes from readBody(). The size set next lets libcurl
        // announce a Content-Length.
        api.setopt(handle, CURLOPT_UPLOAD, 1L);
        api.setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.body.size()));
        api.setopt(handle, CURLOPT_READFUNCTION, &readBody);
        api.setopt(handle, CURLOPT_READDATA, &transfer);
        api.setopt(handle, CURLOPT_WRITEFUNCTION, &keepAnswer);
        api.setopt(handle, CURLOPT_WRITEDATA, &transfer);
        // libcurl calls stopWhenClosing() only while this option is 0.
        api.setopt(handle, CURLOPT_NOPROGRESS, 0L);
        api.setopt(handle, CURLOPT_XFERINFOFUNCTION, &stopWhenClosing);
        api.setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        api.setopt(handle, CURLOPT_ERRORBUFFER, detail);

        const CURLcode code = api.perform(handle);
        api.slistFreeAll(headers);
        // The handle keeps the address of these; none outlives this call.
        api.setopt(handle, CURLOPT_HTTPHEADER, nullptr);
        // Only detaches the buffer from the handle; its text is still read below.
        api.setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
        if (code != CURLE_OK) {
            return PutAnswer{
                std::nullopt,
                {},
                failureText(code, transfer, request, detail[0] ? detail : "no connection")};
        }
        // Must be a long, as libcurl writes through the pointer as one. A 302 or 404 also arrives
        // here as an answer, not as a failure.
        long status = 0;
        api.getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        return PutAnswer{int(status), std::move(transfer.answer), {}};
    }
};

CurlPut::CurlPut() : shared_(std::make_shared<Shared>()) {
    // A libcurl handle must not be used by two threads at once; the single thread ensures that
    // without a lock.
    worker_.setMaxThreadCount(1);
}

CurlPut::~CurlPut() {
    // libcurl asks at least once a second whether to go on.
    shared_->closing = true;
    // Waits for the running upload and those queued behind it. The flag has to be raised first, or
    // the wait could last for the full time limit of each.
    worker_.waitForDone();
}

void CurlPut::prepare() {
    // On the upload thread, as every other use of the library: load() is not guarded.
    worker_.start([shared = shared_] { shared->load(); });
}

// The job owns the request and a reference to Shared, so the body that libcurl reads outlives the
// transfer, and nothing after the co_await touches this object.
QCoro::Task<PutAnswer> CurlPut::put(PutRequest request) {
    // Made apart from the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QFuture<PutAnswer> sending = QtConcurrent::run(
        &worker_,
        [shared = shared_, request = std::move(request)] { return shared->send(request); });
    co_return co_await sending;
}
