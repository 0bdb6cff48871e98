#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QTimer>
#include <optional>

#include "models/time_sheet_row.h"
#include "models/user_model.h"
#include "services/site_fix.h"
#include "shell/screen.h"

class AppBarWidget;
class BusyLayer;
class KioskContext;
class ProfileCardWidget;
class QLabel;
class QStackedWidget;
class QTabWidget;
class TimeSheetTable;
class WorkDoneSelectionWidget;

// The screen of one punch. It reads the employee stored by the check, shows the profile card
// and the tabs, and on Clock-In or Clock-Out checks its inputs, uploads the selfie and posts.
//
class ClockInOutScreen : public Screen {
    Q_OBJECT

  public:
    explicit ClockInOutScreen(KioskContext& context, QWidget* parent = nullptr);
    ~ClockInOutScreen() override;

    bool isLoadingUser() const { return !user_.has_value(); }
    bool isPunching() const { return isLoading_; }
    QString punchType() const { return punchType_; }
    QStringList tabTitles() const;

  protected:
    void onDispose() override;

  private:
    bool isSalariedShiftType() const;
    int tabCount() const;

    QCoro::Task<> loadUserInfo();
    QCoro::Task<> loadTimeSheetData(QString userId);
    void updateTime();
    QCoro::Task<> fetchLocationAndDeviceName();
    QCoro::Task<> clockInOrOut();

    void onShiftTypeChanged(const QString& shiftType);
    void onWorkDoneChanged(const QStringList& selection);
    void onImageCaptured(const std::optional<QByteArray>& jpeg);

    // Shows a validation notice (semi-bold text on the given colour).
    void warn(const QString& text, const QColor& background);
    void buildPanels();
    void rebuildTabs();
    WorkDoneSelectionWidget* buildWorkDone();
    QWidget* buildTimeSheetFailure();
    void redrawTimeSheet();
    void setBusy(bool busy);
    void closeScreen();

    KioskContext& context_;

    std::optional<UserModel> user_;
    QString currentTime_;
    QString currentDate_;
    bool isClockedIn_ = false;
    QDateTime clockInTime_;
    QString punchType_;
    QStringList selectedWorkDone_;
    QTabWidget* tabController_ = nullptr;
    QList<TimeSheetRow> timeSheetData_;
    bool didFetchDeviceInfo_ = false;
    std::optional<QByteArray> capturedImage_;
    bool isLoading_ = false;

    QTimer clockTimer_{this};
    // After context_, which it reads; destroyed before the child widgets that wait on it.
    SiteFix siteFix_;
    AppBarWidget* appBar_ = nullptr;
    QStackedWidget* body_ = nullptr;
    BusyLayer* busyLayer_ = nullptr;
    ProfileCardWidget* profileCard_ = nullptr;
    WorkDoneSelectionWidget* workDone_ = nullptr;
    QStackedWidget* timeSheetPage_ = nullptr;
    TimeSheetTable* timeSheetTable_ = nullptr;
    QLabel* noTimeSheetData_ = nullptr;
    QWidget* timeSheetFailure_ = nullptr;
    bool timeSheetFailed_ = false;
    QWidget* timeOffPage_ = nullptr;
};
