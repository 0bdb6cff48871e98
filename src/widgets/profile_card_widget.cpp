/*
 * Builds a scrolling card from the camera view, the employee's name and job, the hours of the
 * period and two faces, one for punching in and one for punching out. The constructor creates the
 * widgets and then calls redraw, which copies the stored inputs into them; setInputs replaces
 * those inputs and ends in the same redraw. refreshClock is the smaller step for what depends on
 * the current time, so it can also be called alone as time passes. Taps and photos leave as
 * signals, and no punch is carried out here. For a salaried user the card picks the shift type
 * itself and announces it from a zero timer.
 */
#include "widgets/profile_card_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "utils/clock_texts.h"
#include "utils/log_categories.h"
#include "widgets/button_widget.h"
#include "widgets/common/bounded_text.h"
#include "widgets/common/icons.h"
#include "widgets/common/progressbar.h"
#include "widgets/common/shadow_card.h"
#include "widgets/common/styled_label.h"
#include "widgets/common/theme.h"
#include "widgets/common/thin_scroll_area.h"
#include "widgets/custom_pill_widget.h"
#include "widgets/face_capture_widget.h"
#include "widgets/profile_figures.h"

namespace {

// The label is what the pill shows; the value is what is stored, compared and sent with
// shiftTypeChanged. They can differ: the pill "Piece Work" reports "Piece Work/Hourly".
struct ShiftTypeOption {
    QString label;
    QString value;
};

QList<ShiftTypeOption> shiftTypeOptions(bool salaried) {
    if (salaried) {
        return {{ProfileCardWidget::salaried, ProfileCardWidget::salaried}};
    }
    return {{QStringLiteral("Hourly"), QStringLiteral("Hourly")},
            {QStringLiteral("Piece Work"), QStringLiteral("Piece Work/Hourly")}};
}

// The light blue lozenge behind the total hours.
class HoursLozenge : public QWidget {
  public:
    // Adding the label to this layout makes the lozenge its parent, while the card keeps its own
    // pointer to change the text later.
    explicit HoursLozenge(QLabel* text) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 8, 14, 8);
        row->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(icons::clock(18, theme::linkBlue));
        row->addWidget(icon);
        row->addWidget(text, 1);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient ground(rect().topLeft(), rect().bottomRight());
        ground.setColorAt(0, theme::hoursGroundTop);
        ground.setColorAt(1, theme::hoursGroundBottom);
        painter.setBrush(ground);
        painter.setPen(QPen(theme::hoursBorder, 1.5));
        // A 1.5 wide pen paints 0.75 to either side of its path, so the outline is drawn in by
        // 0.75 to keep the border from being cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 20, 20);
    }
};

}  // namespace

// user_ has to be set before the body runs, because buildClockInFace asks isSalaried which pills
// to make.
ProfileCardWidget::ProfileCardWidget(CameraFacility& camera, const Clock& clock,
                                     const UserModel& user, bool isClockedIn,
                                     const QDateTime& clockInTime,
                                     const QList<TimeSheetRow>& timeSheetData, QWidget* parent)
    : QWidget(parent)
    , clock_(clock)
    , user_(user)
    , isClockedIn_(isClockedIn)
    , clockInTime_(clockInTime)
    , timeSheetData_(timeSheetData) {
    setObjectName(QStringLiteral("profileCard"));
    auto* card = new ShadowCard(12, {QColor(0, 0, 0, 40), QPointF(0, 2), 6});
    auto* content = new QVBoxLayout(card);
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(12);

    camera_ = new FaceCaptureWidget(camera, FaceCaptureWidget::defaultSize);
    connect(camera_, &FaceCaptureWidget::captured, this,
            [this](const QByteArray& jpeg) { emit imageCaptured(jpeg); });
    // A retake is passed on as an empty optional, which tells the listener to drop the photo it
    // got before.
    connect(camera_, &FaceCaptureWidget::retake, this,
            [this] { emit imageCaptured(std::nullopt); });
    content->addWidget(camera_, 0, Qt::AlignHCenter);

    name_ = styledLabel(QString(), theme::fonts::profileName(), QStringLiteral("employeeName"));
    job_ = styledLabel(QString(), theme::fonts::subheading(), QStringLiteral("jobDescription"));
    for (QLabel* text : {name_, job_}) {
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        content->addWidget(text);
    }

    totalHours_ =
        styledLabel(QString(), theme::fonts::bodyEmphasis(), QStringLiteral("totalHours"));
    totalHours_->setWordWrap(true);
    content->addWidget(new HoursLozenge(totalHours_));

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("profileDivider"));
    content->addWidget(divider);

    // Both faces in one column, one of them hidden: a hidden face takes no room.
    faces_ = new QVBoxLayout;
    faces_->setContentsMargins(0, 0, 0, 0);
    // Both faces are built whatever the clock state is, since redraw writes to the pills and to
    // the clocked-in line without checking that they exist.
    clockInFace_ = buildClockInFace();
    clockOutFace_ = buildClockOutFace();
    faces_->addWidget(clockInFace_);
    faces_->addWidget(clockOutFace_);
    content->addLayout(faces_);
    content->addStretch();

    QScrollArea* scroll = thinScrollArea();
    scroll->setWidget(card);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Chosen before redraw so that the single pill is drawn selected. No signal goes out here, as
    // nothing can be connected to a card still under construction; showEvent sees to that.
    if (isSalaried()) {
        selectedShiftType_ = salaried;
    }
    redraw();
}

