/*
 * Checks a punch before it is sent and words the refusal; the checks run in a fixed order and the
 * first one that fails is the only one reported.
 */
#include "services/punch_validation.h"

// Ignores case, so "Salary" and "SALARIED" both match; surrounding spaces are not trimmed.
bool isSalariedShiftType(const QString& punchType) {
    const QString type = punchType.toLower();
    return type == QLatin1String("salary") || type == QLatin1String("salaried");
}

std::optional<PunchRefusal> validatePunch(const PunchChoices& choices) {
    if (choices.cardId.isEmpty()) {
        return PunchRefusal::MissingCardId;
    }
    if (!choices.hasPhoto) {
        return PunchRefusal::MissingPhoto;
    }
    if (choices.punchType.isEmpty()) {
        return PunchRefusal::MissingShiftType;
    }
    // Work done is asked only at a clock-out of a non-salaried shift: there 0 or 4 items are
    // refused, 1 to 3 pass. Otherwise the count is ignored.
    const bool asksWorkDone = !choices.isClockIn && !isSalariedShiftType(choices.punchType);
    if (asksWorkDone && (choices.workDoneItems < 1 || choices.workDoneItems > 3)) {
        return PunchRefusal::WorkDoneCount;
    }
    return std::nullopt;
}

QString refusalText(PunchRefusal refusal, bool isClockIn) {
    switch (refusal) {
        case PunchRefusal::MissingCardId:
            return QStringLiteral(
                "Unable to clock in or out because the employee card ID is missing.");
        case PunchRefusal::MissingPhoto:
            return QStringLiteral("Please capture your photo before clocking ") +
                   (isClockIn ? QStringLiteral("in") : QStringLiteral("out"));
        case PunchRefusal::MissingShiftType:
            return QStringLiteral("Error: Please select a shift type!");
        case PunchRefusal::WorkDoneCount:
            return QStringLiteral("Error: Please select between 1 and 3 work done items!");
    }
    // Reached only by a value outside the four enumerators.
    return QString();
}
