#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "models/time_off_request_model.h"

class QGridLayout;
class QStackedLayout;

// The requests of one page, one row each in nine columns, with the actions each status allows,
// or a hint when the page is empty. Rebuilt from its rows on every change; "View Details" opens
// the read-only details dialog.
class TimeOffRequestsTable : public QWidget {
    Q_OBJECT

  public:
    explicit TimeOffRequestsTable(QWidget* parent = nullptr);

    void setRequests(const QList<TimeOffRequestModel>& requests);
    const QList<TimeOffRequestModel>& requests() const { return requests_; }

    // The actions a row offers, in order: "Edit Request" and "Delete Request" only for a request
    // that is still only requested (status 1), "View Details" always.
    static QStringList actionsFor(int status);
    // The supervisor column: the first word of the name, or "N/A" without one.
    static QString supervisorShortName(const std::optional<QString>& supervisorName);

  signals:
    void editRequested(const TimeOffRequestModel& request);
    void deleteRequested(const QString& id);

  private:
    void addRow(int row, const TimeOffRequestModel& request);
    QWidget* actionsOf(const TimeOffRequestModel& request);
    void showRequestDetails(const TimeOffRequestModel& request);

    QList<TimeOffRequestModel> requests_;
    QStackedLayout* pages_;
    QWidget* emptyPage_;
    QWidget* tablePage_;
    QWidget* rowsHost_;
    QGridLayout* grid_ = nullptr;
};
