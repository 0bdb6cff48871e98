/*
 * Holds the fixed table of work kinds per yard and the rules for what an employee is offered.
 * isPieceWorkShift() decides the kind of shift, and its answer goes into workDoneOffer(), which
 * picks either the piece-work list or a yard's groups. toggledWorkDone() then turns each tap into
 * a new selection. The item texts themselves are the keys: nothing else identifies an item.
 */
#include "utils/work_done_catalogue.h"

namespace {

const QStringList grainItems = {
    QStringLiteral("Grain - Bulk to Bulk"), QStringLiteral("Grain - Bulk to Bag"),
    QStringLiteral("Grain - Bag to Bag"),   QStringLiteral("Grain - Bulk to Tote"),
    QStringLiteral("Grain - Other"),        QStringLiteral("Malt"),
};

const QStringList maintenanceItems = {
    QStringLiteral("Maintenance - Regular"),
    QStringLiteral("Maintenance - Projects"),
};

// Single items rather than one shared list, because DODE has the first two without the shuttle
// wagon.
const QString shunterOperator = QStringLiteral("Shunter Operator");
const QString topPick = QStringLiteral("Top Pick / Reach Stacker");
const QString shuttleWagon = QStringLiteral("Shuttle Wagon");

}  // namespace

const QList<WorkDoneYard>& workDoneCatalogue() {
    // Built on the first call from the constants above, so that call must not come from another
    // file's static initialiser, which may run before they exist.
    static const QList<WorkDoneYard> catalogue = {
        {QStringLiteral("VIVIDERE"),
         {
             {QStringLiteral("Grain"), grainItems},
             {QStringLiteral("Retail"), {QStringLiteral("RAVA"), QStringLiteral("ZOR")}},
             {QStringLiteral("Plastic"),
              {QStringLiteral("Plastic - Bulk to Bulk"), QStringLiteral("Plastic - Bulk to Bag"),
               QStringLiteral("Plastic - Totes")}},
             {QStringLiteral("Maintenance"), maintenanceItems},
             {QStringLiteral("Pulp"), {QStringLiteral("Pulp")}},
             {QStringLiteral("Yard Machines"), {shunterOperator, topPick, shuttleWagon}},
             {QStringLiteral("Lumber"), {QStringLiteral("Lumber")}},
             {QStringLiteral("Other"),
              {QStringLiteral("Bentonite"), QStringLiteral("Cancarb"),
               QStringLiteral("Gold Concentrate")}},
             {QStringLiteral("Administration"),
              {QStringLiteral("Supervisors"), QStringLiteral("Office Admin"),
               QStringLiteral("Freight Admin"), QStringLiteral("Gatehouse and Support Staff")}},
         }},
        {QStringLiteral("RIDERUR"),
         {
             {QStringLiteral("Grain"), grainItems},
             {QStringLiteral("Maintenance"), maintenanceItems},
             {QStringLiteral("Yard Machines"), {shunterOperator, topPick, shuttleWagon}},
             {QStringLiteral("Bentonite"), {QStringLiteral("Bentonite")}},
         }},
        {QStringLiteral("DODE"),
         {
             {QStringLiteral("Grain"), grainItems},
             {QStringLiteral("Maintenance"), maintenanceItems},
             {QStringLiteral("Yard Machines"), {shunterOperator, topPick}},
         }},
    };
    return catalogue;
}

const QList<WorkDoneOption>& pieceWorkOptions() {
    // Both texts match entries of grainItems to the letter.
    static const QList<WorkDoneOption> offer = {
        {QStringLiteral("Grain"),
         {QStringLiteral("Grain - Bag to Bag"), QStringLiteral("Grain - Bulk to Bag")}},
    };
    return offer;
}

bool isPieceWorkShift(const QString& currentShiftType, const QString& recordShiftType) {
    // The record's type counts only when the current one is empty: a current "Hourly" with a
    // recorded "Piece Work" is not piece work.
    const QString& shiftType = currentShiftType.isEmpty() ? recordShiftType : currentShiftType;
    return shiftType.toLower().contains(QStringLiteral("piece"));
}

QList<WorkDoneOption> workDoneOffer(const QString& yard, bool isPieceWork) {
    if (isPieceWork) {
        return pieceWorkOptions();
    }
    const QList<WorkDoneYard>& catalogue = workDoneCatalogue();
    for (const WorkDoneYard& entry : catalogue) {
        // The match is case-sensitive: "dode" finds no entry and gets the groups of VIVIDERE.
        if (entry.yard == yard) {
            return entry.options;
        }
    }
    // first() needs a catalogue that is not empty.
    return catalogue.first().options;
}

QStringList toggledWorkDone(QStringList selection, const QString& item) {
    // removeOne() returns false when the item is absent, and only then is it added at the end.
    // Tapping Malt on [Malt, Pulp] leaves [Pulp]; a second tap gives [Pulp, Malt]. The caller's
    // own list stays as it was.
    if (!selection.removeOne(item)) {
        selection.append(item);
    }
    return selection;
}
