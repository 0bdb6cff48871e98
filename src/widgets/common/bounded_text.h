#pragma once

#include <QString>

class QLabel;

// Texts that come from outside the kiosk (the backend, the store, the settings) are shown as
// plain text and only as much of them as a person reads: markup stays letters, and no answer
// can grow a box, a window or a table past the screen.

// How many characters of an outside text a place shows.
namespace shown_length {
inline constexpr int name = 80;      // a person's name, a job, a shift type
inline constexpr int message = 300;  // an error box, a notice
inline constexpr int cell = 120;     // a table cell
inline constexpr int note = 2000;    // a reason or comment a worker wrote, read in full
}  // namespace shown_length

// text in at most four lines: the first three line breaks stay (blank lines dropped), every
// other run of white space or control characters becomes one space, the ends are trimmed, a
// run of more than 16 characters without a break gets an invisible break opportunity every 16
// characters, and past maxChars the text is cut and ends with "…".
QString boundedText(const QString& text, int maxChars);

// Shows boundedText(text, maxChars) in label as plain text; the label asks for no more width
// than its place gives, so a long word never widens the box around it.
void showOutsideText(QLabel& label, const QString& text, int maxChars);
