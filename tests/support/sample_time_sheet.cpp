/*
 * Parses a fixed JSON text into timesheet rows that cover the ordinary and the awkward shapes a
 * reader of them must handle.
 */
#include "sample_time_sheet.h"

#include <QJsonDocument>

QJsonArray sampleTimeSheetRows() {
    // The rows are not in date order and the punch types vary in case. The third crosses midnight,
    // 22:00 to 06:45, which makes its 8:45 hours, and has a work item with a label but an empty
    // value. The fourth carries the text "null" as hours, not a JSON null. The last lacks both end
    // and hours and has milliseconds in its start. A syntax error in this text would give an empty
    // array, not a failure.
    return QJsonDocument::fromJson(R"([
        {"startDateTime": "2025-03-03T07:00:00", "endDateTime": "2025-03-03T15:30:00",
         "punchType": "out", "siteLocation": "VIVIDERE", "deviceName": "YARD-KIOSK-01",
         "hours": "8:30",
         "workDone": [{"label": "Grain - Bulk to Bag", "value": "Grain - Bulk to Bag"},
                      {"label": "Shunter Operator", "value": "Shunter Operator"}]},
        {"startDateTime": "2025-03-03T15:45:00", "endDateTime": "2025-03-03T16:15:00",
         "punchType": "Break", "siteLocation": "VIVIDERE", "deviceName": "YARD-KIOSK-01",
         "hours": "0:30", "workDone": []},
        {"startDateTime": "2025-03-02T22:00:00", "endDateTime": "2025-03-03T06:45:00",
         "punchType": "IN", "siteLocation": "RIDERUR", "deviceName": "RIDERUR-GATE",
         "hours": "8:45",
         "workDone": [{"label": "Maintenance - Regular", "value": "Maintenance - Regular"},
                      {"label": "Maintenance - Projects", "value": ""},
                      {"label": "Top Pick / Reach Stacker", "value": "Top Pick / Reach Stacker"},
                      {"label": "Grain - Bulk to Tote", "value": "Grain - Bulk to Tote"}]},
        {"startDateTime": "2025-03-01T08:00:00", "endDateTime": "2025-03-01T06:30:00",
         "punchType": "lunch", "deviceName": "DODE-1", "hours": "null"},
        {"startDateTime": "2025-03-04T06:58:12.345", "punchType": "in",
         "siteLocation": "DODE", "deviceName": "DODE-1"}
    ])")
        .array();
}
