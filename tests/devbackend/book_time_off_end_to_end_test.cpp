// Time off through the whole kiosk: the real context and time-off client, driven through the
// window, against the development backend. A worker checks in, opens the tab, books a request
// with a supervisor, edits it and withdraws it; the backend holds each change.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "contract_client.h"
#include "fake_device_info.h"
#include "log_capture.h"
#include "screens/clock_in_out_screen.h"
#include "screens/home_page.h"
#include "view_driving.h"
#include "whole_kiosk.h"
#include "widgets/book_time_off/book_time_off_widget.h"
#include "widgets/book_time_off/confirm_delete_dialog.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/book_time_off/time_off_request_form.h"
#include "widgets/supervisor_searchable_dropdown.h"

namespace {}  // namespace

// Runs as one long scenario, because each step needs the state left by the one before: the edit
// needs the booked request, and the withdrawal needs the edited one.
class BookTimeOffEndToEndTest : public QObject {
    Q_OBJECT

    std::optional<DevBackendEnv> backend_;
    // Needed only to build the kiosk; no step below looks into the storage.
    std::optional<AzuriteEnv> storage_;
    std::optional<ContractClient> contract_;
    std::optional<SignedUpWorker> worker_;
    // Built in initTestCase, once both environments and the worker are known.
    std::unique_ptr<WholeKiosk> kiosk_;
    LogCapture log_;

    // The worker's requests as the backend holds them.
    QJsonArray backendRequests() {
        // A failed request reads as an empty list, so the callers compare the size before they
        // take the first element.
        const HttpReply reply = contract_->timeOffPage(worker_->userId, 1);
        return reply.status == 200 ? reply.array() : QJsonArray{};
    }

    // Polls while the event loop runs and returns as soon as the text matches exactly. The three
    // notices awaited below all differ, so one left over from an earlier step cannot satisfy a
    // later wait.
    bool noticeReads(const QString& text) {
        return QTest::qWaitFor([&] { return kiosk_->context().notices().text() == text; }, 15000);
    }

  private slots:
    void initTestCase() {
        backend_ = devBackendEnv();
        storage_ = azuriteEnv();
        QVERIFY2(backend_, "the devbackend fixture has not written its addresses");
        QVERIFY2(storage_, "the azurite fixture has not written its addresses");
        contract_.emplace(*backend_);
        // A new worker has no requests yet, so the scenario can expect exact counts however often
        // it has run against the same backend.
        worker_ = contract_->signUpFreshWorker();
        QVERIFY2(worker_, "the backend refused to sign up a temporary worker");
        // KIOSK_SOURCE_DIR must expand to a string literal, because the compiler joins it with the
        // path that follows.
        kiosk_ = std::make_unique<WholeKiosk>(
            *backend_, *storage_, std::make_unique<FakeDeviceInfo>(),
            QStringLiteral(KIOSK_SOURCE_DIR "/tools/devbackend/data/yard.nmea"));
        QVERIFY(kiosk_->show());
    }

    // Members are destroyed in reverse order, which would take the log capture before the kiosk.
    // Resetting here lets the kiosk go first.
    void cleanupTestCase() { kiosk_.reset(); }

