/*
 * Shows one page of an employee's time-off requests and lets them add, change or delete one. The
 * first show starts the loads; submitting and deleting both end by loading a page again, so the
 * table always shows what the backend returned. The work runs in coroutines that share isLoading_:
 * setLoading() sets it, redraw() turns it into what is visible, and the user's actions do nothing
 * while it is set. After each wait a coroutine tests its ViewGuard before it touches the panel
 * again.
 */
#include "widgets/book_time_off/book_time_off_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "models/employee_record.h"
#include "services/time_off_service.h"
#include "shell/screen.h"
#include "widgets/book_time_off/confirm_delete_dialog.h"
#include "widgets/book_time_off/time_off_request_form.h"
#include "widgets/book_time_off/time_off_requests_table.h"
#include "widgets/common/action_icons.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/dialog_result.h"
#include "widgets/common/focus_hold.h"
#include "widgets/common/icons.h"
#include "widgets/common/notices.h"
#include "widgets/common/theme.h"
#include "widgets/common/time_sheet_table.h"

namespace {

QPushButton* pagerButton(const QString& text, const char* name, const QPixmap& icon) {
    auto* button = new QPushButton(QIcon(icon), text);
    button->setObjectName(QLatin1String(name));
    button->setProperty("look", QStringLiteral("pager"));
    button->setFont(theme::fonts::secondaryAction());
    button->setMinimumSize(120, 44);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

BookTimeOffWidget::BookTimeOffWidget(TimeOffViewServices services, QString userId, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), userId_(std::move(userId)) {
    setObjectName(QStringLiteral("bookTimeOff"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    requestButton_ = new QPushButton(QIcon(icons::plus(20, theme::cardWhite)),
                                     QStringLiteral("Request Time-Off"));
    requestButton_->setObjectName(QStringLiteral("requestTimeOffButton"));
    requestButton_->setFont(theme::fonts::primaryAction());
    requestButton_->setMinimumHeight(44);
    requestButton_->setCursor(Qt::PointingHandCursor);
    // Called without a request, the form starts a new one; the table's edit signal passes the
    // request to change.
    connect(requestButton_, &QPushButton::clicked, this, [this] { showRequestForm(); });
    bar->addWidget(requestButton_);
    column->addLayout(bar);

    listArea_ = new QStackedWidget;
    // While the panel waits the spinner holds the keys: the control pressed for the wait may be
    // hidden or disabled, and the focus must not move on to another control of the screen.
    spinnerPage_ = new FocusHold(this, nullptr);
    auto* spinnerLayout = new QVBoxLayout(spinnerPage_);
    spinner_ = new ActivityIndicator(theme::errorRed, 40);
    spinner_->setObjectName(QStringLiteral("timeOffSpinner"));
    spinnerLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    table_ = new TimeOffRequestsTable;
    connect(table_, &TimeOffRequestsTable::editRequested, this,
            [this](const TimeOffRequestModel& request) { showRequestForm(request); });
    connect(table_, &TimeOffRequestsTable::deleteRequested, this,
            [this](const QString& id) { deleteRequest(id); });
    // The order of these three pages fixes the indexes that redraw() uses: 0 spinner, 1 table, 2
    // load failure.
    listArea_->addWidget(spinnerPage_);
    listArea_->addWidget(table_);
    listArea_->addWidget(buildLoadFailure());
    column->addWidget(listArea_, 1);

    pager_ = new QWidget;
    pager_->setObjectName(QStringLiteral("timeOffPager"));
    auto* pagerRow = new QHBoxLayout(pager_);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    previous_ = pagerButton(QStringLiteral("Previous"), "previousPage",
                            icons::arrowBack(18, theme::cardWhite));
    next_ =
        pagerButton(QStringLiteral("Next"), "nextPage", icons::arrowForward(18, theme::cardWhite));
    // Puts the arrow after the text, on the outer side of the button.
    next_->setLayoutDirection(Qt::RightToLeft);
    connect(previous_, &QPushButton::clicked, this, &BookTimeOffWidget::goToPreviousPage);
    connect(next_, &QPushButton::clicked, this, &BookTimeOffWidget::goToNextPage);
    pageLabel_ = new QLabel;
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setFont(theme::fonts::bodyEmphasis());
    pagerRow->addWidget(previous_);
    pagerRow->addStretch();
    pagerRow->addWidget(pageLabel_);
    pagerRow->addStretch();
    pagerRow->addWidget(next_);
    column->addWidget(pager_);
    // Brings the buttons, the visible page and the label in line with the fields before the panel
    // is first shown.
    redraw();
}

void BookTimeOffWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes each time the panel reappears, but the loads must start only once.
    // Neither is awaited, so they overlap and may finish in either order.
    if (!started_) {
        started_ = true;
        loadUserInfo();
        loadRequests(1);
    }
}

QCoro::Task<> BookTimeOffWidget::loadUserInfo() {
    const ViewGuard shown(this);
    auto read = loadEmployeeRecord(services_.store);
    const EmployeeRecord record = co_await read;
    // Without a user record the panel still works: showRequestForm() falls back to general names.
    if (!shown || !record.user) {
        co_return;
    }
    userInfo_ = record.user;
    redraw();
}

// Fetches one page and replaces the list, the page numbers and the pager flags together, only on
// success. After a failure they all still describe the page loaded before, so the pager stays
// consistent with the table.
QCoro::Task<> BookTimeOffWidget::loadRequests(int page) {
    const ViewGuard shown(this);
    setLoading(true);
    auto call = fetchTimeOffRequests(services_.client, page, userId_);
    const Outcome<PaginatedTimeOffResponse> outcome = co_await call;
    if (!shown) {
        co_return;
    }
    if (outcome.succeeded()) {
        const PaginatedTimeOffResponse& read = *outcome;
        requests_ = read.requests;
        currentPage_ = read.currentPage;
        totalPages_ = read.totalPages;
        totalItems_ = read.totalItems;
        // The page says whether a later one has requests, so every page can be reached.
        hasNextPage_ = read.hasNextPage;
        hasPreviousPage_ = read.hasPreviousPage;
        table_->setRequests(requests_);
        listShown_ = true;
        loadFailed_ = false;
    } else {
        // Only a failure before any list was shown brings up the failure page. If page 3 fails
        // while page 2 is loaded, listShown_ is true, so the table with page 2 returns and the
        // notice alone tells of the error.
        loadFailed_ = !listShown_;
        services_.notices.show(QStringLiteral("Error loading requests: ") + outcome.error(),
                               Notices::failure);
    }
    setLoading(false);
}

void BookTimeOffWidget::goToPreviousPage() {
    // currentPage_ changes only when a load succeeds, so a second press during the wait would ask
    // for the same page again.
    if (hasPreviousPage_ && !isLoading_) {
        loadRequests(currentPage_ - 1);
    }
}

void BookTimeOffWidget::goToNextPage() {
    if (hasNextPage_ && !isLoading_) {
        loadRequests(currentPage_ + 1);
    }
}

// The request is taken by value because the coroutine outlives the table's signal, which passes
// only a reference.
QCoro::Task<> BookTimeOffWidget::showRequestForm(std::optional<TimeOffRequestModel> existing) {
    if (isLoading_) {
        co_return;
    }
    const ViewGuard shown(this);
    const std::optional<QString> name = userInfo_ ? userInfo_->employeeName : std::nullopt;
    // A missing name and an empty one are treated alike.
    const bool named = name && !name->isEmpty();
    // The form is a child of the panel and goes with it, so the early returns below leave it
    // alone; only the normal end deletes it.
    auto* form = new TimeOffRequestForm(services_, std::move(existing), userId_,
                                        named ? *name : QStringLiteral("Current User"),
                                        named ? *name : QStringLiteral("User"), this);
    // A failed submit opens the same form again with what the employee wrote.
    while (true) {
        auto opened = openDialog(form);
        const std::optional<int> answer = co_await opened;
        if (!shown) {
            co_return;
        }
        // An empty answer also differs from Accepted, so a dialog that ends without a result
        // leaves the loop like a cancelled one.
        if (answer != QDialog::Accepted || !form->submittedRecord()) {
            break;
        }
        auto submit = submitRequest(*form->submittedRecord(), form);
        const bool stored = co_await submit;
        if (!shown) {
            co_return;
        }
        if (stored) {
            break;
        }
    }
    form->deleteLater();
}

// Returns true once the backend has taken the record, even if the reload after it fails: the
// caller must then close the form, as opening it again would invite a second submission. False
// sends the caller back to the form, unless the panel is gone.
QCoro::Task<bool> BookTimeOffWidget::submitRequest(TimeOffRequestModel record,
                                                   TimeOffRequestForm* form) {
    const ViewGuard shown(this);
    // Must be read before the record is moved into the call. A record with an id is a change to an
    // existing request.
    const bool isNew = !record.id.has_value();
    setLoading(true);
    auto call = submitTimeOffRequest(services_.client, std::move(record));
    const Outcome<TimeOffRequestModel> outcome = co_await call;
    if (!shown) {
        co_return false;
    }
    if (!outcome.succeeded()) {
        const QString message = QStringLiteral("Error submitting request: ") + outcome.error();
        services_.notices.show(message, Notices::failure);
        // The message goes into the form before false is returned, because showRequestForm() then
        // opens this same form again.
        form->showSubmitFailure(message);
        setLoading(false);
        co_return false;
    }
    // A new request leads back to page 1, while a change made on page 3 loads page 3 again.
    auto reload = loadRequests(isNew ? 1 : currentPage_);
    co_await reload;
    if (!shown) {
        co_return true;
    }
    services_.notices.show(isNew ? QStringLiteral("Time-off request submitted successfully!")
                                 : QStringLiteral("Time-off request updated successfully!"),
                           Notices::success);
    setLoading(false);
    co_return true;
}

// Asks first, then deletes and loads the current page again. The id is taken by value, as it has
// to last through the dialog and the call.
QCoro::Task<> BookTimeOffWidget::deleteRequest(QString id) {
    if (isLoading_) {
        co_return;
    }
    const ViewGuard shown(this);
    auto opened = openAndAccept(new ConfirmDeleteDialog(this));
    const bool confirmed = co_await opened;
    // Nothing has been set to loading yet, so declining needs no clean-up.
    if (!shown || !confirmed) {
        co_return;
    }
    setLoading(true);
    auto call = deleteTimeOffRequest(services_.client, std::move(id));
    const StepOutcome outcome = co_await call;
    if (!shown) {
        co_return;
    }
    // The table was not touched, so ending the wait brings back the same list.
    if (!outcome.succeeded()) {
        services_.notices.show(QStringLiteral("Error deleting request: ") + outcome.error(),
                               Notices::failure);
        setLoading(false);
        co_return;
    }
    auto reload = loadRequests(currentPage_);
    co_await reload;
    if (!shown) {
        co_return;
    }
    services_.notices.show(QStringLiteral("Time-off request deleted successfully!"),
                           Notices::success);
    setLoading(false);
}

// A first load that failed has no list to keep: an empty table would tell the employee that
// there are no requests.
QWidget* BookTimeOffWidget::buildLoadFailure() {
    QWidget* page = TimeSheetTable::statePage(icons::error(64, theme::grey400),
                                              QStringLiteral("Could not load your requests"),
                                              QStringLiteral("timeOffLoadFailed"));
    auto* retry =
        new QPushButton(QIcon(icons::refresh(20, theme::cardWhite)), QStringLiteral("Try Again"));
    retry->setObjectName(QStringLiteral("retryTimeOffLoad"));
    retry->setProperty("look", QStringLiteral("pager"));
    retry->setFont(theme::fonts::primaryAction());
    retry->setMinimumSize(160, 44);
    retry->setCursor(Qt::PointingHandCursor);
    connect(retry, &QPushButton::clicked, this, [this] {
        if (!isLoading_) {
            // This page shows only while no load has succeeded, so currentPage_ still has its
            // starting value.
            loadRequests(currentPage_);
        }
    });
    // Below the text, above the closing stretch.
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    // Relies on statePage() giving its page a QVBoxLayout that ends in a stretch. With four items
    // the button goes in at index 3 and the stretch moves to 4.
    column->insertWidget(column->count() - 1, retry, 0, Qt::AlignHCenter);
    return page;
}

// The order matters: the spinner page takes the keys before redraw() disables or hides the pressed
// control, and gives them up only after redraw() has brought the controls back. The other way
// round, the focus could jump to another control of the screen.
void BookTimeOffWidget::setLoading(bool loading) {
    isLoading_ = loading;
    if (loading) {
        spinnerPage_->hold();
    }
    redraw();
    if (!loading) {
        spinnerPage_->release();
    }
}

// Derives the state of the widgets from the fields alone, so it can be called after any change and
// as often as needed.
void BookTimeOffWidget::redraw() {
    requestButton_->setEnabled(!isLoading_);
    // Loading comes before failure, so a retry shows the spinner instead of the failure page.
    listArea_->setCurrentIndex(isLoading_ ? 0 : (loadFailed_ ? 2 : 1));
    // With a single page there is nothing to turn, and during a wait the hidden pager cannot be
    // pressed.
    pager_->setVisible(!isLoading_ && totalPages_ > 1);
    previous_->setEnabled(hasPreviousPage_);
    next_->setEnabled(hasNextPage_);
    // Reads, for example, "Page 2 of 5 (48 items)", where the count covers all pages and not just
    // this one.
    pageLabel_->setText(QStringLiteral("Page %1 of %2 (%3 items)")
                            .arg(currentPage_)
                            .arg(totalPages_)
                            .arg(totalItems_));
}
