#pragma once

#include <QString>
#include <optional>

// What a punch needs before anything is looked up, uploaded or posted.
struct PunchChoices {
    QString cardId;
    bool hasPhoto = false;
    bool isClockIn = true;
    QString punchType;
    qsizetype workDoneItems = 0;
};

// Why a punch cannot go ahead, in the order the checks are made.
enum class PunchRefusal { MissingCardId, MissingPhoto, MissingShiftType, WorkDoneCount };

// A salaried punch type ("salary" or "salaried", in any letter case) asks for no work done.
bool isSalariedShiftType(const QString& punchType);

// Nothing when the punch may go ahead. One to three work-done items are asked only at a clock-out
// that is not salaried.
std::optional<PunchRefusal> validatePunch(const PunchChoices& choices);

// The notice that tells the employee.
QString refusalText(PunchRefusal refusal, bool isClockIn);
