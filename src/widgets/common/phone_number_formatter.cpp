/*
 * Rewrites the text of a phone field into one fixed layout after each edit, and checks its length
 * on submit. Validation strips the text to digits, formats them and hands back text and caret. It
 * accepts every edit, so an unfinished number can be typed and is only reported by
 * phoneFieldError().
 */
#include "widgets/common/phone_number_formatter.h"

#include <QLineEdit>

namespace {

// (AAA) BBB - CCCC takes 14 characters; 8 digits are the fewest that reach it.
constexpr int shortestValidLength = 14;
constexpr int digitsKept = 10;

}  // namespace

QString phoneDigits(const QString& text) {
    QString digits;
    for (const QChar character : text) {
        // Compared by range because QChar::isDigit() would also let in the digits of other
        // scripts.
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9')) {
            digits.append(character);
        }
    }
    return digits;
}

PhoneNumberFormatter::EditValue digitsOnlyFilter(const PhoneNumberFormatter::EditValue& value) {
    // The caret keeps its place among the digits before it.
    const auto digitsBefore = [&value](int position) {
        return static_cast<int>(phoneDigits(value.text.left(position)).size());
    };
    // In "(123) 45" a caret at 6 has three digits before it, so it moves to 3 in "12345".
    return {phoneDigits(value.text), digitsBefore(value.selectionBase),
            digitsBefore(value.selectionExtent)};
}

PhoneNumberFormatter::EditValue PhoneNumberFormatter::formatEditUpdate(const EditValue&,
                                                                       const EditValue& newValue) {
    const QString digits = phoneDigits(newValue.text).left(digitsKept);
    const qsizetype count = digits.size();
    QString text;
    if (count > 0) {
        text = QLatin1Char('(') + digits.left(3);
    }
    // A separator comes only with the digit after it: 123 gives "(123" and 1234 gives "(123) 4".
    // Deleting that 4 drops the bracket and space as well, so backspace never sticks on a
    // separator that would be put straight back.
    if (count > 3) {
        text += QStringLiteral(") ") + digits.mid(3, 3);
    }
    if (count > 6) {
        text += QStringLiteral(" - ") + digits.mid(6, 4);
    }
    const int end = static_cast<int>(text.size());
    return {text, end, end};
}

QValidator::State PhoneNumberFormatter::validate(QString& input, int& pos) const {
    const EditValue edited{input, pos, pos};
    const EditValue shown = formatEditUpdate(edited, digitsOnlyFilter(edited));
    // Both arguments are references, and the line edit takes over what is written here.
    input = shown.text;
    pos = shown.selectionExtent;
    return Acceptable;
}

void makePhoneNumberField(QLineEdit* field) {
    field->setValidator(new PhoneNumberFormatter(field));
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly |
                               Qt::ImhNoPredictiveText);
}

QString phoneFieldError(const QString& formattedText) {
    if (formattedText.isEmpty()) {
        return QStringLiteral("Please enter your phone number");
    }
    if (formattedText.size() < shortestValidLength) {
        return QStringLiteral("Please enter a valid phone number");
    }
    return QString();
}
