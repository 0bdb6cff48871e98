/*
 * Shows time sheet rows as a painted table, or a message page when there are none.
 * setTimeSheetData turns each row into display strings and a chip colour with cellsOf and hands
 * them to TimeSheetRowsView, which works in two stages: layOutTexts measures the columns and
 * prepares texts and box pictures, and paintTable only places them. The view keeps the painted
 * result in drawing_ and copies it on later repaints; layOutTexts drops that picture, so whatever
 * changes the content must go through it.
 */
#include "widgets/common/time_sheet_table.h"

#include <QDateTime>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStaticText>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>

#include "widgets/common/bounded_text.h"
#include "widgets/common/icons.h"
#include "widgets/common/picture_copy.h"
#include "widgets/common/table_card.h"
#include "widgets/common/theme.h"

namespace {

const QString noValue = QStringLiteral("-");

struct Column {
    QString heading;
    // The column's part of the free width, relative to the sum of all the shares.
    int share;
};

// layOutTexts and paintRow address these columns by fixed index, so a change of order or number
// here must be made in both. The shares add up to 12.
const std::array<Column, 7> columns = {{
    {QStringLiteral("Start Time"), 2},
    {QStringLiteral("End Time"), 2},
    {QStringLiteral("Hours"), 1},
    {QStringLiteral("Punch Type"), 1},
    {QStringLiteral("Work Done"), 3},
    {QStringLiteral("Location"), 2},
    {QStringLiteral("Device"), 1},
}};

constexpr int horizontalMargin = 24;
constexpr int columnSpacing = 12;
constexpr int headingHeight = 56;
constexpr int rowHeight = 48;
// The most device pixels the table keeps as a picture (16 MB); a longer table paints its rows.
constexpr qreal largestDrawing = 4 * 1024 * 1024;

// Gives nothing both for an absent text and for one that is not an ISO date and time; a caller
// that must tell them apart checks the text first, as formatDateTime does.
std::optional<QDateTime> parseDateTime(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed;
}

QString workDoneText(const QStringList& labels) {
    return labels.isEmpty() ? noValue : labels.join(QStringLiteral(", "));
}

}  // namespace

// The headings and the rows, painted: a row is a few texts and two rounded boxes. The texts are
// laid out once per change of rows, width or pixel ratio, and drawn once after it.
class TimeSheetRowsView : public QWidget {
  public:
    explicit TimeSheetRowsView(QWidget* parent = nullptr)
        : QWidget(parent)
        , headingFont_(theme::fonts::tableHeading())
        , cellFont_(theme::fonts::tableCell())
        , hoursFont_(theme::fonts::tableHours())
        , chipFont_(theme::fonts::captionStrong())
        , boxFont_(theme::fonts::captionEmphasis()) {}

    void setRows(QList<TimeSheetCells> rows) {
        cells_ = std::move(rows);
        // The view sits in a scroll area, so its height must cover all the rows: ten rows need 56
        // + 10 * 48 = 536.
        setFixedHeight(headingHeight + rowHeight * static_cast<int>(cells_.size()));
        // Called even though a new height brings a resize event, because new rows of the same
        // number leave the size, and so resizeEvent, untouched.
        layOutTexts();
        update();
    }

  protected:
    void resizeEvent(QResizeEvent*) override { layOutTexts(); }

    // Nothing here changes between repaints but the rows and the size: the whole table is drawn
    // once into a picture and copied. Antialiased lines and glyphs cost many times a copy.
    void paintEvent(QPaintEvent* event) override {
        const qreal ratio = devicePixelRatioF();
        // The box pictures are made for one pixel ratio and would look blurred or coarse at
        // another, for instance after a move to a different screen.
        if (laidOutAt_ != ratio) {
            layOutTexts();
        }
        QPainter painter(this);
        const QSizeF pixels = QSizeF(size()) * ratio;
        // Counted in device pixels at 4 bytes each. At 1000 wide and ratio 1, 86 rows (4184 high)
        // still fit and 87 (4232 high) do not. Beyond the limit just the rows in the exposed
        // rectangle are painted, each time anew.
        if (pixels.width() * pixels.height() > largestDrawing) {
            paintTable(painter, event->rect());
            return;
        }
        if (drawing_.isNull()) {
            drawing_ = QPixmap(pixels.toSize());
            drawing_.setDevicePixelRatio(ratio);
            drawing_.fill(Qt::transparent);
            QPainter onDrawing(&drawing_);
            // Drawn on the white it lands on: a glyph blended onto clear and then onto the card
            // rounds a shade apart from one blended onto the card. Near the sides the card's
            // corners may show through, and only the separators reach there.
            onDrawing.fillRect(rect().adjusted(tableCornerRadius, 0, -tableCornerRadius, 0),
                               theme::cardWhite);
            // Painted in full whatever part is exposed now, since later repaints copy other parts
            // of this picture.
            paintTable(onDrawing, rect());
        }
        const QRect whole = rect();
        copyPicture(painter, event->region(), drawing_, {&whole, 1});
    }

