#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

#include "models/time_sheet_row.h"
#include "models/user_model.h"

class CameraFacility;
class Clock;
class CustomPillWidget;
class FaceCaptureWidget;
class QLabel;
class ProgressRingWidget;
class QVBoxLayout;

// The clock screen's left panel: the selfie view, who is punching, the hours of the period and
// the punch buttons. Before a clock-in it asks for the shift type; before a clock-out it shows
// the shift's progress towards 8 hours.
class ProfileCardWidget : public QWidget {
    Q_OBJECT

  public:
    inline static const QString salaried = QStringLiteral("Salaried");

    ProfileCardWidget(CameraFacility& camera, const Clock& clock, const UserModel& user,
                      bool isClockedIn, const QDateTime& clockInTime,
                      const QList<TimeSheetRow>& timeSheetData, QWidget* parent = nullptr);

    void setInputs(const UserModel& user, bool isClockedIn, const QDateTime& clockInTime,
                   const QList<TimeSheetRow>& timeSheetData);

    // Brings the time-dependent parts (period, shift progress) up to the clock.
    void refreshClock();

    std::optional<QString> selectedShiftType() const { return selectedShiftType_; }

  signals:
    void clockIn();
    void clockOut();
    void cancel();
    void shiftTypeChanged(const QString& shiftType);
    // The new photo, or nothing when it was discarded for a retake.
    void imageCaptured(const std::optional<QByteArray>& jpeg);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QString calculateTotalHours() const;
    QString getDateRange() const;
    bool isSalaried() const { return user_.isSalaried(); }
    void selectShiftType(const QString& value);
    void reportSalariedAfterNextFrame();

    QWidget* buildClockInFace();
    QWidget* buildClockOutFace();
    // Cancel beside the face's punch button.
    QWidget* buttonRow(const QString& punchText, const QString& punchName,
                       void (ProfileCardWidget::*punch)());
    void redraw();

    const Clock& clock_;
    UserModel user_;
    bool isClockedIn_;
    QDateTime clockInTime_;
    QList<TimeSheetRow> timeSheetData_;
    std::optional<QString> selectedShiftType_;
    bool firstFrameShown_ = false;

    FaceCaptureWidget* camera_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* job_ = nullptr;
    QLabel* totalHours_ = nullptr;
    QVBoxLayout* faces_ = nullptr;
    QWidget* clockInFace_ = nullptr;
    QWidget* clockOutFace_ = nullptr;
    QWidget* pillRow_ = nullptr;
    QLabel* clockedInAt_ = nullptr;
    ProgressRingWidget* ring_ = nullptr;
    QList<CustomPillWidget*> pills_;
};
