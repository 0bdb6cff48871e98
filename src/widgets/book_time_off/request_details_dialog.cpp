/*
 * Shows one request read-only: label and value rows first, then the reason and the comments in
 * boxes of their own, all inside a scroll area with "Close" below it. detailRows() decides which
 * rows there are and in what order, without touching a widget, and the constructor turns each pair
 * into a row. The text goes through one helper that bounds its length and keeps it plain.
 */
#include "widgets/book_time_off/request_details_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "models/time_off_codes.h"
#include "widgets/book_time_off/time_off_texts.h"
#include "widgets/common/bounded_text.h"
#include "widgets/common/styled_label.h"
#include "widgets/common/theme.h"
#include "widgets/common/thin_scroll_area.h"

namespace {

constexpr int contentWidth = 400;
constexpr int labelWidth = 120;

// Request texts are typed by people, so the label is forced to plain text: a value such as
// "<b>x</b>" appears as typed instead of being read as markup. Callers with longer texts pass
// their own limit.
QLabel* text(const QString& value, const char* name, const QFont& font,
             int maxChars = shown_length::message) {
    QLabel* label =
        styledLabel(boundedText(value, maxChars), font, QLatin1String(name), Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A detail row: "Label:" in a column of its own, the value wrapping beside it.
QWidget* buildDetailRow(const QString& label, const QString& value) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    QLabel* name = text(label + QLatin1Char(':'), "detailLabel", theme::fonts::bodyEmphasis());
    // A fixed 120 of the 400 wide content makes the values start at the same place in each row and
    // leaves them 280 to wrap in.
    name->setFixedWidth(labelWidth);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(text(value, "detailValue", theme::fonts::body()), 1);
    return row;
}

// Takes a finished label rather than a string, so the caller can choose its name, font and length
// limit first. The column's spacing is zero, so the gaps are added here by hand.
void addTextBox(QVBoxLayout* column, const QString& heading, QLabel* body) {
    column->addSpacing(12);
    column->addWidget(text(heading, "detailLabel", theme::fonts::bodyEmphasis()));
    column->addSpacing(4);
    body->setProperty("detailBox", true);
    column->addWidget(body);
}

}  // namespace

RequestDetailsDialog::RequestDetailsDialog(const TimeOffRequestModel& request, QWidget* parent)
    : RoundedDialog(parent, 16, true) {
    setObjectName(QStringLiteral("requestDetails"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(16);
    outer->addWidget(
        text(QStringLiteral("Request Details"), "detailsTitle", theme::fonts::dialogTitle()));

    auto* content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto& [label, value] : detailRows(request)) {
        column->addWidget(buildDetailRow(label, value));
    }
    addTextBox(column, QStringLiteral("Reason:"),
               text(request.reason, "detailReason", theme::fonts::body(), shown_length::note));
    QLabel* comments =
        request.comment.isEmpty()
            ? text(QStringLiteral("No comments"), "detailNoComments", theme::fonts::body())
            : text(request.comment, "detailComment", theme::fonts::body(), shown_length::note);
    if (request.comment.isEmpty()) {
        // font() gives a copy, so the italic version has to be set back on the label.
        QFont italic = comments->font();
        italic.setItalic(true);
        comments->setFont(italic);
    }
    addTextBox(column, QStringLiteral("Comments:"), comments);

    QScrollArea* scroll = thinScrollArea();
    scroll->setWidget(content);
    // Must come after setWidget(), which turns the background fill on for the widget it is given.
    content->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(contentWidth + 12);
    content->adjustSize();
    // The area asks for its content's height up to 560: content 300 high shows whole, content 800
    // high gets 560 and scrolls. adjustSize() runs first so that the wrapped texts are laid out.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), 560));
    outer->addWidget(scroll, 1);

    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("closeDetails"));
    close->setProperty("look", QStringLiteral("textButton"));
    close->setMinimumSize(88, 44);
    close->setFont(theme::fonts::bodyEmphasis());
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    outer->addWidget(close, 0, Qt::AlignRight);
}

// Rows up to "Duration" and the created date, priority and status are there for every request. The
// others depend on their own field being set, not on the status.
QList<QPair<QString, QString>> RequestDetailsDialog::detailRows(const TimeOffRequestModel& r) {
    QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Requestor"), r.fullName},
        {QStringLiteral("Alias"), r.aliasName},
        {QStringLiteral("Reason"), r.reason},
        {QStringLiteral("Leave Type"), leaveTypeText(r.type)},
        {QStringLiteral("Start Date"), timeoff::formatDateTime(r.startDate)},
        {QStringLiteral("End Date"), timeoff::formatDateTime(r.endDate)},
        {QStringLiteral("Duration"), QStringLiteral("%1 days").arg(r.totalDaysCalculated())},
    };
    if (r.supervisorName) {
        rows.append({QStringLiteral("Supervisor"), *r.supervisorName});
    }
    // A response that is set but empty gets no row, unlike the other optional fields, which are
    // tested only for being set.
    if (r.feedBack && !r.feedBack->isEmpty()) {
        rows.append({QStringLiteral("Response"), *r.feedBack});
    }
    rows.append({QStringLiteral("Created Date"), timeoff::formatDateTime(r.createdDate)});
    rows.append({QStringLiteral("Priority"), timeOffPriority(r.priority).text});
    rows.append({QStringLiteral("Status"), timeOffStatus(r.status).displayText});
    if (r.approvedDate) {
        rows.append({QStringLiteral("Approved Date"), timeoff::formatDateTime(*r.approvedDate)});
    }
    if (r.approvedBy) {
        rows.append({QStringLiteral("Approved By"), *r.approvedBy});
    }
    if (r.rejectionReason) {
        rows.append({QStringLiteral("Rejection Reason"), *r.rejectionReason});
    }
    return rows;
}