  private:
    struct BoxLook {
        // Space between text and box edge at each side, so it counts twice in the box's size.
        int paddingX;
        int paddingY;
        qreal radius;
    };
    static constexpr BoxLook chipLook{8, 5, 16};
    static constexpr BoxLook locationLook{8, 4, 8};

    // The chip and the location box are pictures: antialiased rounded shapes are the dearest
    // part of a row to paint.
    struct LaidOutRow {
        QStaticText startTime;
        QStaticText endTime;
        QStaticText hours;
        QPixmap punchType;
        QStaticText workDone;
        QPixmap location;
        QStaticText device;
    };

    // Headings, dates and hours may take a second line; the other texts, and a text that would
    // overflow its row, are cut with an ellipsis. Cells come from the backend: each is bounded
    // before it is laid out, so one huge cell costs no more than a short one.
    static QStaticText wrapped(const QString& text, const QFont& font, int width) {
        QStaticText result(boundedText(text, shown_length::cell));
        result.setTextFormat(Qt::PlainText);
        result.setTextWidth(width);
        // Laid out with the font before the height is read; without it the size would be that of
        // another font.
        result.prepare(QTransform(), font);
        // A row is 48 high, so a text that wraps to more than that would run into its neighbours.
        if (result.size().height() > rowHeight) {
            return oneLine(text, font, width);
        }
        return result;
    }

    static QStaticText oneLine(const QString& text, const QFont& font, int width) {
        // Bounded before it is measured, since elidedText has to work through the text it is
        // given.
        QStaticText result(QFontMetrics(font).elidedText(boundedText(text, shown_length::cell),
                                                         Qt::ElideRight, width));
        result.setTextFormat(Qt::PlainText);
        result.prepare(QTransform(), font);
        return result;
    }

    static void drawCentred(QPainter& painter, const QStaticText& text, qreal left, qreal top,
                            qreal height) {
        // A text 16 high in a row that starts at 56 and is 48 high is drawn at 56 + 16 = 72.
        painter.drawStaticText(QPointF(left, top + (height - text.size().height()) / 2), text);
    }

    void paintTable(QPainter& painter, const QRect& area) const {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(headingFont_);
        painter.setPen(theme::grey700);
        for (size_t c = 0; c < columns.size(); ++c) {
            drawCentred(painter, headings_[c], left_[c], 0, headingHeight);
        }
        // Turns the exposed rectangle into row numbers. An area from 200 to 299 gives (200 - 56) /
        // 48 = 3 and (299 - 56) / 48 = 5, so rows 3 to 5 are painted. The lower bound of 0 covers
        // an area that begins in the headings; without rows last is -1 and the loop does not run.
        const int first = std::max(0, (area.top() - headingHeight) / rowHeight);
        const int last = std::min(static_cast<int>(rows_.size()) - 1,
                                  (area.bottom() - headingHeight) / rowHeight);
        for (int r = first; r <= last; ++r) {
            paintRow(painter, rows_[r], headingHeight + r * rowHeight);
        }
    }

