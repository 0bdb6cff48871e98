#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "models/time_sheet_row.h"

class QPixmap;
class QStackedLayout;
class TimeSheetRowsView;

// What one timesheet row shows, column by column.
struct TimeSheetCells {
    QString startTime;
    QString endTime;
    QString hours;
    QString punchType;
    QColor punchTypeColor;
    QString workDone;
    QString location;
    QString device;
};

// The punches of the current pay period, one line per timesheet row in the order given, or a
// clock and "No timesheet data found" when there are none. It only displays.
class TimeSheetTable : public QWidget {
    Q_OBJECT

  public:
    explicit TimeSheetTable(QList<TimeSheetRow> timeSheetData = {}, QWidget* parent = nullptr);

    // Rows equal to those shown change nothing, so a redraw every second costs nothing here.
    void setTimeSheetData(const QList<TimeSheetRow>& timeSheetData);
    const QList<TimeSheetRow>& timeSheetData() const { return timeSheetData_; }

    // "dd/MM/yyyy HH:mm" of an ISO 8601 text: its own clock fields without a zone, UTC with one.
    // "-" when there is no text; a text that does not parse is shown as it came.
    static QString formatDateTime(const std::optional<QString>& dateTime);
    // "8h 30m" between two ISO 8601 texts, each part cut toward zero ("-1h -30m" when the end
    // comes first); "" when either is missing or does not parse.
    static QString calculateHoursWorked(const std::optional<QString>& startDateTime,
                                        const std::optional<QString>& endDateTime);
    // The chip colour of a punch type, matched in any letter case.
    static QColor getPunchTypeColor(const std::optional<QString>& punchType);
    // Every cell of one row, with the fallbacks for absent values.
    static TimeSheetCells cellsOf(const TimeSheetRow& row);
    // A page in the look of the empty table: a large icon above a grey text (named
    // objectName + "Text"). The table's own empty page is one; a screen may show others.
    static QWidget* statePage(const QPixmap& icon, const QString& text, const QString& objectName);

  private:
    QList<TimeSheetRow> timeSheetData_;
    QStackedLayout* pages_;
    QWidget* emptyPage_;
    QWidget* tablePage_;
    TimeSheetRowsView* rows_;
};
