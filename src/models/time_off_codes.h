#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The code tables of time-off requests. Colours are 0xAARRGGBB values of the Material palette;
// a view turns one into a colour with QColor::fromRgba(argb).

struct TimeOffStatusCode {
    QString key;          // "pending", "requested", ... picks the colour
    QString displayText;  // what the list and the details show
    quint32 argb;
};

// 0 "pending" "Unknown" yellow 700, 1 "requested" blue, 2 "verified" teal, 3 "approved" green,
// 4 "rejected" red, 5 "returned" orange, 6 "deleted" grey 600, 7 "active" purple; any other code
// "unknown" "Unknown" grey.
TimeOffStatusCode timeOffStatus(int code);

// The colour of a status key, compared in lower case; grey for a key the table does not name.
quint32 timeOffStatusArgb(const QString& key);

// The only statuses the kiosk sends: a request as created or edited, and a withdrawn one.
inline constexpr int kTimeOffRequested = 1;
inline constexpr int kTimeOffDeleted = 6;

// The list's and the details' text of a leave type: 1 "Vacation", 2 "Sick Leave",
// 3 "Unpaid Leave", any other "Other".
QString leaveTypeText(int type);

// The form's leave types, in the order offered: "Vacation", "Sick Leave", "Unpaid Leave".
QStringList formLeaveTypes();
// The form's text of an existing request's type: 2 and 3 as above, any other "Vacation".
QString formLeaveType(int type);
// The code of a form text: "Vacation" 1, "Sick Leave" 2, "Unpaid Leave" 3, anything else 1.
int leaveTypeCode(const QString& text);

struct TimeOffPriorityCode {
    int code;
    QString text;
    quint32 argb;
};

// 1 "Low" green, 2 "Medium" orange, 3 "High" red; any other code "Unknown" grey.
TimeOffPriorityCode timeOffPriority(int code);
// The priorities the form offers, in order: Low, Medium, High.
QList<TimeOffPriorityCode> formPriorities();

// The eleven reasons of an unpaid leave, in the order offered; the last is "Other".
QStringList unpaidLeaveReasons();
