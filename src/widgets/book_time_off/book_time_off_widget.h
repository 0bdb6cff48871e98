#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

#include "models/time_off_request_model.h"
#include "models/user_model.h"
#include "widgets/book_time_off/time_off_view_services.h"

class ActivityIndicator;
class FocusHold;
class QLabel;
class QPushButton;
class QStackedWidget;
class TimeOffRequestForm;
class TimeOffRequestsTable;

// The "Book Time-Off" tab: the employee's requests a page at a time, the form to book or edit
// one, the withdrawal after a confirmation, and a notice for every outcome. It talks to the
// backend only through the time-off calls.
//
class BookTimeOffWidget : public QWidget {
    Q_OBJECT

  public:
    BookTimeOffWidget(TimeOffViewServices services, QString userId, QWidget* parent = nullptr);

    bool isLoading() const { return isLoading_; }
    int currentPage() const { return currentPage_; }
    int totalPages() const { return totalPages_; }
    int totalItems() const { return totalItems_; }
    bool hasNextPage() const { return hasNextPage_; }
    bool hasPreviousPage() const { return hasPreviousPage_; }
    const QList<TimeOffRequestModel>& requests() const { return requests_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCoro::Task<> loadUserInfo();
    QCoro::Task<> loadRequests(int page = 1);
    void goToPreviousPage();
    void goToNextPage();
    QCoro::Task<> showRequestForm(std::optional<TimeOffRequestModel> existingRequest = {});
    // True when the backend stored the record.
    QCoro::Task<bool> submitRequest(TimeOffRequestModel record, TimeOffRequestForm* form);
    QCoro::Task<> deleteRequest(QString id);

    QWidget* buildLoadFailure();
    void setLoading(bool loading);
    void redraw();

    TimeOffViewServices services_;
    QString userId_;
    bool started_ = false;
    // A page has been read and is on show; until then a failed load shows the failure.
    bool listShown_ = false;
    bool loadFailed_ = false;

    std::optional<UserModel> userInfo_;
    QList<TimeOffRequestModel> requests_;
    bool isLoading_ = false;
    int currentPage_ = 1;
    int totalPages_ = 0;
    int totalItems_ = 0;
    bool hasNextPage_ = false;
    bool hasPreviousPage_ = false;

    QPushButton* requestButton_;
    QStackedWidget* listArea_;
    FocusHold* spinnerPage_;
    ActivityIndicator* spinner_;
    TimeOffRequestsTable* table_;
    QWidget* pager_;
    QPushButton* previous_;
    QPushButton* next_;
    QLabel* pageLabel_;
};
