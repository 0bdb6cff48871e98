/*
 * Renders the work-done picker and the timesheet table inside a white panel and hands each to the
 * gallery as a named picture. Each shot builds its own widgets, so no selection carries over from
 * one to the next. The picker reads its place through a SiteFix over a fake location source, which
 * lets a fixed coordinate stand for each yard.
 */
#include <QJsonArray>
#include <QVBoxLayout>
#include <memory>

#include "fake_location_source.h"
#include "gallery.h"
#include "sample_time_sheet.h"
#include "services/site_fix.h"
#include "widgets/common/theme.h"
#include "widgets/common/time_sheet_table.h"
#include "widgets/work_done_selection_widget.h"

namespace {

// The white right-hand panel of the clock screen around a tab's view.
std::unique_ptr<QWidget> panel(QWidget* view) {
    auto frame = Gallery::ground(theme::cardWhite);
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(20, 20, 20, 20);
    // The layout makes the frame the parent of the view, so destroying the returned frame also
    // deletes the view that callers create with new.
    layout->addWidget(view);
    return frame;
}

// One yard to draw: the name used in the picture's file name, the position the fake source
// reports, and the items selected in the second shot.
struct YardShot {
    QString name;
    QGeoCoordinate position;
    QStringList chosen;
};

}  // namespace

void addClockPartShots(Gallery& gallery) {
    const QList<YardShot> yards = {
        {QStringLiteral("vividere"),
         QGeoCoordinate(49.24848, -122.74733),
         {QStringLiteral("Grain - Bulk to Bag"), QStringLiteral("Plastic - Totes"),
          QStringLiteral("Pulp")}},
        {QStringLiteral("riderur"),
         QGeoCoordinate(49.16653, -122.95787),
         {QStringLiteral("Malt"), QStringLiteral("Shuttle Wagon"), QStringLiteral("Bentonite")}},
        {QStringLiteral("dode"),
         QGeoCoordinate(49.19123, -122.93161),
         {QStringLiteral("Grain - Bulk to Bulk"), QStringLiteral("Maintenance - Projects"),
          QStringLiteral("Top Pick / Reach Stacker")}},
    };
    for (const YardShot& yard : yards) {
        // Two shots for each yard, first without and then with a selection, such as
        // "work-done-dode-nothing-chosen" and "work-done-dode-three-chosen".
        for (const bool withChoice : {false, true}) {
            FakeLocationSource location;
            location.position = yard.position;
            // The view receives a pointer to site, and site one to location. Declared in this
            // order, they outlive the frame, which is destroyed first and takes the view with it.
            SiteFix site(&location);
            auto* view = new WorkDoneSelectionWidget(&site);
            view->setRecordShiftType(QStringLiteral("Hourly"));
            if (withChoice) {
                view->setSelectedItems(yard.chosen);
            }
            auto frame = panel(view);
            gallery.shot(QStringLiteral("work-done-%1-%2")
                             .arg(yard.name, withChoice ? QStringLiteral("three-chosen")
                                                        : QStringLiteral("nothing-chosen")),
                         *frame, {820, 640});
        }
    }
    {
        FakeLocationSource location;
        location.position = yards.first().position;
        SiteFix site(&location);
        auto* view = new WorkDoneSelectionWidget(&site);
        // Sets the current shift type, where the yard shots set the record's shift type.
        view->setCurrentShiftType(QStringLiteral("Piece Work/Hourly"));
        view->setSelectedItems({QStringLiteral("Grain - Bulk to Bag")});
        auto frame = panel(view);
        gallery.shot(QStringLiteral("work-done-piece-work"), *frame, {820, 640});
    }
    {
        auto frame = panel(new TimeSheetTable(readTimeSheetRowList(sampleTimeSheetRows())));
        gallery.shot(QStringLiteral("time-sheet-rows"), *frame, {820, 480});
    }
    {
        // Built without rows, to show the table's empty state.
        auto frame = panel(new TimeSheetTable);
        gallery.shot(QStringLiteral("time-sheet-empty"), *frame, {820, 480});
    }
}
