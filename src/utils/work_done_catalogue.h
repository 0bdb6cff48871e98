#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One group of work kinds: its title and the items an employee can pick, in order.
struct WorkDoneOption {
    QString option;
    QStringList subOptions;

    bool operator==(const WorkDoneOption&) const = default;
};

// The work kinds offered at one yard.
struct WorkDoneYard {
    QString yard;
    QList<WorkDoneOption> options;
};

// Every yard's offer, in order; the first entry, VIVIDERE, is also the fallback.
const QList<WorkDoneYard>& workDoneCatalogue();

// Offered instead of the yard's groups whenever the shift is piece work.
const QList<WorkDoneOption>& pieceWorkOptions();

// Piece work when the current shift type, or the record's when the current one is empty,
// contains "piece" in any letter case.
bool isPieceWorkShift(const QString& currentShiftType, const QString& recordShiftType);

// The groups to offer: the piece-work offer, or the options of the yard of exactly that name,
// or those of VIVIDERE when no entry has it.
QList<WorkDoneOption> workDoneOffer(const QString& yard, bool isPieceWork);

// The selection after a tap on item: its first occurrence removed, or the item appended.
QStringList toggledWorkDone(QStringList selection, const QString& item);
