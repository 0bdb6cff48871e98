/*
 * Lets one employee clock in or out and look at the time sheet and time off. The stored record is
 * loaded first, then the time sheet, and only then does buildPanels() replace the spinner; until
 * that point user_ and the panel widgets are not set. The profile card and the work-done view
 * report photo, shift type and selection by signals, which are kept here as members and checked
 * and sent by clockInOrOut(). A coroutine that goes on using the screen after a co_await takes a
 * guard first and stops if the screen has gone meanwhile.
 */
#include "screens/clock_in_out_screen.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "context/kiosk_context.h"
#include "context/time_off_views.h"
#include "models/employee_record.h"
#include "models/time_sheet_rows.h"
#include "services/clock_punch.h"
#include "services/punch_validation.h"
#include "services/site_lookup.h"
#include "utils/clock_texts.h"
#include "utils/log_categories.h"
#include "widgets/app_bar_widget.h"
#include "widgets/book_time_off/book_time_off_widget.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/busy_layer.h"
#include "widgets/common/icons.h"
#include "widgets/common/lazy_page.h"
#include "widgets/common/shadow_card.h"
#include "widgets/common/theme.h"
#include "widgets/common/time_sheet_table.h"
#include "widgets/profile_card_widget.h"
#include "widgets/version_footer_widget.h"
#include "widgets/work_done_selection_widget.h"

namespace {

// The notice after a punch, from the punch outcome and the selfie upload outcome.
QString punchNotice(const PunchOutcome& outcome, const QString& direction) {
    // The punch decides first and the selfie only changes the wording. For a failed punch, a
    // message that came with the outcome replaces the general text, and the selfie is then not
    // mentioned.
    if (outcome.punched) {
        return outcome.selfieStored
                   ? QStringLiteral("Clocked %1 successfully!").arg(direction)
                   : QStringLiteral("Clocked %1 successfully, but selfie upload failed.")
                         .arg(direction);
    }
    if (outcome.message) {
        return *outcome.message;
    }
    return outcome.selfieStored
               ? QStringLiteral("Failed to clock %1!").arg(direction)
               : QStringLiteral("Failed to clock %1, and selfie upload failed.").arg(direction);
}

// A tab's page fades in over 300 ms with an ease-in-out curve; the effect goes when it is done,
// so the page paints directly again.
void fadeInEachNewTab(QTabWidget* tabs) {
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs](int index) {
        QWidget* page = tabs->widget(index);
        // Clearing the tabs reports index -1, for which widget() returns null. A tab widget that
        // is not on show has nothing to fade.
        if (!page || !tabs->isVisible()) {
            return;
        }
        auto* effect = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(effect);
        // The animation is a child of the effect, and a widget deletes its old effect when it is
        // given another. Coming back to a page in the middle of its fade therefore ends the old
        // fade and starts one from 0.
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(300);
        fade->setEasingCurve(QEasingCurve::InOutCubic);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        QObject::connect(fade, &QPropertyAnimation::finished, page,
                         [page] { page->setGraphicsEffect(nullptr); });
        fade->start();
    });
}

QWidget* panel(QWidget* content) {
    auto* frame = new ShadowCard(24, {QColor(0, 0, 0, 30), QPointF(0, 4), 12});
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    // The layout makes the card the parent of content, so content is deleted together with the
    // card.
    layout->addWidget(content);
    return frame;
}

}  // namespace