    void aRequestIsBookedEditedAndWithdrawn() {
        auto* input = kiosk_->window().findChild<HomePage*>()->findChild<QLineEdit*>("cardInput");
        QVERIFY(input);
        // The phone number takes the place of a card. No Enter key follows, so typing the digits
        // is enough to start the check-in.
        QTest::keyClicks(input, worker_->phoneDigits);
        ClockInOutScreen* screen = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The top screen is read again on each poll. The cast gives null while another
                // screen is on top, and the loading check keeps the test from going on before the
                // worker's data is there.
                screen = qobject_cast<ClockInOutScreen*>(kiosk_->context().navigator().top());
                return screen && !screen->isLoadingUser();
            },
            15000));
        auto* tabs = screen->findChild<QTabWidget*>("clockTabs");
        // The tab is found as the last one, whatever the number of tabs before it, and its title
        // confirms the choice.
        QCOMPARE(tabs->tabText(tabs->count() - 1), "Book Time-Off");
        tabs->setCurrentIndex(tabs->count() - 1);
        auto* panel = screen->findChild<BookTimeOffWidget*>();
        QVERIFY(panel);
        // Without this wait the list could be empty merely because nothing had arrived yet.
        QVERIFY(QTest::qWaitFor([&] { return !panel->isLoading(); }, 15000));
        QVERIFY(panel->requests().isEmpty());

        // Book, with the first supervisor of the backend's list.
        QVERIFY(click(panel, "requestTimeOffButton"));
        TimeOffRequestForm* form = nullptr;
        // The assignment inside the condition keeps the form that was found for the steps below.
        // With no time given, qWaitFor gives up after 5 seconds.
        QVERIFY(QTest::qWaitFor([&] { return (form = shown<TimeOffRequestForm>(panel)); }));
        QVERIFY(QTest::qWaitFor([&] { return !form->isLoadingSupervisors(); }, 15000));
        auto* picker = form->findChild<SupervisorSearchableDropdown*>();
        QVERIFY(!picker->filteredSupervisors().isEmpty());
        // Taken as a copy, so it can still be compared after the dropdown has changed or the form
        // has closed.
        const SupervisorModel supervisor = picker->filteredSupervisors().first();
        picker->setExpanded(true);
        QAbstractButton* row = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (row = shown<QAbstractButton>(picker, "supervisorRow")); }));
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(form->selectedSupervisor(), supervisor);
        // Dates count from today, so the request lies in the future on whichever day the test
        // runs. The first booking covers days 7 to 9 from now.
        const QDate start = QDate::currentDate().addDays(7);
        QVERIFY(pickDate(form, "startDateField", start));
        QVERIFY(pickDate(form, "endDateField", start.addDays(2)));
        form->findChild<QPlainTextEdit*>("comment")->setPlainText("Family trip up north");
        QVERIFY(click(form, "submitForm"));
        QVERIFY(noticeReads("Time-off request submitted successfully!"));
        QCOMPARE(panel->requests().size(), 1);
        QCOMPARE(panel->requests().first().status, 1);
        QCOMPARE(panel->requests().first().supervisorName, supervisor.label);

        // Asks the backend through a separate client, so the result does not rest on what the
        // panel displays.
        QJsonArray held = backendRequests();
        QCOMPARE(held.size(), 1);
        QJsonObject stored = held.first().toObject();
        QCOMPARE(stored.value("status").toInt(), 1);
        QCOMPARE(stored.value("supervisorId").toString(), supervisor.value);
        QCOMPARE(stored.value("comment").toString(), "Family trip up north");
        // The form picks only a date, and the request is held with 09:00:00 as its start time, for
        // example 2025-03-10T09:00:00. Matching the beginning leaves open what follows the
        // seconds.
        QVERIFY(stored.value("startDate")
                    .toString()
                    .startsWith(start.toString(Qt::ISODate) + "T09:00:00"));

        // Edit: a longer stay and another comment.
        QVERIFY(click(panel, "editRequest"));
        // Points the variable at the form opened for editing; the one used for booking must not be
        // touched after this.
        QVERIFY(QTest::qWaitFor([&] { return (form = shown<TimeOffRequestForm>(panel)); }));
        // The supervisor was not picked again, so the form must have taken it from the request.
        QCOMPARE(form->selectedSupervisor()->value, supervisor.value);
        QVERIFY(pickDate(form, "endDateField", start.addDays(4)));
        form->findChild<QPlainTextEdit*>("comment")->setPlainText("Family trip, two more days");
        QVERIFY(click(form, "submitForm"));
        QVERIFY(noticeReads("Time-off request updated successfully!"));
        held = backendRequests();
        QCOMPARE(held.size(), 1);
        stored = held.first().toObject();
        QCOMPARE(stored.value("comment").toString(), "Family trip, two more days");
        QVERIFY(
            stored.value("endDate").toString().startsWith(start.addDays(4).toString(Qt::ISODate)));
        // Both end days count: from the start to 4 days later makes 5 days.
        QCOMPARE(panel->requests().first().totalDaysCalculated(), 5);

        // Withdraw.
        QVERIFY(click(panel, "deleteRequest"));
        ConfirmDeleteDialog* confirm = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (confirm = shown<ConfirmDeleteDialog>(panel)); }));
        QVERIFY(click(confirm, "confirmDeleteButton"));
        QVERIFY(noticeReads("Time-off request deleted successfully!"));
        // Withdrawn requests stay listed as "Deleted", with nothing left to change.
        held = backendRequests();
        // The count stays at 1 because withdrawing changes the status and keeps the entry.
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().toObject().value("status").toInt(), 6);
        QCOMPARE(panel->requests().first().status, 6);
        QVERIFY(!shown<QAbstractButton>(panel, "deleteRequest"));
        QVERIFY(!shown<QAbstractButton>(panel, "editRequest"));
        // Checked last, so it covers what was logged during the whole scenario.
        QVERIFY(log_.linesContaining(backend_->token).isEmpty());
    }
};

// Widgets need a full QApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(BookTimeOffEndToEndTest)
#include "book_time_off_end_to_end_test.moc"
