#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QTimer>
#include <optional>

#include "app/screen.h"
#include "models/user_model.h"
#include "services/site_fix.h"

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
// Names: members with a leading underscore carry the design's names (its state fields and
// operations); the others are this class's own, with a trailing underscore on data members.
class ClockInOutScreen : public Screen {
    Q_OBJECT

  public:
    explicit ClockInOutScreen(KioskContext& context, QWidget* parent = nullptr);
    ~ClockInOutScreen() override;

    bool isLoadingUser() const { return !_user.has_value(); }
    bool isPunching() const { return _isLoading; }
    QString punchType() const { return _punchType; }
    QStringList tabTitles() const;

  protected:
    void onDispose() override;

  private:
    bool _isSalariedShiftType() const;
    int _tabCount() const;

    QCoro::Task<> _loadUserInfo();
    QCoro::Task<> _loadTimeSheetData(QString userId);
    void _updateTime();
    QCoro::Task<> fetchLocationAndDeviceName();
    QCoro::Task<> _clockInOrOut();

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

    std::optional<UserModel> _user;
    QString _currentTime;
    QString _currentDate;
    bool _isClockedIn = false;
    QDateTime _clockInTime;
    QString _punchType;
    QStringList _selectedWorkDone;
    QTabWidget* _tabController = nullptr;
    QJsonArray _timeSheetData;
    bool _didFetchDeviceInfo = false;
    std::optional<QByteArray> _capturedImage;
    bool _isLoading = false;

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
