/*
 * Drives the time-off widgets through Qt Test and checks both what they compute and what they
 * show. Slots ending in _data fill tables that feed the slot of the same name, while the other
 * slots build one case by hand. The file-local helpers give short date and time steps for a
 * schedule and collect the children that would be visible, because hidden widgets stay in the
 * object tree. A typical widget test fills a widget, shows it, acts on it, then compares labels,
 * buttons or recorded signals. The picture tests get replies from a local HTTP server and have to
 * wait in the event loop for the result.
 */
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "sample_time_off.h"
#include "test_http_server.h"
#include "time_off_scene.h"
#include "view_driving.h"
#include "widgets/book_time_off/request_details_dialog.h"
#include "widgets/book_time_off/time_off_request_form.h"
#include "widgets/book_time_off/time_off_requests_table.h"
#include "widgets/book_time_off/time_off_schedule.h"
#include "widgets/book_time_off/time_off_texts.h"
#include "widgets/common/code_chip.h"
#include "widgets/common/network_pictures.h"
#include "widgets/supervisor_searchable_dropdown.h"

namespace {

using Pick = std::function<void(TimeOffSchedule&)>;

// Fixes the year and month so that a test row needs just the day number: march(10) is 10 March
// 2025.
QDate march(int day) {
    return QDate(2025, 3, day);
}

// Returns a step to run later instead of touching a schedule now, so a data row can hold a
// sequence of them. The day is captured by value because the step outlives this call.
Pick startDay(int day) {
    return [day](TimeOffSchedule& s) {
        s.pickStartDate(march(day));
    };
}
Pick endDay(int day) {
    return [day](TimeOffSchedule& s) {
        s.pickEndDate(march(day));
    };
}
// Works like the day steps, with the hour and minute copied into the closure. The QTime built here
// has zero seconds.
Pick startAt(int hour, int minute) {
    return [=](TimeOffSchedule& s) {
        s.pickStartTime(QTime(hour, minute));
    };
}
Pick endAt(int hour, int minute) {
    return [=](TimeOffSchedule& s) {
        s.pickEndTime(QTime(hour, minute));
    };
}

// The texts of the visible labels of that name, in layout order.
QStringList visibleTexts(QWidget& root, const QString& name) {
    QStringList texts;
    // findChildren searches the whole tree below root, so labels in nested rows and boxes are
    // found too.
    for (QLabel* label : root.findChildren<QLabel*>(name)) {
        // isVisibleTo ignores whether root itself is on screen and fails for a label that is
        // hidden or sits in a hidden ancestor below root. That is what lets these helpers tell
        // hidden parts from shown ones before the window appears.
        if (label->isVisibleTo(&root)) {
            texts << label->text();
        }
    }
    return texts;
}

// Button counterpart of visibleTexts. It returns the widgets themselves, so a test can click them
// or read their tooltips and sizes.
QList<QToolButton*> visibleButtons(QWidget& root, const QString& name) {
    QList<QToolButton*> buttons;
    for (QToolButton* button : root.findChildren<QToolButton*>(name)) {
        if (button->isVisibleTo(&root)) {
            buttons << button;
        }
    }
    return buttons;
}

// Gives the rows a user could pick right now. A row under a collapsed list fails the visibility
// test, so a closed picker yields an empty result.
QList<QAbstractButton*> offeredRows(SupervisorSearchableDropdown& picker) {
    QList<QAbstractButton*> rows;
    for (QAbstractButton* row : picker.findChildren<QAbstractButton*>("supervisorRow")) {
        if (row->isVisibleTo(&picker)) {
            rows << row;
        }
    }
    return rows;
}

// Whether the row shows the filled check mark at its right end: a red circle, where the other rows
// show a grey ring.
bool showsCheckMark(QAbstractButton* row) {
    const QImage picture = row->grab().toImage();
    // A grab on a high-density screen has more pixels than the widget has logical units. The mark
    // is worked out in widget units, and this factor converts each point when its pixel is read.
    const qreal scale = picture.devicePixelRatio();
    // The mark is a 22 by 22 square, 12 from the right edge and centred vertically. In a row 300
    // wide and 44 high it covers x 266 to 287 and y 11 to 32; QRect's right() and bottom() are
    // inside the square, hence the <= in both loops.
    const QRect mark(row->width() - 12 - 22, (row->height() - 22) / 2, 22, 22);
    for (int y = mark.top(); y <= mark.bottom(); ++y) {
        for (int x = mark.left(); x <= mark.right(); ++x) {
            const QColor colour = picture.pixelColor(QPoint(x, y) * scale);
            // Grey has nearly equal channels, so a grey light enough to pass the red limit fails
            // the green and blue ones. One red pixel is enough, which keeps the check independent
            // of how the edge of the circle is smoothed.
            if (colour.red() > 200 && colour.green() < 110 && colour.blue() < 110) {
                return true;
            }
        }
    }
    return false;
}

// Reduces supervisors to their labels, so that a failed comparison prints readable names and the
// order is compared as well.
QStringList labels(const QList<SupervisorModel>& supervisors) {
    QStringList result;
    for (const SupervisorModel& supervisor : supervisors) {
        result << supervisor.label;
    }
    return result;
}

}  // namespace

