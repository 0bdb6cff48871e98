/*
 * Maps the numeric codes of time-off requests to texts and colours, and form texts back to codes.
 * Statuses and leave types take their code from their position in a list, while priorities carry
 * theirs. Unknown codes get a fallback and never an error, so a view has something to show for
 * them.
 */
#include "models/time_off_codes.h"

namespace {

constexpr quint32 kYellow700 = 0xFFFBC02D;
constexpr quint32 kBlue = 0xFF2196F3;
constexpr quint32 kTeal = 0xFF009688;
constexpr quint32 kGreen = 0xFF4CAF50;
constexpr quint32 kRed = 0xFFF44336;
constexpr quint32 kOrange = 0xFFFF9800;
constexpr quint32 kGrey600 = 0xFF757575;
constexpr quint32 kPurple = 0xFF9C27B0;
constexpr quint32 kGrey = 0xFF9E9E9E;

const QList<TimeOffStatusCode>& statuses() {
    // The position is the status code, so a new status belongs at the end; inserting one earlier
    // would shift the codes after it. The table is built once, on the first call.
    static const QList<TimeOffStatusCode> table = {
        {QStringLiteral("pending"), QStringLiteral("Unknown"), kYellow700},
        {QStringLiteral("requested"), QStringLiteral("Requested"), kBlue},
        {QStringLiteral("verified"), QStringLiteral("Verified"), kTeal},
        {QStringLiteral("approved"), QStringLiteral("Approved"), kGreen},
        {QStringLiteral("rejected"), QStringLiteral("Rejected"), kRed},
        {QStringLiteral("returned"), QStringLiteral("Returned"), kOrange},
        {QStringLiteral("deleted"), QStringLiteral("Deleted"), kGrey600},
        {QStringLiteral("active"), QStringLiteral("Active"), kPurple},
    };
    return table;
}

}  // namespace

TimeOffStatusCode timeOffStatus(int code) {
    // Negative codes must be stopped here too, because at() requires a valid index.
    if (code >= 0 && code < statuses().size()) {
        return statuses().at(code);
    }
    return {QStringLiteral("unknown"), QStringLiteral("Unknown"), kGrey};
}

quint32 timeOffStatusArgb(const QString& key) {
    const QString lowered = key.toLower();
    for (const TimeOffStatusCode& status : statuses()) {
        // Works because the keys in the table are written in lower case.
        if (status.key == lowered) {
            return status.argb;
        }
    }
    return kGrey;
}

QString leaveTypeText(int type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
            // Codes start at 1 and the list at 0: type 2 reads index 1, "Sick Leave".
            return formLeaveTypes().at(type - 1);
        default:
            return QStringLiteral("Other");
    }
}

QStringList formLeaveTypes() {
    return {QStringLiteral("Vacation"), QStringLiteral("Sick Leave"),
            QStringLiteral("Unpaid Leave")};
}

QString formLeaveType(int type) {
    // The form has no "Other" to select, so an unknown type such as 9 shows as "Vacation" here but
    // as "Other" in leaveTypeText.
    return type == 2 || type == 3 ? leaveTypeText(type) : formLeaveTypes().first();
}

int leaveTypeCode(const QString& text) {
    // The match is exact, including case. "Unpaid Leave" is at index 2 and gives 3; a text not
    // found gives -1 and falls back to 1.
    const qsizetype index = formLeaveTypes().indexOf(text);
    return index < 0 ? 1 : int(index) + 1;
}

TimeOffPriorityCode timeOffPriority(int code) {
    for (const TimeOffPriorityCode& priority : formPriorities()) {
        if (priority.code == code) {
            return priority;
        }
    }
    // The unknown code is kept in the result, so the caller can still see which one it was.
    return {code, QStringLiteral("Unknown"), kGrey};
}

QList<TimeOffPriorityCode> formPriorities() {
    return {{1, QStringLiteral("Low"), kGreen},
            {2, QStringLiteral("Medium"), kOrange},
            {3, QStringLiteral("High"), kRed}};
}

QStringList unpaidLeaveReasons() {
    return {QStringLiteral("Maternity Leave"),
            QStringLiteral("Parental Leave"),
            QStringLiteral("Family Responsibility Leave"),
            QStringLiteral("Compassionate Care Leave"),
            QStringLiteral("Bereavement Leave"),
            QStringLiteral("Jury Duty"),
            QStringLiteral("Reservists' Leave"),
            QStringLiteral("Leave Respecting Disappearance or Death of Child"),
            QStringLiteral("Critical Illness or Injury Leave"),
            QStringLiteral("Leave Respecting Domestic or Sexual Violence Leave"),
            QStringLiteral("Other")};
}
