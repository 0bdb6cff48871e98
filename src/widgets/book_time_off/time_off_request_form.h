#pragma once

#include <QCoroTask>
#include <QList>
#include <optional>

#include "models/supervisor_model.h"
#include "models/time_off_request_model.h"
#include "widgets/book_time_off/time_off_schedule.h"
#include "widgets/book_time_off/time_off_view_services.h"
#include "widgets/common/rounded_dialog.h"

class NetworkPictures;
class QComboBox;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class SupervisorSearchableDropdown;
class TapField;

// The dialog in which an employee writes a new request or edits one still only requested. It
// reads the supervisors itself; everything else it hands to its host: a valid submit accepts the
// dialog with the record built (submittedRecord()), Cancel and the close icon reject it. A tap
// outside does not close it.
//
// The dates and times live in schedule_ (time_off_schedule.h) with the rules of each pick.
class TimeOffRequestForm : public RoundedDialog {
    Q_OBJECT

  public:
    TimeOffRequestForm(const TimeOffViewServices& services,
                       std::optional<TimeOffRequestModel> existingRequest, QString userId,
                       QString userName, QString userAlias, QWidget* parent = nullptr);
    ~TimeOffRequestForm() override;

    const std::optional<TimeOffRequestModel>& submittedRecord() const { return submitted_; }
    // The host could not store the record: the form shows why above its buttons, keeping what
    // the employee wrote, so it can be sent again.
    void showSubmitFailure(const QString& message);

    const TimeOffSchedule& schedule() const { return schedule_; }
    QString selectedType() const { return selectedType_; }
    int priority() const { return priority_; }
    QString unpaidReason() const { return unpaidReason_; }
    const std::optional<SupervisorModel>& selectedSupervisor() const { return selectedSupervisor_; }
    bool isLoadingSupervisors() const { return isLoadingSupervisors_; }
    bool canSubmit() const;
    // Whole days of the chosen dates plus one; 0 until both are chosen.
    int calculateDays() const { return schedule_.calculateDays(); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The parts of the dialog, top to bottom; each sets the members it holds.
    QLayout* buildTitleRow(bool editing);
    QWidget* buildScrollArea();
    QLayout* buildChoices();
    QLayout* buildMoments();
    QWidget* buildTotalDays();
    QWidget* buildSupervisorPicker();
    QWidget* buildUnpaidRow();
    QWidget* buildCommentColumn();
    QLayout* buildButtons(bool editing);
    void connectChoices();

    QCoro::Task<> loadSupervisors();
    QCoro::Task<> selectDate(bool isStart);
    QCoro::Task<> selectTime(bool isStart);
    void submitForm();
    bool runFieldChecks();
    std::optional<TimeOffRequestModel> buildRecord(QString* failure) const;
    void fillFrom(const TimeOffRequestModel& request);

    void onTypeChanged(int index);
    void onReasonChanged(int index);
    void redraw();
    int maximumScrollHeight() const;

    TimeOffViewServices services_;
    std::optional<TimeOffRequestModel> existingRequest_;
    QString userId_;
    QString userName_;
    QString userAlias_;
    std::optional<TimeOffRequestModel> submitted_;
    bool opened_ = false;

    QString selectedType_ = QStringLiteral("Vacation");
    TimeOffSchedule schedule_;
    int priority_ = 1;
    std::optional<SupervisorModel> selectedSupervisor_;
    QList<SupervisorModel> supervisors_;
    bool isLoadingSupervisors_ = false;
    std::optional<QString> supervisorError_;
    QString unpaidReason_;
    bool isSubmitting_ = false;
    std::optional<QString> submitError_;

    NetworkPictures* pictures_;
    QComboBox* typeBox_;
    QComboBox* priorityBox_;
    QLabel* typeError_;
    QLabel* priorityError_;
    TapField* startDateField_;
    TapField* startTimeField_;
    TapField* endDateField_;
    TapField* endTimeField_;
    QWidget* totalDaysBox_;
    QLabel* totalDays_;
    SupervisorSearchableDropdown* picker_;
    QWidget* unpaidRow_;
    QComboBox* reasonBox_;
    QLabel* reasonError_;
    QWidget* otherReasonColumn_;
    QPlainTextEdit* otherReasonController_;
    QLabel* otherReasonError_;
    QWidget* commentColumn_;
    QPlainTextEdit* commentController_;
    QLabel* commentError_;
    QWidget* dateErrorBox_;
    QWidget* timeErrorBox_;
    QWidget* submitErrorBox_;
    QPushButton* cancel_;
    QPushButton* submit_;
    QWidget* content_;
    QScrollArea* scroll_;
};
