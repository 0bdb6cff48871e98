#pragma once

#include <QValidator>

class QLineEdit;

// The input filter of every phone number field: after each edit the whole text becomes
// (AAA) BBB - CCCC, digits past the tenth dropped, the caret at the end. The screens strip the
// formatting again (phoneDigits) before they send a number anywhere.
class PhoneNumberFormatter final : public QValidator {
    Q_OBJECT

  public:
    // A field's text and its selection (a caret when both ends are equal).
    struct EditValue {
        QString text;
        int selectionBase = 0;
        int selectionExtent = 0;

        bool operator==(const EditValue&) const = default;
    };

    using QValidator::QValidator;

    // The value to show after an edit. The previous value is not used.
    static EditValue formatEditUpdate(const EditValue& oldValue, const EditValue& newValue);

    // Runs the digits-only filter, then formatEditUpdate, on the edited text.
    State validate(QString& input, int& pos) const override;
};

// The first filter of a phone field: every character that is not 0 to 9 dropped.
PhoneNumberFormatter::EditValue digitsOnlyFilter(const PhoneNumberFormatter::EditValue& value);

// The decimal digits of a text, in order.
QString phoneDigits(const QString& text);

// Makes a line edit a phone number field: both filters, and the hints that bring up a keyboard
// of digits on a touch terminal.
void makePhoneNumberField(QLineEdit* field);

// The check of a phone field when its form is submitted: "" when the text passes.
QString phoneFieldError(const QString& formattedText);
