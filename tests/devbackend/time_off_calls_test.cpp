/*
 * Runs the kiosk's own time-off and supervisor calls against the development backend and checks
 * the models they return. initTestCase builds one HTTP client from the fixture's address and
 * token, and the tests wait for each coroutine in turn. One test takes a new worker's request
 * through booking, editing and withdrawal, reading the list again after each step. The other reads
 * a seeded history page by page and leaves it unchanged.
 */
#include <QtTest>

#include "contract_client.h"
#include "fake_clock.h"
#include "sample_time_off.h"
#include "seed_people.h"
#include "services/supervisor_service.h"
#include "services/time_off_service.h"

// The kiosk's time-off and supervisor calls against the development backend: what they send is
// what the backend keeps, and what it answers is read back whole.
class TimeOffCallsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        const auto env = devBackendEnv();
        QVERIFY2(env, "the devbackend fixture has not written its addresses");
        env_ = *env;
        DeploymentSettings settings;
        settings.backendBaseUrl = env_.baseUrl;
        settings.backendAccessToken = env_.token;
        settings.requestTimeoutSeconds = 10;
        client_ = std::make_unique<TimeOffHttpClient>(settings, clock_);
    }

    void requestIsBookedEditedAndWithdrawn() {
        // A second client only signs up the worker. Being new, the worker has no other requests,
        // so the list sizes below count just this one.
        ContractClient contract(env_);
        const auto worker = contract.signUpFreshWorker();
        QVERIFY(worker);
        const Outcome<QList<SupervisorModel>> supervisors =
            QCoro::waitFor(fetchSupervisors(*client_));
        // The message may be evaluated even when the check passes, so the condition keeps error()
        // from being called on a success.
        QVERIFY2(supervisors, qPrintable(supervisors ? QString() : supervisors.error()));
        QVERIFY(!supervisors->isEmpty());

        TimeOffRequestModel request = sampleTimeOffRequest();
        request.userId = worker->userId;
        request.createdBy = worker->userId;
        request.type = 3;
        request.reason = "Jury Duty";
        // Taken from the fetched list, so the request names a supervisor the backend knows.
        request.supervisorId = supervisors->first().value;
        request.supervisorName = supervisors->first().label;
        const Outcome<TimeOffRequestModel> booked =
            QCoro::waitFor(submitTimeOffRequest(*client_, request));
        QVERIFY2(booked, qPrintable(booked ? QString() : booked.error()));

        Outcome<PaginatedTimeOffResponse> page =
            QCoro::waitFor(fetchTimeOffRequests(*client_, 1, worker->userId));
        QVERIFY2(page, qPrintable(page ? QString() : page.error()));
        QCOMPARE(page->requests.size(), 1);
        TimeOffRequestModel stored = page->requests.first();
        // The id is optional in the model; the withdrawal below dereferences it, so it must be
        // present.
        QVERIFY(stored.id);
        QCOMPARE(stored.status, 1);
        QCOMPARE(stored.reason, "Jury Duty");
        QCOMPARE(stored.supervisorName, supervisors->first().label);
        QCOMPARE(stored.startDate, request.startDate);
        QCOMPARE(stored.totalDaysCalculated(), 3);

        stored.endDate = IsoDateTime(QDate(2025, 3, 13), QTime(17, 0), false);
        // Clearing both fields tests that an edit can remove a supervisor. The value read back
        // must be empty, not the one booked earlier.
        stored.supervisorId = std::nullopt;
        stored.supervisorName = std::nullopt;
        // The same call that booked the request now sends the edit, this time with a record that
        // carries the backend's id.
        const Outcome<TimeOffRequestModel> edited =
            QCoro::waitFor(submitTimeOffRequest(*client_, stored));
        QVERIFY2(edited, qPrintable(edited ? QString() : edited.error()));
        page = QCoro::waitFor(fetchTimeOffRequests(*client_, 1, worker->userId));
        QVERIFY2(page, qPrintable(page ? QString() : page.error()));
        QCOMPARE(page->requests.first().endDate, stored.endDate);
        QCOMPARE(page->requests.first().supervisorId, std::nullopt);
        QVERIFY(page->requests.first().lastModifiedDate);

        const StepOutcome withdrawn = QCoro::waitFor(deleteTimeOffRequest(*client_, *stored.id));
        QVERIFY2(withdrawn, qPrintable(withdrawn ? QString() : withdrawn.error()));
        page = QCoro::waitFor(fetchTimeOffRequests(*client_, 1, worker->userId));
        QVERIFY2(page, qPrintable(page ? QString() : page.error()));
        // Withdrawing doesn't remove the record: the list still holds one request, now with status
        // 6.
        QCOMPARE(page->requests.size(), 1);
        QCOMPARE(page->requests.first().status, 6);
    }

    // The 25 requests fill pages of ten, giving 10, 10 and 5, so only the third page has no next
    // one.
    void longHistoryIsPagedWithItsTotal_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasNext");
        QTest::newRow("first") << 1 << 10 << true;
        QTest::newRow("second") << 2 << 10 << true;
        QTest::newRow("last") << 3 << 5 << false;
    }

    void longHistoryIsPagedWithItsTotal() {
        QFETCH(int, page);
        QFETCH(int, count);
        QFETCH(bool, hasNext);
        const Outcome<PaginatedTimeOffResponse> read =
            QCoro::waitFor(fetchTimeOffRequests(*client_, page, SeedPeople::priyaUserId));
        QVERIFY2(read, qPrintable(read ? QString() : read.error()));
        const PaginatedTimeOffResponse& response = *read;
        QCOMPARE(response.requests.size(), count);
        QCOMPARE(response.totalItems, 25);
        QCOMPARE(response.totalPages, 3);
        QCOMPARE(response.hasNextPage, hasNext);
        // Derived from the row's page number: false for page 1, true for pages 2 and 3.
        QCOMPARE(response.hasPreviousPage, page > 1);
    }

  private:
    DevBackendEnv env_;
    // Declared before the client that is built with it, so it is destroyed after the client.
    FakeClock clock_;
    std::unique_ptr<TimeOffHttpClient> client_;
};

// No widgets are needed, but the core application still supplies the event loop that the coroutine
// waits run on.
QTEST_GUILESS_MAIN(TimeOffCallsTest)
#include "time_off_calls_test.moc"
