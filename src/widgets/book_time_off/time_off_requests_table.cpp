/*
 * Shows one page of time-off requests as a grid of labels, chips and icon buttons, or a hint page
 * when the list is empty. The constructor builds both pages once. setRequests then discards the
 * old grid with its widgets, lays out headings, has addRow fill each request's cells and finally
 * picks the page to show. Column positions are shared by hand between the columns table and
 * addRow. Edit and delete leave the widget as signals and change nothing here, so the rows stay as
 * they are until setRequests is called again.
 */
#include "widgets/book_time_off/time_off_requests_table.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "models/time_off_codes.h"
#include "widgets/book_time_off/request_details_dialog.h"
#include "widgets/book_time_off/time_off_texts.h"
#include "widgets/common/action_icons.h"
#include "widgets/common/bounded_text.h"
#include "widgets/common/code_chip.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/styled_label.h"
#include "widgets/common/table_card.h"
#include "widgets/common/theme.h"
#include "widgets/common/touch_target.h"

namespace {

// These texts are at once the tooltip, the accessible name and the key by which actionsOf picks a
// button. actionsOf treats whatever is neither edit nor delete as details, so a new action needs
// its own branch there.
const QString editAction = QStringLiteral("Edit Request");
const QString deleteAction = QStringLiteral("Delete Request");
const QString detailsAction = QStringLiteral("View Details");

struct Column {
    QString heading;
    int flex;
    int minimumWidth;  // what stays readable in a narrow panel; the rest is shared by flex
};

// The order is the grid column order, and addRow places its cells by literal index 0 to 8, so
// moving an entry here means moving its cell there. The flex values add up to 13, which gives
// "Date & Time" 3 parts of the stretch and "Reason" 2.
const std::array<Column, 9> columns = {{
    {QStringLiteral("Reason"), 2, 56},
    {QStringLiteral("Date & Time"), 3, 0},
    {QStringLiteral("Duration"), 1, 0},
    {QStringLiteral("SuperVisor"), 1, 56},
    {QStringLiteral("Response"), 2, 48},
    {QStringLiteral("Created"), 1, 0},
    {QStringLiteral("Priority"), 1, 0},
    {QStringLiteral("Status"), 1, 0},
    {QStringLiteral("Actions"), 1, 3 * 40},  // three finger targets
}};

constexpr int headingHeight = 56;
constexpr int rowHeight = 64;
constexpr int actionSize = touch::minimumTarget;

// Plain and bounded: a record's texts come from the backend, and a row's height must not come
// from rendering them.
QLabel* cell(const QString& text, const char* name, const QFont& font, bool elided = false) {
    // The text is cut before it is simplified, so whitespace is collapsed only in the bounded
    // part. simplified() also turns line breaks into spaces, which keeps a cell from growing by
    // extra lines.
    const QString shown = boundedText(text, shown_length::cell).simplified();
    if (elided) {
        return styledLabel<ElidedLabel>(shown, font, QLatin1String(name), Qt::PlainText);
    }
    return styledLabel(shown, font, QLatin1String(name), Qt::PlainText);
}

// Puts two widgets in one grid cell, the stretches above and below keeping the pair vertically
// centred. The box becomes the parent of both, so deleting the box during a rebuild frees them
// too.
QWidget* stacked(QWidget* top, QWidget* bottom) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch();
    column->addWidget(top);
    column->addWidget(bottom);
    column->addStretch();
    return box;
}

QToolButton* actionButton(const QString& name, const char* objectName, const QPixmap& icon) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(objectName));
    // The button shows only an icon, so its name reaches the user through the tooltip and
    // assistive technology through the accessible name.
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(actionSize, actionSize);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