    void layOutTexts() {
        int shareTotal = 0;
        for (const Column& column : columns) {
            shareTotal += column.share;
        }
        // What remains after both side margins and the six gaps, never below zero on a very narrow
        // widget. A width of 900 leaves 900 - 48 - 72 = 780, or 65 for each share.
        const int available = std::max(0, width() - 2 * horizontalMargin -
                                              columnSpacing * static_cast<int>(columns.size() - 1));
        int x = horizontalMargin;
        for (size_t c = 0; c < columns.size(); ++c) {
            left_[c] = x;
            // Multiplied before dividing, so whole numbers lose less than one pixel per column. At
            // width 900 the first column is 130 wide and the second starts at 24 + 130 + 12 = 166.
            width_[c] = available * columns[c].share / shareTotal;
            x += width_[c] + columnSpacing;
            headings_[c] = wrapped(columns[c].heading, headingFont_, width_[c]);
        }
        // Dropped together with the old layout, so the next paint cannot copy a picture of former
        // rows or widths.
        drawing_ = QPixmap();
        laidOutAt_ = devicePixelRatioF();
        // Rebuilt from cells_ as a whole, because a new width can change where any text wraps or
        // is cut.
        rows_.clear();
        rows_.reserve(cells_.size());
        for (const TimeSheetCells& cells : cells_) {
            QColor chipGround = cells.punchTypeColor;
            // The chip's ground is its text colour made faint: alpha 30 of 255 is about 12
            // percent.
            chipGround.setAlpha(30);
            rows_.append({
                wrapped(cells.startTime, cellFont_, width_[0]),
                wrapped(cells.endTime, cellFont_, width_[1]),
                wrapped(cells.hours, hoursFont_, width_[2]),
                boxed(cells.punchType, chipFont_, chipLook, width_[3], chipGround,
                      cells.punchTypeColor),
                oneLine(cells.workDone, cellFont_, width_[4]),
                boxed(cells.location, boxFont_, locationLook, width_[5], theme::grey100,
                      theme::grey800),
                oneLine(cells.device, cellFont_, width_[6]),
            });
        }
    }

    void paintRow(QPainter& painter, const LaidOutRow& row, int top) const {
        painter.setPen(theme::hairline);
        // Drawn over the full width, past the side margins, so the separators reach the card's
        // edges.
        painter.drawLine(0, top, width(), top);

        // The texts are grouped by font and pen and not by column order, to save state changes.
        // The font set must be the one the text was prepared with, or Qt lays it out again while
        // painting.
        painter.setFont(cellFont_);
        painter.setPen(theme::grey800);
        drawCentred(painter, row.startTime, left_[0], top, rowHeight);
        drawCentred(painter, row.endTime, left_[1], top, rowHeight);
        drawCentred(painter, row.workDone, left_[4], top, rowHeight);
        drawCentred(painter, row.device, left_[6], top, rowHeight);

        painter.setFont(hoursFont_);
        painter.setPen(theme::linkBlue);
        drawCentred(painter, row.hours, left_[2], top, rowHeight);

        drawBoxed(painter, row.punchType, left_[3], top);
        drawBoxed(painter, row.location, left_[5], top);
    }

    static void drawBoxed(QPainter& painter, const QPixmap& box, int left, int top) {
        // QPixmap::height() counts device pixels while the row is measured in logical ones: a box
        // 52 pixels high at ratio 2 is 26 high here and starts 11 below the row's top.
        const qreal boxHeight = box.height() / box.devicePixelRatio();
        painter.drawPixmap(QPointF(left, top + (rowHeight - boxHeight) / 2), box);
    }

    // A text in a rounded box as wide as the text, cut to fit the column.
    QPixmap boxed(const QString& text, const QFont& font, BoxLook look, int columnWidth,
                  const QColor& ground, const QColor& ink) const {
        // The padding is taken off before the text is cut, so the finished box stays within its
        // column: a chip in a column of 65 leaves 49 for the text.
        const QStaticText shown = oneLine(text, font, columnWidth - 2 * look.paddingX);
        const QSizeF size = shown.size() + QSizeF(2 * look.paddingX, 2 * look.paddingY);
        const qreal ratio = devicePixelRatioF();
        QPixmap box((size * ratio).toSize());
        box.setDevicePixelRatio(ratio);
        box.fill(Qt::transparent);
        QPainter painter(&box);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(QPointF(0, 0), size), look.radius, look.radius);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawStaticText(QPointF(look.paddingX, look.paddingY), shown);
        return box;
    }

    QFont headingFont_;
    QFont cellFont_;
    QFont hoursFont_;
    QFont chipFont_;
    QFont boxFont_;
    // The cells as given, kept beside their layout so that a resize can lay them out again without
    // the caller.
    QList<TimeSheetCells> cells_;
    QList<LaidOutRow> rows_;
    std::array<int, columns.size()> left_{};
    std::array<int, columns.size()> width_{};
    std::array<QStaticText, columns.size()> headings_;
    // The pixel ratio of the boxes' pictures.
    qreal laidOutAt_ = 0;
    // The table as paintTable drew it; null until the next paint after a change of rows, width
    // or pixel ratio.
    QPixmap drawing_;
};