void ProfileCardWidget::setInputs(const UserModel& user, bool isClockedIn,
                                  const QDateTime& clockInTime,
                                  const QList<TimeSheetRow>& timeSheetData) {
    // Read before user_ is replaced, because isSalaried answers from user_ and the old answer is
    // needed for both comparisons below.
    const bool wasSalaried = isSalaried();
    user_ = user;
    isClockedIn_ = isClockedIn;
    clockInTime_ = clockInTime;
    timeSheetData_ = timeSheetData;
    if (isSalaried() != wasSalaried) {
        // The pills depend on the salaried flag alone, so the face is rebuilt just when that flag
        // flips. deleteLater lets a pill of the old face finish its own tap if this call came out
        // of it.
        clockInFace_->deleteLater();
        clockInFace_ = buildClockInFace();
        faces_->insertWidget(0, clockInFace_);
    }
    // Reports when the user becomes salaried or when another type was selected. A salaried user
    // who stays salaried with the type already set causes no second signal, however often the
    // inputs are passed in.
    if (isSalaried() && !(wasSalaried && selectedShiftType_ == salaried)) {
        selectedShiftType_ = salaried;
        reportSalariedAfterNextFrame();
    }
    redraw();
}

void ProfileCardWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears, so the flag limits this report to the
    // first one.
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        if (isSalaried()) {
            reportSalariedAfterNextFrame();
        }
    }
}

void ProfileCardWidget::reportSalariedAfterNextFrame() {
    // The zero timer runs once control is back in the event loop, so listeners are not called in
    // the middle of a show event or of setInputs. With this as context the call is dropped if the
    // card is destroyed first. The visibility check drops a report queued by setInputs before the
    // card is shown; showEvent then queues its own.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) {
            emit shiftTypeChanged(salaried);
        }
    });
}

void ProfileCardWidget::selectShiftType(const QString& value) {
    // Stored and drawn before the signal, so a slot that reads selectedShiftType or calls
    // setInputs already meets the new choice.
    selectedShiftType_ = value;
    redraw();
    emit shiftTypeChanged(value);
}

// One unreadable row voids the whole sum, and the card then shows 0:00. As refreshClock comes
// through here each time, the warning is repeated with every refresh while such a row is present.
QString ProfileCardWidget::calculateTotalHours() const {
    if (const std::optional<QString> total = profile_figures::totalHours(timeSheetData_)) {
        return *total;
    }
    qCWarning(lcApp) << "Error calculating total hours: a row or its hours has the wrong type";
    return QStringLiteral("0:00");
}

QString ProfileCardWidget::getDateRange() const {
    return profile_figures::periodText(clock_.now().date());
}

