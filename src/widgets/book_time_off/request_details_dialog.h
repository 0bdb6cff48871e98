#pragma once

#include <QList>
#include <QPair>

#include "models/time_off_request_model.h"
#include "widgets/common/rounded_dialog.h"

// The read-only fields of one request, closed by "Close" or a tap outside it.
class RequestDetailsDialog : public RoundedDialog {
    Q_OBJECT

  public:
    RequestDetailsDialog(const TimeOffRequestModel& request, QWidget* parent = nullptr);

    // The rows shown, label and value, in order; optional ones only when the request has them.
    static QList<QPair<QString, QString>> detailRows(const TimeOffRequestModel& request);
};