// Lets QTest::addColumn and QFETCH store and fetch a list of steps as a test column. The macro has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Pick>)

class TimeOffViewsTest : public QObject {
    Q_OBJECT

  private slots:
    // --- The dates and times of the form ---

    void picksFollowTheDateAndTimeRules_data() {
        // Each row gives the steps to apply, followed by the state expected after the last one.
        // Intermediate states are not checked, so a rule about clearing something needs a row
        // whose earlier steps set it first.
        QTest::addColumn<QList<Pick>>("picks");
        QTest::addColumn<QString>("start");  // "day HH:MM:SS", "-" for no day
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("dateError");
        QTest::addColumn<QString>("timeError");
        QTest::addColumn<int>("days");
        // Stands for an unset message: the test turns a missing error into an empty string before
        // it compares.
        const QString noError;
        const QString dateMessage = QStringLiteral("End date cannot be before start date");
        const QString timeMessage =
            QStringLiteral("End time must be greater than start time when dates are the same");
        // With no steps the times already have their defaults, 09:00 and 17:00, while both days
        // are unset and the day count is 0.
        QTest::newRow("new form") << QList<Pick>{} << "- 09:00:00"
                                  << "- 17:00:00" << noError << noError << 0;
        // Both end days count: 12 - 10 + 1 = 3.
        QTest::newRow("10 to 12 March") << QList<Pick>{startDay(10), endDay(12)} << "10 09:00:00"
                                        << "12 17:00:00" << noError << noError << 3;
        QTest::newRow("one day") << QList<Pick>{startDay(10), endDay(10)} << "10 09:00:00"
                                 << "10 17:00:00" << noError << noError << 1;
        // The end on the 12th would lie before the new start on the 13th, so the day is dropped.
        // The end time stays at 17:00, and the count falls to 0 because one day is missing.
        QTest::newRow("a start after the end clears the end")
            << QList<Pick>{startDay(10), endDay(12), startDay(13)} << "13 09:00:00"
            << "- 17:00:00" << noError << noError << 0;
        // The refused 9th leaves the 12th in place, so the count is still 3 while the message is
        // set.
        QTest::newRow("an end before the start is refused and keeps the old end")
            << QList<Pick>{startDay(10), endDay(12), endDay(9)} << "10 09:00:00"
            << "12 17:00:00" << dateMessage << noError << 3;
        // The 9th is refused while no end is set, so the end stays unset. Moving the start to the
        // 8th clears the message but does not bring the refused day back, although it would now
        // fit.
        QTest::newRow("a new start clears the date message")
            << QList<Pick>{startDay(10), endDay(9), startDay(8)} << "8 09:00:00"
            << "- 17:00:00" << noError << noError << 0;
        // The end must be strictly later than the start on the same day. 09:00 equals the start,
        // so the pick is refused and 17:00 is kept.
        QTest::newRow("same day, end at the start is refused")
            << QList<Pick>{startDay(10), endDay(10), endAt(9, 0)} << "10 09:00:00"
            << "10 17:00:00" << noError << timeMessage << 1;
        QTest::newRow("seconds are ignored: end a minute later passes")
            << QList<Pick>{startDay(10), endDay(10), endAt(9, 1)} << "10 09:00:00"
            << "10 09:01:00" << noError << noError << 1;
        // The old end, 17:00, is no longer after 18:00, so the end becomes the new start plus one
        // hour and no message appears.
        QTest::newRow("same day, start at 18:00 moves the end to 19:00")
            << QList<Pick>{startDay(10), endDay(10), startAt(18, 0)} << "10 18:00:00"
            << "10 19:00:00" << noError << noError << 1;
        QTest::newRow("same day, start at 23:30 wraps the end past midnight")
            << QList<Pick>{startDay(10), endDay(10), startAt(23, 30)} << "10 23:30:00"
            << "10 00:30:00" << noError << noError << 1;
        QTest::newRow("other days, a late start keeps the end")
            << QList<Pick>{startDay(10), endDay(11), startAt(18, 0)} << "10 18:00:00"
            << "11 17:00:00" << noError << noError << 2;
        // The end at 08:00 is refused against a start of 09:00 and sets the message. The start at
        // 07:00 is then accepted and clears it; 17:00 is still later, so the end does not move.
        QTest::newRow("an accepted time clears the time message")
            << QList<Pick>{startDay(10), endDay(10), endAt(8, 0), startAt(7, 0)} << "10 07:00:00"
            << "10 17:00:00" << noError << noError << 1;
        // The times are compared just when both days are the same. Here 08:00 is earlier than
        // 09:00 on the clock but belongs to the following day.
        QTest::newRow("other days, any end time passes")
            << QList<Pick>{startDay(10), endDay(11), endAt(8, 0)} << "10 09:00:00"
            << "11 08:00:00" << noError << noError << 2;
    }