QWidget* ProfileCardWidget::buildClockInFace() {
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(styledLabel(QStringLiteral("Select Shift Type:"),
                                  theme::fonts::bodyEmphasis(), QStringLiteral("shiftTypeTitle")));
    pillRow_ = new QWidget;
    auto* pills = new QHBoxLayout(pillRow_);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(0);
    // The former pills go away with their face; left in this list, they would be touched by the
    // next redraw after their deletion.
    pills_.clear();
    for (const ShiftTypeOption& option : shiftTypeOptions(isSalaried())) {
        auto* pill = new CustomPillWidget(option.label, false);
        pill->setObjectName(QStringLiteral("shiftPill:") + option.value);
        // redraw reads this property back to decide which pill is selected, so the name must be
        // the same in both places.
        pill->setProperty("shiftTypeValue", option.value);
        connect(pill, &CustomPillWidget::tapped, this,
                [this, value = option.value] { selectShiftType(value); });
        pills->addWidget(pill, 1);
        pills_ << pill;
    }
    column->addWidget(pillRow_);
    column->addWidget(buttonRow(QStringLiteral("Clock-In"), QStringLiteral("clockInButton"),
                                &ProfileCardWidget::clockIn));
    column->addStretch();
    return face;
}

// The punch argument is one of the card's own signals, so a click is forwarded signal to signal
// with no slot between. Both faces get a button named cancelButton; a lookup by that name has to
// start from one face to be unambiguous.
QWidget* ProfileCardWidget::buttonRow(const QString& punchText, const QString& punchName,
                                      void (ProfileCardWidget::*punch)()) {
    auto* cancelButton = new ButtonWidget(QStringLiteral("Cancel"), theme::cancelRed);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* punchButton = new ButtonWidget(punchText, theme::punchGreen);
    punchButton->setObjectName(punchName);
    connect(cancelButton, &QPushButton::clicked, this, &ProfileCardWidget::cancel);
    connect(punchButton, &QPushButton::clicked, this, punch);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(cancelButton, 1);
    layout->addWidget(punchButton, 1);
    return row;
}

QWidget* ProfileCardWidget::buildClockOutFace() {
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buttonRow(QStringLiteral("Clock-Out"), QStringLiteral("clockOutButton"),
                                &ProfileCardWidget::clockOut));
    clockedInAt_ =
        styledLabel(QString(), theme::fonts::bodyEmphasis(), QStringLiteral("clockedInAt"));
    clockedInAt_->setAlignment(Qt::AlignCenter);
    clockedInAt_->setWordWrap(true);
    column->addWidget(clockedInAt_);
    ring_ = new ProgressRingWidget(150);
    ring_->setObjectName(QStringLiteral("shiftRing"));
    ring_->setFont(theme::fonts::headline());
    column->addWidget(ring_, 0, Qt::AlignHCenter);
    column->addStretch();
    return face;
}

void ProfileCardWidget::refreshClock() {
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // inside a value is never taken for a place.
    totalHours_->setText(
        QStringLiteral("Total Hours (%1): %2").arg(getDateRange(), calculateTotalHours()));
    // The ring sits on the clock-out face, which is hidden without a running shift, so its old
    // value can stay.
    if (isClockedIn_) {
        const auto progress = profile_figures::shiftProgress(clockInTime_, clock_.now());
        ring_->setProgress(progress.percentage, progress.hoursAndMinutes);
    }
}

void ProfileCardWidget::redraw() {
    showOutsideText(*name_, user_.employeeName.value_or(QStringLiteral("N/A")), shown_length::name);
    showOutsideText(*job_, user_.jobDescription.value_or(QStringLiteral("N/A")),
                    shown_length::name);
    clockInFace_->setVisible(!isClockedIn_);
    clockOutFace_->setVisible(isClockedIn_);
    for (CustomPillWidget* pill : pills_) {
        // An empty optional equals no text, so no pill is marked until a type has been chosen.
        pill->setSelected(selectedShiftType_ == pill->property("shiftTypeValue").toString());
    }
    // The shift type is bounded by itself before it enters the sentence, and the finished sentence
    // is bounded again with the longer-text limit for messages.
    showOutsideText(*clockedInAt_,
                    QStringLiteral("Clocked-in at: %1 (%2)")
                        .arg(clock_texts::shortTime(clockInTime_.time()),
                             boundedText(user_.shiftType.value_or(QString()), shown_length::name)),
                    shown_length::message);
    refreshClock();
}
