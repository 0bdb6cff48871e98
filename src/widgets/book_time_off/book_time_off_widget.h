#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

#include "models/time_off_request_model.h"
#include "models/user_model.h"

class ActivityIndicator;
class KioskContext;
class QLabel;
class QPushButton;
class QStackedWidget;
class TimeOffRequestForm;
class TimeOffRequestsTable;

// The "Book Time-Off" tab: the employee's requests a page at a time, the form to book or edit
// one, the withdrawal after a confirmation, and a notice for every outcome. It talks to the
// backend only through the time-off calls.
//
// Names: members with a leading underscore carry the design's names (its state fields and
// operations); the others are this class's own, with a trailing underscore on data members.
class BookTimeOffWidget : public QWidget {
    Q_OBJECT

  public:
    BookTimeOffWidget(KioskContext& context, QString userId, QWidget* parent = nullptr);

    bool isLoading() const { return _isLoading; }
    int currentPage() const { return _currentPage; }
    int totalPages() const { return _totalPages; }
    int totalItems() const { return _totalItems; }
    bool hasNextPage() const { return _hasNextPage; }
    bool hasPreviousPage() const { return _hasPreviousPage; }
    const QList<TimeOffRequestModel>& requests() const { return _requests; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCoro::Task<> _loadUserInfo();
    QCoro::Task<> _loadRequests(int page = 1);
    void _goToPreviousPage();
    void goToNextPage();
    QCoro::Task<> _showRequestForm(std::optional<TimeOffRequestModel> existingRequest = {});
    // True when the backend stored the record.
    QCoro::Task<bool> _submitRequest(TimeOffRequestModel record, TimeOffRequestForm* form);
    QCoro::Task<> _deleteRequest(QString id);

    QWidget* buildLoadFailure();
    void setLoading(bool loading);
    void redraw();

    KioskContext& context_;
    QString userId_;
    bool started_ = false;
    // A page has been read and is on show; until then a failed load shows the failure.
    bool listShown_ = false;
    bool loadFailed_ = false;

    std::optional<UserModel> _userInfo;
    QList<TimeOffRequestModel> _requests;
    bool _isLoading = false;
    int _currentPage = 1;
    int _totalPages = 0;
    int _totalItems = 0;
    bool _hasNextPage = false;
    bool _hasPreviousPage = false;

    QPushButton* requestButton_;
    QStackedWidget* listArea_;
    ActivityIndicator* spinner_;
    TimeOffRequestsTable* table_;
    QWidget* pager_;
    QPushButton* previous_;
    QPushButton* next_;
    QLabel* pageLabel_;
};