// The parts must exist before the last call, which fills rows_ and picks a page.
TimeSheetTable::TimeSheetTable(QList<TimeSheetRow> timeSheetData, QWidget* parent)
    : QWidget(parent), pages_(new QStackedLayout(this)) {
    pages_->setContentsMargins(0, 0, 0, 0);
    emptyPage_ =
        statePage(icons::clock(64, theme::grey400), QStringLiteral("No timesheet data found"),
                  QStringLiteral("timeSheetEmpty"));

    rows_ = new TimeSheetRowsView;
    tablePage_ = tableCard(QStringLiteral("timeSheetTable"), rows_,
                           {QColor(0, 0, 0, 12), QPointF(0, 4), 10});

    // Added first because a stacked layout shows its first page by itself: with empty data
    // setTimeSheetData returns early, as nothing differs from the initial state, and never chooses
    // a page.
    pages_->addWidget(emptyPage_);
    pages_->addWidget(tablePage_);
    setTimeSheetData(timeSheetData);
}

QWidget* TimeSheetTable::statePage(const QPixmap& icon, const QString& text,
                                   const QString& objectName) {
    auto* page = new QWidget;
    page->setObjectName(objectName);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(16);
    auto* picture = new QLabel;
    picture->setPixmap(icon);
    auto* label = new QLabel(text);
    // A name of its own for the style sheet to select: the page timeSheetEmpty gets the label
    // timeSheetEmptyText.
    label->setObjectName(objectName + QStringLiteral("Text"));
    label->setFont(theme::fonts::emptyTable());
    // Equal stretches above and below hold the icon and text in the vertical middle.
    column->addStretch();
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

void TimeSheetTable::setTimeSheetData(const QList<TimeSheetRow>& timeSheetData) {
    // Equal data keeps the present layout and picture, so a refresh that brings nothing new costs
    // one comparison.
    if (timeSheetData == timeSheetData_) {
        return;
    }
    timeSheetData_ = timeSheetData;
    QList<TimeSheetCells> cells;
    cells.reserve(timeSheetData_.size());
    for (const TimeSheetRow& row : timeSheetData_) {
        cells.append(cellsOf(row));
    }
    rows_->setRows(std::move(cells));
    pages_->setCurrentWidget(timeSheetData_.isEmpty() ? emptyPage_ : tablePage_);
}

QString TimeSheetTable::formatDateTime(const std::optional<QString>& dateTime) {
    if (!dateTime) {
        return noValue;
    }
    const auto parsed = parseDateTime(dateTime);
    if (!parsed) {
        // A text that cannot be parsed is shown as it came, so the reader still sees what was
        // recorded.
        return *dateTime;
    }
    // A time without a zone is shown as written, one with a zone or offset in UTC: 10:00 at +02:00
    // appears as 08:00.
    const QDateTime shown = parsed->timeSpec() == Qt::LocalTime ? *parsed : parsed->toUTC();
    return shown.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString TimeSheetTable::calculateHoursWorked(const std::optional<QString>& startDateTime,
                                             const std::optional<QString>& endDateTime) {
    const auto start = parseDateTime(startDateTime);
    const auto end = parseDateTime(endDateTime);
    // One missing or unreadable end leaves the hours cell empty, not with the dash used for other
    // absent values.
    if (!start || !end) {
        return {};
    }
    // Whole minutes, with leftover seconds dropped. From 08:15 to 16:00 is 465 minutes: 465 / 60 =
    // 7 hours, and 465 - 420 leaves 45, shown as 7h 45m.
    const qint64 minutes = start->msecsTo(*end) / 60'000;
    const qint64 hours = minutes / 60;
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes - 60 * hours);
}

QColor TimeSheetTable::getPunchTypeColor(const std::optional<QString>& punchType) {
    // Lower-cased for the comparison only, while the cell keeps the original spelling. An absent
    // type becomes an empty string and, like an unknown one, falls through to grey.
    const QString type = punchType.value_or(QString()).toLower();
    if (type == QStringLiteral("in")) {
        return theme::successGreen;
    }
    if (type == QStringLiteral("out")) {
        return theme::primary;
    }
    if (type == QStringLiteral("break")) {
        return theme::breakOrange;
    }
    return theme::grey500;
}

TimeSheetCells TimeSheetTable::cellsOf(const TimeSheetRow& row) {
    // The values are matched to the fields by position, so their order must follow the struct's
    // declaration.
    return {
        formatDateTime(row.startDateTime),
        formatDateTime(row.endDateTime),
        calculateHoursWorked(row.startDateTime, row.endDateTime),
        row.punchType.value_or(noValue),
        getPunchTypeColor(row.punchType),
        workDoneText(row.workDone),
        row.siteLocation.value_or(QStringLiteral("Unknown")),
        row.deviceName.value_or(noValue),
    };
}