TimeOffRequestsTable::TimeOffRequestsTable(QWidget* parent)
    : QWidget(parent), pages_(new QStackedLayout(this)) {
    pages_->setContentsMargins(0, 0, 0, 0);

    emptyPage_ = new QWidget;
    emptyPage_->setObjectName(QStringLiteral("timeOffEmpty"));
    auto* emptyColumn = new QVBoxLayout(emptyPage_);
    emptyColumn->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(icons::calendarBusy(64, theme::grey400));
    emptyColumn->addStretch();
    emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(cell(QStringLiteral("No time-off requests found"), "timeOffEmptyText",
                                theme::fonts::emptyTable()),
                           0, Qt::AlignHCenter);
    emptyColumn->addWidget(
        cell(QStringLiteral("Click the \"Request Time-Off\" button to create your first request"),
             "timeOffEmptyHint", theme::fonts::body()),
        0, Qt::AlignHCenter);
    emptyColumn->addStretch();

    rowsHost_ = new QWidget;
    rowsHost_->setObjectName(QStringLiteral("timeOffRows"));
    tablePage_ =
        tableCard(QStringLiteral("timeOffTable"), rowsHost_, {theme::hairline, QPointF(0, 4), 10});

    pages_->addWidget(emptyPage_);
    pages_->addWidget(tablePage_);
    // This comes last because setRequests needs rowsHost_ and both pages in place. The empty list
    // leaves the hint showing until the first real page of requests arrives.
    setRequests({});
}

void TimeOffRequestsTable::setRequests(const QList<TimeOffRequestModel>& requests) {
    requests_ = requests;
    // The rows are built anew: a page holds at most a few dozen requests.
    delete grid_;
    // Deleting a layout leaves its widgets alive as children of rowsHost_, so they are deleted
    // separately. Only direct children are taken: the labels inside a stacked box die with that
    // box, and listing them as well would delete them twice.
    qDeleteAll(rowsHost_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // A widget accepts a new layout only once the old one is gone, hence the delete above. A fresh
    // grid also drops the row heights and the stretch row set for the previous list.
    grid_ = new QGridLayout(rowsHost_);
    grid_->setContentsMargins(12, 0, 12, 8);
    // 8 rather than 12 between columns: three finger-sized actions must fit a clock screen tab.
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(0);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        grid_->setColumnStretch(c, columns[c].flex);
        grid_->setColumnMinimumWidth(c, columns[c].minimumWidth);
        // Headings give way before the cells do in a narrow panel.
        auto* heading =
            cell(columns[c].heading, "timeOffHeading", theme::fonts::tableHeading(), true);
        heading->setFixedHeight(headingHeight);
        grid_->addWidget(heading, 0, c);
    }
    for (int r = 0; r < requests_.size(); ++r) {
        // Row 0 holds the headings and each request takes two grid rows, a separator and its
        // cells. With three requests the separators are in rows 1, 3 and 5 and the cells in rows
        // 2, 4 and 6.
        addRow(1 + 2 * r, requests_.at(r));
    }
    // The first unused row, 7 for three requests, takes all spare height, so a short list stays at
    // the top instead of spreading out.
    grid_->setRowStretch(1 + 2 * static_cast<int>(requests_.size()), 1);
    pages_->setCurrentWidget(requests_.isEmpty() ? emptyPage_ : tablePage_);
}