    void picksFollowTheDateAndTimeRules() {
        QFETCH(QList<Pick>, picks);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, dateError);
        QFETCH(QString, timeError);
        QFETCH(int, days);
        // A fresh schedule per row keeps the steps of one case from leaking into the next. The
        // steps run in list order, and the order matters because a pick is judged against the
        // values already set.
        TimeOffSchedule schedule;
        for (const Pick& pick : picks) {
            pick(schedule);
        }
        // Joins day and time in the form the table uses: the 10th with "09:00:00" gives "10
        // 09:00:00", and an unset day gives "-" in front of the time.
        const auto shown = [](const std::optional<QDate>& day, const QString& time) {
            return (day ? QString::number(day->day()) : QStringLiteral("-")) + ' ' + time;
        };
        QCOMPARE(shown(schedule.startDate, schedule.startTime), start);
        QCOMPARE(shown(schedule.endDate, schedule.endTime), end);
        QCOMPARE(schedule.dateError.value_or(QString()), dateError);
        QCOMPARE(schedule.timeError.value_or(QString()), timeError);
        QCOMPARE(schedule.calculateDays(), days);
    }

    void timeTextsCombineWithTheDay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("combined");  // "" when it fails
        QTest::newRow("hours, minutes, seconds") << "09:30:15"
                                                 << "2025-03-10T09:30:15.000";
        // A text with two parts is accepted and its seconds become zero.
        QTest::newRow("no seconds") << "14:30"
                                    << "2025-03-10T14:30:00.000";
        QTest::newRow("a letter") << "09:3x:00"
                                  << "";
        // Without a colon there is a single part, so the text is refused rather than read as
        // 09:30.
        QTest::newRow("one part") << "0930"
                                  << "";
        // The shape is right, but 25 is no hour of the day, so the range is checked as well as the
        // digits.
        QTest::newRow("out of range") << "25:00:00"
                                      << "";
    }

    void timeTextsCombineWithTheDay() {
        QFETCH(QString, text);
        QFETCH(QString, combined);
        const auto moment = combineDateTime(march(10), text);
        // A failure comes back as an empty optional and is compared as an empty text.
        QCOMPARE(moment ? moment->toIsoText() : QString(), combined);
        // The result is local time: it must not be marked as UTC, and the expected texts carry no
        // zone suffix. The check applies to the rows that parse.
        if (moment) {
            QVERIFY(!moment->isUtc());
        }
    }

    // --- The requests table ---

    void eachStatusOffersItsActions_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("actions");
        // The order counts here, since it is compared with the computed list and with the buttons
        // as checkShownActions collects them.
        const QStringList all{"Edit Request", "Delete Request", "View Details"};
        const QStringList look{"View Details"};
        QTest::newRow("0 pending") << 0 << look;
        QTest::newRow("1 requested") << 1 << all;
        // Status 1 is the one value that offers editing and deleting. The loop covers 2 to 7, and
        // the rows around it add 0 and a value outside that range.
        for (int status = 2; status <= 7; ++status) {
            QTest::addRow("%d", status) << status << look;
        }
        QTest::newRow("unknown 9") << 9 << look;
    }

    void eachStatusOffersItsActions() {
        QFETCH(int, status);
        QFETCH(QStringList, actions);
        QCOMPARE(TimeOffRequestsTable::actionsFor(status), actions);
        // Checks that a real row shows the same actions as the static function reports. A failed
        // QCOMPARE inside the helper leaves just the helper, so this call stays last and nothing
        // runs after a failure.
        checkShownActions(status, actions);
    }

    void rowsShowTheirCells() {
        TimeOffRequestsTable table;
        QList<TimeOffRequestModel> requests = sampleRequestsInEveryStatus();
        // The table shortens a supervisor's name to its first word, while the details dialog shows
        // it in full.
        requests[0].supervisorName = QStringLiteral("Jane Q Doe");
        // A single-digit day, month and hour show the padding rules: the date prints day first
        // without zeros, 5/3/2025, and the time keeps them, 09:05.
        requests[0].startDate = IsoDateTime(QDate(2025, 3, 5), QTime(9, 5), false);
        requests[0].endDate = IsoDateTime(QDate(2025, 3, 5), QTime(17, 0), false);
        requests[0].createdDate = IsoDateTime(QDate(2024, 11, 12), QTime(8, 0), false);
        // A null response must give an empty cell, not a placeholder word.
        requests[0].feedBack = QString();
        // 2 is a known priority and gives "Medium" in orange. The 7 on the next request is not
        // known and falls back to "Unknown" in grey.
        requests[1].priority = 2;
        requests[2].priority = 7;
        // Three rows keep the expected lists short. The edits above have to come first, because
        // the table is filled from the list as it is at this call.
        table.setRequests(requests.mid(0, 3));
        table.resize(1000, 600);
        table.show();
        QCOMPARE(visibleTexts(table, "timeOffSupervisor"),
                 QStringList({"Jane", "Helen", "Marcus"}));
        // A row has two date labels, start and end, so the first two texts belong to the first
        // row.
        QCOMPARE(visibleTexts(table, "timeOffDates").mid(0, 2),
                 QStringList({"Start: 5/3/2025 09:05", "End: 5/3/2025 17:00"}));
        QCOMPARE(visibleTexts(table, "timeOffCreated").first(), "12/11/2024");
        QCOMPARE(visibleTexts(table, "timeOffDuration").first(), "1 day");
        QCOMPARE(visibleTexts(table, "timeOffResponse").first(), "");
        QCOMPARE(visibleTexts(table, "timeOffLeaveType"),
                 QStringList({"Vacation", "Vacation", "Sick Leave"}));
        // Chips are found in row order, so index 1 is the row with priority 2 and index 2 the row
        // with priority 7.
        const QList<CodeChip*> priorities = table.findChildren<CodeChip*>("timeOffPriority");
        QCOMPARE(priorities.at(1)->text(), "Medium");
        QCOMPARE(priorities.at(1)->color(), QColor(0xFF, 0x98, 0x00));
        QCOMPARE(priorities.at(2)->text(), "Unknown");
        QCOMPARE(priorities.at(2)->color(), QColor(0x9E, 0x9E, 0x9E));
        const QList<CodeChip*> statuses = table.findChildren<CodeChip*>("timeOffStatus");
        // An "Unknown" status has a yellow of its own, unlike the grey of an unknown priority.
        QCOMPARE(statuses.at(0)->text(), "Unknown");
        QCOMPARE(statuses.at(0)->color(), QColor(0xFB, 0xC0, 0x2D));
        QCOMPARE(statuses.at(1)->color(), QColor(0x21, 0x96, 0xF3));
        QCOMPARE(TimeOffRequestsTable::supervisorShortName(std::nullopt), "N/A");
    }

    void statusKeysPickColoursInAnyCase_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("color");
        QTest::newRow("Approved") << "Approved" << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("REJECTED") << "REJECTED" << QColor(0xF4, 0x43, 0x36);
        QTest::newRow("deleted") << "deleted" << QColor(0x75, 0x75, 0x75);
        // A key that matches no known status gets the fallback grey.
        QTest::newRow("other") << "archived" << QColor(0x9E, 0x9E, 0x9E);
    }

    void statusKeysPickColoursInAnyCase() {
        QFETCH(QString, key);
        QFETCH(QColor, color);
        QCOMPARE(timeoff::statusColor(key), color);
    }

    void anEmptyPageShowsTheHint() {
        TimeOffRequestsTable table;
        table.show();
        QCOMPARE(visibleTexts(table, "timeOffEmptyText"),
                 QStringList{"No time-off requests found"});
        QCOMPARE(visibleTexts(table, "timeOffEmptyHint"),
                 QStringList{"Click the \"Request Time-Off\" button to create your first request"});
        // The empty text takes the place of the table, so the table has to be hidden and not
        // merely empty.
        QVERIFY(!table.findChild<QWidget*>("timeOffTable")->isVisibleTo(&table));
        table.setRequests(sampleRequestsInEveryStatus());
        // The label may still exist once requests arrive; what counts is that it is no longer
        // visible.
        QVERIFY(visibleTexts(table, "timeOffEmptyText").isEmpty());
    }

    void editAndDeleteReportTheirRequest() {
        TimeOffRequestsTable table;
        // Takes the request with id "r-1", whose status offers editing and deleting. The one
        // appended next offers the same buttons but has no id to report.
        QList<TimeOffRequestModel> requests = sampleRequestsInEveryStatus().mid(1, 1);
        requests.append(sampleTimeOffRequest());  // status 1, never stored: no id
        table.setRequests(requests);
        table.show();
        QSignalSpy edits(&table, &TimeOffRequestsTable::editRequested);
        QSignalSpy deletions(&table, &TimeOffRequestsTable::deleteRequested);
        const QList<QToolButton*> editButtons = visibleButtons(table, "editRequest");
        const QList<QToolButton*> deleteButtons = visibleButtons(table, "deleteRequest");
        QCOMPARE(editButtons.size(), 2);
        QCOMPARE(deleteButtons.size(), 2);
        QCOMPARE(deleteButtons.first()->toolTip(), "Delete Request");
        QTest::mouseClick(editButtons.first(), Qt::LeftButton);
        QCOMPARE(edits.size(), 1);
        // The edit signal carries the whole request, so the receiver can fill a form without
        // looking it up; the delete signal carries just the id.
        QCOMPARE(edits.first().first().value<TimeOffRequestModel>(), requests.first());
        QTest::mouseClick(deleteButtons.first(), Qt::LeftButton);
        // This clicks the row without an id. It must stay silent, so two clicks on Delete leave
        // one signal, the one for "r-1".
        QTest::mouseClick(deleteButtons.last(), Qt::LeftButton);
        QCOMPARE(deletions.size(), 1);
        QCOMPARE(deletions.first().first().toString(), "r-1");
        // 40 by 40 is the smallest size accepted for a click target; the picker's rows have the
        // same minimum height.
        QVERIFY(editButtons.first()->width() >= 40 && editButtons.first()->height() >= 40);
    }

    // --- The details dialog ---

    void detailsListWhatTheRequestHas() {
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(2);
        request.supervisorName = QStringLiteral("Jane Q Doe");
        request.totalDays = 1;
        request.approvedBy = QStringLiteral("Grace");
        const auto rows = RequestDetailsDialog::detailRows(request);
        QStringList names;
        for (const auto& row : rows) {
            names << row.first;
        }
        // Compares names and order together. "Approved By" comes last and has a value because the
        // test set it above.
        QCOMPARE(names, QStringList({"Requestor", "Alias", "Reason", "Leave Type", "Start Date",
                                     "End Date", "Duration", "Supervisor", "Response",
                                     "Created Date", "Priority", "Status", "Approved By"}));
        // The indexes follow the names list just compared: 6 is Duration, 7 is Supervisor and 11
        // is Status. The dialog writes "1 days" where the table writes "1 day".
        QCOMPARE(rows.at(6).second, "1 days");
        QCOMPARE(rows.at(7).second, "Jane Q Doe");
        QCOMPARE(rows.at(11).second, "Verified");

        TimeOffRequestModel bare = sampleRequestsInEveryStatus().at(6);  // response ""
        // Null comments make the dialog show its placeholder label. Supervisor and Response are
        // instead left out of the rows altogether when they have nothing to show.
        bare.comment = QString();
        names.clear();
        for (const auto& row : RequestDetailsDialog::detailRows(bare)) {
            names << row.first;
        }
        QVERIFY(!names.contains("Supervisor"));
        QVERIFY(!names.contains("Response"));
        RequestDetailsDialog dialog(bare);
        auto* noComments = dialog.findChild<QLabel*>("detailNoComments");
        QVERIFY(noComments);
        QCOMPARE(noComments->text(), "No comments");
        QVERIFY(noComments->font().italic());
    }

    // --- The supervisor picker ---

    void searchFiltersByLabelAnywhereInAnyCase() {
        TimeOffScene scene;
        NetworkPictures pictures(5);
        SupervisorSearchableDropdown picker(pictures, QUrl("http://127.0.0.1:1/pictures/"));
        picker.setSupervisors(TimeOffScene::supervisors());
        auto* search = picker.findChild<QLineEdit*>("supervisorSearch");
        // Typing sends real key events and the later cases set the text directly, so the filter
        // has to react to both ways of changing the field.
        QTest::keyClicks(search, "JA");
        QCOMPARE(labels(picker.filteredSupervisors()), QStringList({"Jane Doe"}));
        // The match lies at the start of the second word, with the case of both letters swapped,
        // so neither position nor case may matter.
        search->setText("aZ");
        QCOMPARE(labels(picker.filteredSupervisors()), QStringList({"Zozer Azaze"}));
        // Three of the four labels contain this letter, and the result keeps the order of the full
        // list.
        search->setText("e");
        QCOMPARE(labels(picker.filteredSupervisors()),
                 QStringList({"Jane Doe", "Zozer Azaze", "Ravi Menon"}));
        search->clear();
        QCOMPARE(labels(picker.filteredSupervisors()), labels(TimeOffScene::supervisors()));
    }

    void aListThatArrivesLaterIsOffered() {
        NetworkPictures pictures(5);
        SupervisorSearchableDropdown picker(pictures, QUrl("http://127.0.0.1:1/pictures/"));
        picker.show();
        // Follows the order of a real load: loading starts, the list arrives while it is still on,
        // then loading ends. The list must not be lost because it came during loading.
        picker.setLoading(true);
        picker.setSupervisors(TimeOffScene::supervisors());
        picker.setLoading(false);
        picker.setExpanded(true);
        // Runs the event loop until four rows are offered, so the rows need not exist as soon as
        // the list is expanded.
        QTRY_COMPARE(offeredRows(picker).size(), 4);
    }

    // The form hands its list over on every redraw: the rows stay, and only a new list
    // replaces them.
    void rowsAreBuiltOncePerList() {
        NetworkPictures pictures(5);
        SupervisorSearchableDropdown picker(pictures, QUrl("http://127.0.0.1:1/pictures/"));
        picker.show();
        picker.setSupervisors(TimeOffScene::supervisors());
        picker.setExpanded(true);
        QTRY_COMPARE(offeredRows(picker).size(), 4);
        // A QPointer turns null when its object is destroyed, which tells a row that was kept from
        // one that was rebuilt with the same content.
        const QPointer<QAbstractButton> first = offeredRows(picker).first();
        // The list is equal in content but comes from a new call, so the picker has to compare the
        // supervisors to notice that nothing changed. A new selection must not rebuild the rows
        // either.
        picker.setSupervisors(TimeOffScene::supervisors());
        picker.setSelectedSupervisor(TimeOffScene::supervisors().at(2));
        // Objects released with deleteLater live on until this event is delivered. Without forcing
        // it, a row already marked for deletion would still look kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first);
        QCOMPARE(offeredRows(picker).first(), first.data());

        // Dropping the first supervisor makes it a different list, so the old first row must be
        // destroyed and three rows remain.
        picker.setSupervisors(TimeOffScene::supervisors().mid(1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(offeredRows(picker).size(), 3);
    }

    void tappingARowReportsItAndClosesTheList() {
        TimeOffScene scene;
        NetworkPictures pictures(5);
        SupervisorSearchableDropdown picker(pictures,
                                            scene.context().settings().employeePictureBaseUrl);
        picker.setSupervisors(TimeOffScene::supervisors());
        picker.setSelectedSupervisor(SupervisorModel{"s-3", "Unknown", "s-3.jpg"});
        picker.resize(500, 400);
        picker.show();
        QSignalSpy changes(&picker, &SupervisorSearchableDropdown::selectionChanged);
        // The taps below go through the window, so it has to be on screen before the first one.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // A tap on the search field is what opens the list here; the test does not call
        // setExpanded.
        QVERIFY(tapThroughWindow(picker.findChild<QLineEdit*>("supervisorSearch")));
        QVERIFY(picker.isExpanded());
        QTRY_COMPARE(offeredRows(picker).size(), 4);
        QList<QAbstractButton*> rows = offeredRows(picker);
        for (QAbstractButton* row : rows) {
            QVERIFY(row->height() >= 40);
        }
        // The chosen row is the one with the same value, whatever its label: the choice says
        // "Unknown", the list says "Tom Smith".
        QList<bool> marks;
        for (QAbstractButton* row : rows) {
            marks << showsCheckMark(row);
        }
        // The marks are read before a row is tapped, because the tap closes the list. Index 2 is
        // the supervisor with value "s-3".
        QCOMPARE(marks, QList<bool>({false, false, true, false}));
        QVERIFY(tapThroughWindow(rows.at(1)));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<std::optional<SupervisorModel>>(),
                 TimeOffScene::supervisors().at(1));
        QVERIFY(!picker.isExpanded());
        QVERIFY(offeredRows(picker).isEmpty());

        // The test hands the choice back to the picker, as the owner of the selection would, and
        // then expects the chip to show it.
        picker.setSelectedSupervisor(TimeOffScene::supervisors().at(1));
        auto* chip = picker.findChild<QWidget*>("supervisorChip");
        QVERIFY(chip->isVisibleTo(&picker));
        QCOMPARE(picker.findChild<QLabel*>("supervisorChipName")->text(), "Zozer Azaze");
        QVERIFY(tapThroughWindow(picker.findChild<QToolButton*>("removeSupervisor")));
        QCOMPARE(changes.size(), 2);
        // Removing the chip reports an empty selection through the same signal as choosing a row,
        // so a listener needs one handler for both.
        QCOMPARE(changes.last().first().value<std::optional<SupervisorModel>>(), std::nullopt);
        picker.setSelectedSupervisor(std::nullopt);
        // The chip goes away once the empty selection is handed back as well.
        QVERIFY(!chip->isVisibleTo(&picker));
    }

    void loadingWinsOverAnError() {
        NetworkPictures pictures(5);
        SupervisorSearchableDropdown picker(pictures, QUrl("http://127.0.0.1:1/pictures/"));
        // The checks below use isVisible, which is false for children of a window that is not
        // shown, so the picker must be shown first.
        picker.show();
        picker.setLoading(true);
        picker.setErrorText(QStringLiteral("Exception: Error fetching supervisors: x"));
        QVERIFY(picker.findChild<QWidget*>("supervisorLoading")->isVisible());
        QVERIFY(!picker.findChild<QWidget*>("supervisorErrorBox")->isVisible());
        // The error was set during loading and must be remembered: when loading ends its box
        // appears without a second setErrorText, and the normal box stays hidden.
        picker.setLoading(false);
        QVERIFY(picker.findChild<QWidget*>("supervisorErrorBox")->isVisible());
        QVERIFY(!picker.findChild<QWidget*>("supervisorBox")->isVisible());
        QCOMPARE(picker.findChild<QLabel*>("supervisorError")->text(),
                 "Exception: Error fetching supervisors: x");
    }

    void picturesArriveOnceAndAMissingOneStaysAPlaceholder() {
        TimeOffScene scene;
        NetworkPictures pictures(5);
        const QUrl base = scene.context().settings().employeePictureBaseUrl;
        const QUrl jane = TimeOffScene::supervisors().at(0).imageUrl(base);
        const QUrl ravi = TimeOffScene::supervisors().at(3).imageUrl(base);
        QSignalSpy settled(&pictures, &NetworkPictures::settled);
        // The first request for a picture returns nothing and starts the download. The repeat two
        // lines below comes while that download is still running and must join it, not start
        // another.
        QVERIFY(!pictures.picture(jane));
        QVERIFY(!pictures.picture(ravi));
        QVERIFY(!pictures.picture(jane));
        // Three calls were made for two addresses, so two signals are expected, one of them for
        // the picture that fails.
        QTRY_COMPARE(settled.size(), 2);
        QVERIFY(pictures.picture(jane));
        // Asks again after the failure. The request count below must still be 1, so a failed
        // picture is remembered and not fetched anew.
        QVERIFY(!pictures.picture(ravi));
        QVERIFY(pictures.hasFailed(ravi));
        QCOMPARE(scene.server().count("/pictures/s-1.jpg"), 1);
        QCOMPARE(scene.server().count("/pictures/ravi.jpg"), 1);
        // Picture requests must not carry the credentials header.
        QVERIFY(!scene.server().last("/pictures/s-1.jpg").hasHeader("Authorization"));
    }

    // --- Outside texts ---

    void outsideTextsStayPlainAndBounded_data() {
        QTest::addColumn<QString>("place");
        QTest::newRow("table reason and response") << "table";
        QTest::newRow("supervisor chip") << "chip";
        QTest::newRow("supervisor error box") << "supervisorError";
        QTest::newRow("form's error box") << "formError";
        QTest::newRow("details dialog") << "details";
    }

    // Markup stays letters, a 4 MB text shows its first few hundred characters, and no box grows
    // past its place.
    void outsideTextsStayPlainAndBounded() {
        QFETCH(QString, place);
        const QString markup = QStringLiteral(
            "<h1 style='font-size:300px'>Helen</h1><img src='x' height=30000><a href='x'>link</a>");
        // The markup comes first so that it survives the cut: the loop at the end finds outside
        // texts by a word inside it.
        const QString huge = markup + QString(4 * 1024 * 1024, QChar('x'));
        TimeOffScene scene;
        NetworkPictures pictures(5);
        // Declared after the scene and the pictures, so the widget is destroyed before the objects
        // it was built with.
        std::unique_ptr<QWidget> shown;
        if (place == "table") {
            TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
            request.reason = markup;
            request.feedBack = huge;
            request.supervisorName = huge;
            auto table = std::make_unique<TimeOffRequestsTable>();
            table->setRequests({request});
            shown = std::move(table);
        } else if (place == "details") {
            TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
            request.reason = huge;
            request.comment = markup;
            shown = std::make_unique<RequestDetailsDialog>(request);
        } else if (place == "formError") {
            auto form =
                std::make_unique<TimeOffRequestForm>(scene.views(), std::nullopt, "u-7", "M", "M");
            form->showSubmitFailure(huge);
            shown = std::move(form);
        } else {
            auto picker = std::make_unique<SupervisorSearchableDropdown>(
                pictures, QUrl("http://127.0.0.1:1/pictures/"));
            if (place == "chip") {
                picker->setSelectedSupervisor(SupervisorModel{"s-1", huge, ""});
            } else {
                picker->setErrorText(huge);
            }
            shown = std::move(picker);
        }
        shown->resize(900, 500);
        shown->show();
        // Sizes are meaningful after the window has been laid out, so the checks wait until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QVERIFY2(shown->sizeHint().height() < 800,
                 qPrintable(QString::number(shown->sizeHint().height())));
        int outside = 0;
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->text().contains("Helen")) {
                ++outside;
                // A QLabel guesses the format by default and would render text like this as rich
                // text, so the plain format has to be set explicitly.
                QCOMPARE(label->textFormat(), Qt::PlainText);
                // The source text has over four million characters, so this limit proves that it
                // was cut before it reached the label.
                QVERIFY2(label->text().size() < 2200, qPrintable(label->objectName()));
                QVERIFY2(label->width() <= shown->width(), qPrintable(label->objectName()));
                QVERIFY2(label->height() < 800, qPrintable(label->objectName()));
            }
        }
        // Guards against an empty pass: if no label held the outside text, the checks in the loop
        // would never have run.
        QVERIFY(outside > 0);
    }

    void aLargePhotoIsKeptAtTheDrawnSize() {
        TestHttpServer server;
        // Twelve megapixels, smooth enough to stay under the picture cap.
        QImage large(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < large.height(); ++y) {
            // Format_RGB32 stores one 32-bit value per pixel, so a scan line can be written as an
            // array of QRgb.
            auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
            for (int x = 0; x < large.width(); ++x) {
                line[x] = qRgb(x % 256, y % 256, 128);
            }
        }
        server.reply("/photo.jpg", 200, encoded(large, "JPG", 80), "image/jpeg");
        NetworkPictures pictures(5);
        const QUrl photo = server.baseUrl().resolved(QUrl("photo.jpg"));
        QSignalSpy settled(&pictures, &NetworkPictures::settled);
        QVERIFY(!pictures.picture(photo));
        QTRY_COMPARE(settled.size(), 1);
        QVERIFY(pictures.picture(photo));
        // The height is brought down to 64 and the width follows the proportions: 4000 * 64 / 3000
        // is about 85.3, kept as 85. Holding the small copy saves the memory of the full photo.
        QCOMPARE(pictures.picture(photo)->size(), QSize(85, 64));
    }

    void hostilePicturesStayThePlaceholder_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("unframed");
        QTest::addColumn<int>("dripMs");
        // A few kilobytes that declare 25 megapixels.
        QImage huge(5000, 5000, QImage::Format_Mono);
        huge.fill(0);
        QTest::newRow("5000x5000 declared") << encoded(huge, "PNG") << false << 0;
        // Noise hardly compresses, so at quality 100 the file gets larger than the cap. It is sent
        // without a length, so the size can't be judged from a header and has to be noticed while
        // the data arrives.
        QTest::newRow("over the picture cap, no length")
            << encoded(noise(3400, 3400), "JPG", 100) << true << 0;
        // The picture itself is tiny and valid. The slow delivery alone has to make it fail.
        QTest::newRow("dripped past the deadline") << encoded(noise(4, 4), "PNG") << false << 200;
    }

    void hostilePicturesStayThePlaceholder() {
        QFETCH(QByteArray, body);
        QFETCH(bool, unframed);
        QFETCH(int, dripMs);
        TestHttpServer server;
        if (unframed) {
            // Makes sure that the noise really exceeds the cap; with a smaller body this case
            // would no longer test the limit.
            QVERIFY(body.size() > kMaxPictureBytes);
            server.replyUnframed("/p.png", 200, body, "image/png");
        } else if (dripMs > 0) {
            server.replyDripBody("/p.png", 200, body, dripMs);
        } else {
            server.reply("/p.png", 200, body, "image/png");
        }
        NetworkPictures pictures(1);
        const QUrl url = server.baseUrl().resolved(QUrl("p.png"));
        QVERIFY(!pictures.picture(url));
        // Waits up to three seconds for the failure to be recorded, which leaves time for the slow
        // case to reach its deadline.
        QTRY_VERIFY_WITH_TIMEOUT(pictures.hasFailed(url), 3000);
        // After the failure the call must keep returning nothing, so the widgets stay with their
        // placeholder.
        QVERIFY(!pictures.picture(url));
    }

  private:
    static QImage noise(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        // The fixed seed gives the same pixels on each run, which keeps the encoded size stable.
        // The unsigned arithmetic wraps at 32 bits by design; the first pixel is 7 * 1664525 +
        // 1013904223 = 1025555898.
        quint32 seed = 7;
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = seed;
            }
        }
        return image;
    }

    // Encodes in memory through a QBuffer that writes into the returned array, so the tests need
    // no picture files. A quality of -1 leaves the choice to Qt's default for the format.
    static QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, quality);
        return bytes;
    }

    static void checkShownActions(int status, const QStringList& actions) {
        TimeOffRequestModel request = sampleRequestsInEveryStatus().at(1);
        // The same stored request is used for each status, so a difference in the buttons can come
        // from the status alone.
        request.status = status;
        TimeOffRequestsTable table;
        table.setRequests({request});
        table.show();
        QStringList shown;
        // Buttons are gathered by name in the order edit, delete, view, which matches the order of
        // the expected list. Their position in the row is therefore not tested.
        for (const char* name : {"editRequest", "deleteRequest", "viewDetails"}) {
            for (QToolButton* button : visibleButtons(table, name)) {
                shown << button->toolTip();
            }
        }
        QCOMPARE(shown, actions);
    }
};

// Supplies main() with the application object that widgets need, then runs the private slots. The
// generated moc file is included below it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TimeOffViewsTest)
#include "time_off_views_test.moc"