ClockInOutScreen::ClockInOutScreen(KioskContext& context, QWidget* parent)
    : Screen(parent), context_(context), siteFix_(context.location()) {
    setObjectName(QStringLiteral("clockInOutScreen"));
    setAttribute(Qt::WA_StyledBackground);

    appBar_ = new AppBarWidget;
    body_ = new QStackedWidget;
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    auto* spinner = new ActivityIndicator(theme::errorRed, 40);
    spinner->setObjectName(QStringLiteral("loadingSpinner"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    body_->addWidget(spinnerPage);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar_);
    page->addWidget(body_, 1);
    page->addWidget(new VersionFooterWidget(context_.appUpdates()));

    busyLayer_ = new BusyLayer(body_);

    clockTimer_.setObjectName(QStringLiteral("clockTimer"));
    // updateTime() starts the timer again at the end of each run, so the ticking ends by itself
    // once that method returns early.
    clockTimer_.setSingleShot(true);
    clockTimer_.setTimerType(Qt::PreciseTimer);
    connect(&clockTimer_, &QTimer::timeout, this, &ClockInOutScreen::updateTime);

    // Once the screen is on the stack: a store that answers at once must not close it before.
    QTimer::singleShot(0, this, [this] { loadUserInfo(); });
    updateTime();
    // The first upload of the process would otherwise load the HTTP library at the press.
    context_.blobService().prepareUpload();
    if (!didFetchDeviceInfo_) {
        didFetchDeviceInfo_ = true;
        fetchLocationAndDeviceName();
    }
}

ClockInOutScreen::~ClockInOutScreen() {
    // Done here while the members still exist; when the base class destructor runs, clockTimer_ is
    // already destroyed.
    dispose();
}

void ClockInOutScreen::onDispose() {
    clockTimer_.stop();
}

bool ClockInOutScreen::isSalariedShiftType() const {
    // The leading :: reaches the free function; a plain name would find this method, which takes
    // no argument.
    return ::isSalariedShiftType(punchType_);
}

// isClockIn tells which punch comes next, not whether the employee is clocked in now. Only a
// clock-out with a shift type that is not salaried gets the third tab, Work Done; before the
// record is loaded the answer is 2.
int ClockInOutScreen::tabCount() const {
    if (!user_ || user_->isClockIn) {
        return 2;
    }
    return isSalariedShiftType() ? 2 : 3;
}

QStringList ClockInOutScreen::tabTitles() const {
    QStringList titles;
    // The list stays empty until buildPanels() has made the tab widget.
    for (int index = 0; tabController_ && index < tabController_->count(); ++index) {
        titles << tabController_->tabText(index);
    }
    return titles;
}

// --- Loading ---

QCoro::Task<> ClockInOutScreen::loadUserInfo() {
    const ViewGuard shown = guard();
    KioskContext& context = context_;
    const EmployeeRecord record = co_await loadEmployeeRecord(context.store());
    if (!shown) {
        co_return;
    }
    if (record.status == EmployeeRecord::Status::Missing) {
        closeScreen();
        co_return;
    }
    if (record.status == EmployeeRecord::Status::Rejected) {
        qCWarning(lcApp).noquote() << QStringLiteral("Error loading user info: ") + record.error;
        closeScreen();
        co_return;
    }
    const UserModel user = *record.user;
    if (user.userId) {
        // Awaited before user_ is set and the panels are built, so they start with the rows in
        // place. A failed fetch does not stop the screen from opening: it leaves timeSheetFailed_
        // set, and the punch stays possible.
        co_await loadTimeSheetData(*user.userId);
        if (!shown) {
            co_return;
        }
    }
    user_ = user;
    // A salaried employee who clocks in starts with the salaried type whatever the record holds.
    // In the other cases the record's shift type is used, or an empty text when it has none.
    punchType_ = user.isClockIn && user.isSalaried() ? ProfileCardWidget::salaried
                                                     : user.shiftType.value_or(QString());
    isClockedIn_ = !user.isClockIn;
    // A record without a start time counts from now, so the time worked begins at zero.
    clockInTime_ = user.startDateTime.value_or(context_.clock().now());
    buildPanels();
}

// userId is taken by value so that the coroutine keeps its own copy while it waits for the
// backend.
QCoro::Task<> ClockInOutScreen::loadTimeSheetData(QString userId) {
    const ViewGuard shown = guard();
    const BackendResponse response = co_await context_.backend().fetchTimeSheetByProfileId(userId);
    if (!shown) {
        co_return;
    }
    const TimeSheetRows read = readTimeSheetRows(response);
    if (read.failed) {
        // The data never holds a card number or a token; the rows hold no secrets either.
        qCWarning(lcApp).noquote() << read.failure;
    }
    timeSheetFailed_ = read.failed;
    timeSheetData_ = read.rows;
    // During the first load there is no table yet and this call does nothing; buildPanels() draws
    // the rows later.
    redrawTimeSheet();
}

void ClockInOutScreen::updateTime() {
    if (!isMounted()) {
        return;
    }
    // Time and date come from one reading of the clock, so they cannot fall on different sides of
    // midnight.
    const QDateTime now = context_.clock().now();
    currentTime_ = clock_texts::time(now.time());
    currentDate_ = clock_texts::longDate(now.date());
    appBar_->setTimeText(currentTime_);
    appBar_->setDateText(currentDate_);
    if (profileCard_) {
        profileCard_->refreshClock();
    }
    clockTimer_.start(context_.durations().clockRefresh);
}

// Starts the screen's one site fix early, so a permission prompt comes up as the screen opens;
// the work-done offer and the punch share its answer.
QCoro::Task<> ClockInOutScreen::fetchLocationAndDeviceName() {
    const Outcome<QString> device = getDeviceName(context_.device());
    // A failure is only logged at this point; clockInOrOut() asks for the name again and gives up
    // the punch if it still fails.
    if (!device) {
        qCDebug(lcLocation).noquote()
            << QStringLiteral("Early device lookup failed: ") + device.error();
    }
    co_await siteFix_.site();
}

// --- Changes reported by the parts ---

void ClockInOutScreen::onShiftTypeChanged(const QString& shiftType) {
    const int before = tabCount();
    punchType_ = shiftType;
    if (workDone_) {
        workDone_->setCurrentShiftType(punchType_);
    }
    // Rebuilding jumps back to the first tab, so it is done only when the number of tabs changes.
    // On a clock-out, going from an hourly type to salaried turns 3 into 2 and rebuilds; going
    // between two types that are not salaried keeps 3 and leaves the open tab alone.
    if (user_->isClockIn || tabCount() == before) {
        return;
    }
    rebuildTabs();
}

void ClockInOutScreen::onWorkDoneChanged(const QStringList& selection) {
    // Kept here and not only in the view, because rebuildTabs() may delete the view;
    // buildWorkDone() hands the selection to the next one.
    selectedWorkDone_ = selection;
    workDone_->setSelectedItems(selectedWorkDone_);
}

void ClockInOutScreen::onImageCaptured(const std::optional<QByteArray>& jpeg) {
    // An empty value drops the earlier photo, and the next punch is then checked as having none.
    capturedImage_ = jpeg;
}

// --- Punch ---

void ClockInOutScreen::warn(const QString& text, const QColor& background) {
    context_.notices().show(text, background, QFont::DemiBold);
}

QCoro::Task<> ClockInOutScreen::clockInOrOut() {
    // isLoading_ stays set from the first press until the outcome is known, so a second press
    // cannot send the same punch twice.
    if (!user_ || isLoading_) {
        co_return;
    }
    const UserModel user = *user_;
    const QString cardId = user.cardId.value_or(QString());
    const std::optional<PunchRefusal> refusal = validatePunch(
        {cardId, capturedImage_.has_value(), user.isClockIn, punchType_, selectedWorkDone_.size()});
    if (refusal) {
        warn(refusalText(*refusal, user.isClockIn),
             *refusal == PunchRefusal::MissingPhoto ? theme::alertAmber : theme::alertDarkRed);
        co_return;
    }
    setBusy(true);
    // Until the notice is shown: a reset for inactivity waits for it.
    holdWork(true);

    const ViewGuard shown = guard();
    KioskContext& context = context_;
    // Work done, shift type and photo are copied before the first wait, so the request carries
    // what was checked above even if a signal changes the members meanwhile.
    const QString workDone = selectedWorkDone_.join(QStringLiteral(", "));
    const QString punchType = punchType_;
    // Needs a photo to be present: reading an empty optional is undefined, so validatePunch() has
    // to refuse a punch without one.
    const QByteArray selfie = *capturedImage_;
    const Outcome<QString> site = co_await siteFix_.site();
    if (!shown) {
        co_return;
    }
    const Outcome<QString> device = getDeviceName(context.device());
    // Nothing has been sent yet, so the busy state and the hold are taken back and the employee
    // can press again. If both lookups failed, the site's error is the one logged.
    if (!site || !device) {
        qCWarning(lcLocation).noquote()
            << QStringLiteral("The punch was abandoned: site or device lookup failed: ") +
                   (site ? device.error() : site.error());
        setBusy(false);
        holdWork(false);
        co_return;
    }
    PunchRequest request{.cardId = cardId,
                         .isClockIn = user.isClockIn,
                         .workDone = workDone,
                         .punchType = punchType,
                         .siteLocation = *site,
                         .deviceName = *device,
                         .selfie = selfie};
    const PunchOutcome outcome = co_await punchClock(context.backend(), context.blobService(),
                                                     context.clock(), std::move(request));
    // The punch may have been recorded even though the screen has gone; only the notice and the
    // navigation are left out.
    if (!shown) {
        co_return;
    }
    setBusy(false);
    const QString direction = user.isClockIn ? QStringLiteral("In") : QStringLiteral("Out");
    context.notices().show(punchNotice(outcome, direction),
                           outcome.punched ? Notices::success : Notices::failure);
    // After a failed punch the screen stays open with photo, shift type and selection unchanged,
    // ready for another try.
    if (outcome.punched) {
        context.navigator().pushNamed(QStringLiteral("/"));
    }
    holdWork(false);
}

// --- View ---

void ClockInOutScreen::buildPanels() {
    profileCard_ = new ProfileCardWidget(context_.camera(), context_.clock(), *user_, isClockedIn_,
                                         clockInTime_, timeSheetData_);
    // Both buttons' signals lead to the same method, which takes the direction from
    // user_->isClockIn and not from the signal.
    connect(profileCard_, &ProfileCardWidget::clockIn, this, &ClockInOutScreen::clockInOrOut);
    connect(profileCard_, &ProfileCardWidget::clockOut, this, &ClockInOutScreen::clockInOrOut);
    connect(profileCard_, &ProfileCardWidget::cancel, this, &ClockInOutScreen::closeScreen);
    connect(profileCard_, &ProfileCardWidget::shiftTypeChanged, this,
            &ClockInOutScreen::onShiftTypeChanged);
    connect(profileCard_, &ProfileCardWidget::imageCaptured, this,
            &ClockInOutScreen::onImageCaptured);

    timeSheetPage_ = new QStackedWidget;
    timeSheetPage_->setObjectName(QStringLiteral("timeSheetPage"));
    timeSheetTable_ = new TimeSheetTable(timeSheetData_);
    noTimeSheetData_ = new QLabel(QStringLiteral("No data available"));
    noTimeSheetData_->setAlignment(Qt::AlignCenter);
    noTimeSheetData_->setFont(theme::fonts::emptyTable());
    noTimeSheetData_->setObjectName(QStringLiteral("noTimeSheetData"));
    timeSheetPage_->addWidget(timeSheetTable_);
    timeSheetPage_->addWidget(noTimeSheetData_);
    timeSheetPage_->addWidget(buildTimeSheetFailure());
    // Behind a tab that is never the first: built when that tab is first opened.
    timeOffPage_ = new LazyPage([this] {
        return new BookTimeOffWidget(timeOffViewServices(context_),
                                     user_->userId.value_or(QString()));
    });

    tabController_ = new QTabWidget;
    tabController_->setObjectName(QStringLiteral("clockTabs"));
    tabController_->setDocumentMode(true);
    tabController_->tabBar()->setExpanding(false);
    // Filled before the fade is connected, so the tab shown first appears without one.
    rebuildTabs();
    fadeInEachNewTab(tabController_);

    auto* panels = new QWidget;
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(panel(profileCard_), 4);
    row->addWidget(panel(tabController_), 8);
    body_->addWidget(panels);
    body_->setCurrentWidget(panels);
    redrawTimeSheet();
}

// The work-done view exists only while the layout shows it: the tab widget owns it, and a
// layout without it deletes it, so nothing of it outlives its tab.
void ClockInOutScreen::rebuildTabs() {
    // clear() takes the pages out without deleting them, which is why the same page objects can be
    // added again below.
    tabController_->clear();
    if (tabCount() == 3) {
        if (!workDone_) {
            workDone_ = buildWorkDone();
        }
        tabController_->addTab(workDone_, QStringLiteral("Work Done"));
    } else {
        delete workDone_;
        workDone_ = nullptr;
    }
    tabController_->addTab(timeSheetPage_, QStringLiteral("Time Sheet"));
    tabController_->addTab(timeOffPage_, QStringLiteral("Book Time-Off"));
    tabController_->setCurrentIndex(0);
}

WorkDoneSelectionWidget* ClockInOutScreen::buildWorkDone() {
    auto* view = new WorkDoneSelectionWidget(&siteFix_);
    view->setClockIn(user_->isClockIn);
    view->setRecordShiftType(user_->shiftType.value_or(QString()));
    view->setCurrentShiftType(punchType_);
    view->setSelectedItems(selectedWorkDone_);
    // Connected after the selection is set: onWorkDoneChanged() uses workDone_, which the caller
    // assigns only when this method has returned.
    connect(view, &WorkDoneSelectionWidget::selectionChanged, this,
            &ClockInOutScreen::onWorkDoneChanged);
    return view;
}

void ClockInOutScreen::redrawTimeSheet() {
    if (!timeSheetTable_) {
        return;
    }
    timeSheetTable_->setTimeSheetData(timeSheetData_);
    const bool clockOutWithoutRows = user_ && !user_->isClockIn && timeSheetData_.isEmpty();
    QWidget* shown = timeSheetTable_;
    // A failure wins over an empty list, so a fetch that broke is not shown as "No data
    // available". Without rows, a clock-in keeps the empty table and only a clock-out gets the
    // label.
    if (timeSheetFailed_) {
        shown = timeSheetFailure_;
    } else if (clockOutWithoutRows) {
        shown = noTimeSheetData_;
    }
    timeSheetPage_->setCurrentWidget(shown);
    profileCard_->setInputs(*user_, isClockedIn_, clockInTime_, timeSheetData_);
}

// A failed fetch is told apart from a period without punches.
QWidget* ClockInOutScreen::buildTimeSheetFailure() {
    // Also stored in the member, because redrawTimeSheet() needs the page to switch to it.
    timeSheetFailure_ = TimeSheetTable::statePage(icons::error(64, theme::grey400),
                                                  QStringLiteral("Could not load the timesheet"),
                                                  QStringLiteral("timeSheetFailed"));
    return timeSheetFailure_;
}

void ClockInOutScreen::setBusy(bool busy) {
    // The flag stops clockInOrOut() itself and the layer follows it, so both must change together.
    isLoading_ = busy;
    busyLayer_->setBusy(busy);
}

void ClockInOutScreen::closeScreen() {
    // pop() does not say which screen it means, so one that is no longer mounted must not call it
    // and take another away.
    if (isMounted()) {
        context_.navigator().pop();
    }
}