void TimeOffRequestsTable::addRow(int row, const TimeOffRequestModel& request) {
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("timeOffRowLine"));
    line->setFixedHeight(1);
    grid_->addWidget(line, row, 0, 1, static_cast<int>(columns.size()));

    // The row passed in belongs to the separator, which spans all columns; the cells go into the
    // one below it.
    const int at = row + 1;
    grid_->setRowMinimumHeight(at, rowHeight);
    const QFont small = theme::fonts::captionEmphasis();
    grid_->addWidget(
        stacked(
            cell(request.reason, "timeOffReason", theme::fonts::bodyEmphasis(), true),
            cell(leaveTypeText(request.type), "timeOffLeaveType", theme::fonts::caption(), true)),
        at, 0);
    grid_->addWidget(
        stacked(cell(QStringLiteral("Start: ") + timeoff::formatDateTime(request.startDate),
                     "timeOffDates", small),
                cell(QStringLiteral("End: ") + timeoff::formatDateTime(request.endDate),
                     "timeOffDates", small)),
        at, 1);
    // The explicit alignment keeps a widget at its own size at the left of the column. Without it
    // the grid would stretch the chips and the action box to fill their cells.
    grid_->addWidget(
        cell(timeoff::dayCount(request.totalDaysCalculated()), "timeOffDuration", small), at, 2,
        Qt::AlignLeft | Qt::AlignVCenter);
    grid_->addWidget(cell(supervisorShortName(request.supervisorName), "timeOffSupervisor",
                          theme::fonts::bodyEmphasis(), true),
                     at, 3);
    // A request without feedback gets a blank cell, unlike a missing supervisor, which is spelled
    // out as "N/A".
    grid_->addWidget(cell(request.feedBack.value_or(QString()), "timeOffResponse", small, true), at,
                     4);
    grid_->addWidget(cell(timeoff::formatDateOnly(request.createdDate), "timeOffCreated", small),
                     at, 5);
    const TimeOffPriorityCode priority = timeOffPriority(request.priority);
    auto* priorityChip = new CodeChip(priority.text, QColor::fromRgba(priority.argb), 8, small);
    priorityChip->setObjectName(QStringLiteral("timeOffPriority"));
    grid_->addWidget(priorityChip, at, 6, Qt::AlignLeft | Qt::AlignVCenter);
    const TimeOffStatusCode status = timeOffStatus(request.status);
    auto* statusChip = new CodeChip(status.displayText, timeoff::statusColor(status.key), 16,
                                    theme::fonts::captionStrong());
    statusChip->setObjectName(QStringLiteral("timeOffStatus"));
    grid_->addWidget(statusChip, at, 7, Qt::AlignLeft | Qt::AlignVCenter);
    grid_->addWidget(actionsOf(request), at, 8, Qt::AlignLeft | Qt::AlignVCenter);
}

QWidget* TimeOffRequestsTable::actionsOf(const TimeOffRequestModel& request) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("timeOffActions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The buttons follow the order given by actionsFor, which makes that method the one place
    // deciding what a status allows.
    for (const QString& action : actionsFor(request.status)) {
        QToolButton* button = nullptr;
        if (action == editAction) {
            button = actionButton(action, "editRequest", icons::pencil(18, theme::linkBlue));
            // The lambda holds its own copy of the request, because the reference passed in need
            // not outlive this call while the button can be clicked much later.
            connect(button, &QToolButton::clicked, this,
                    [this, request] { emit editRequested(request); });
        } else if (action == deleteAction) {
            button = actionButton(action, "deleteRequest", icons::bin(18, theme::primary));
            connect(button, &QToolButton::clicked, this, [this, id = request.id] {
                // A request the backend has not stored has nothing to withdraw.
                if (id) {
                    emit deleteRequested(*id);
                }
            });
        } else {
            button = actionButton(action, "viewDetails", icons::eye(18, theme::grey600));
            connect(button, &QToolButton::clicked, this,
                    [this, request] { showRequestDetails(request); });
        }
        row->addWidget(button);
    }
    return box;
}

void TimeOffRequestsTable::showRequestDetails(const TimeOffRequestModel& request) {
    auto* dialog = new RequestDetailsDialog(request, this);
    // open() returns at once, so no caller is left to free the dialog; it deletes itself when
    // closed. Its parent is the table rather than a row, so rebuilding the rows does not take it
    // away.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QStringList TimeOffRequestsTable::actionsFor(int status) {
    if (status == kTimeOffRequested) {
        return {editAction, deleteAction, detailsAction};
    }
    return {detailsAction};
}

QString TimeOffRequestsTable::supervisorShortName(const std::optional<QString>& supervisorName) {
    if (!supervisorName) {
        return QStringLiteral("N/A");
    }
    // "Ana Maria Lopez" becomes "Ana". A name that is present but empty stays empty, since only an
    // absent one gives "N/A".
    return supervisorName->section(QLatin1Char(' '), 0, 0);
}
