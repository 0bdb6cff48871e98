#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The look of the kiosk, named once: every colour and font of the design. Widgets that paint
// use these names; everything else is styled by the one application style sheet
// (widgets/common/theme/kiosk.qss), which writes the same names as $name.
//
// Greys follow the Material shade numbers (grey50 lightest .. grey900 darkest).
namespace theme {

// --- Reds ---
inline const QColor primary{0xF4, 0x43, 0x36};        // primary red: selection, Clock-Out, failures
inline const QColor errorRed{0xD3, 0x2F, 0x2F};       // error texts and borders, focus button, tabs
inline const QColor errorGround{0xFD, 0xEC, 0xEA};    // ground of an error box
inline const QColor warningGround{0xFF, 0xE0, 0xE0};  // ground of the inactivity countdown box
inline const QColor cancelRed{0xEF, 0x53, 0x50};      // the profile card's Cancel button
inline const QColor alertDarkRed{0x9E, 0x1E, 0x15};   // notices: missing card, shift type, work
inline const QColor alertAmber{0xC8, 0x78, 0x14};     // notice: photo missing

// --- Greens ---
inline const QColor successGreen{0x4C, 0xAF, 0x50};   // success notices, "in" punches, chosen work
inline const QColor punchGreen{0x66, 0xBB, 0x6A};     // the Clock-In button
inline const QColor readyGreen{0x2E, 0x7D, 0x32};     // "Ready to scan the card"
inline const QColor capturedGreen{0x38, 0x8E, 0x3C};  // "Photo captured", Continue
inline const QColor pillGreen{0xC5, 0xE1, 0xA5};      // ground of a chosen pill
inline const QColor chosenWorkGround{0xC8, 0xE6, 0xC9};
inline const QColor chosenWorkInk{0x1B, 0x5E, 0x20};
inline const QColor badgeGround{0xE8, 0xF5, 0xE9};  // the version footer's environment badge
inline const QColor badgeBorder{0x81, 0xC7, 0x84};

// --- Blues ---
inline const QColor linkBlue{0x19, 0x76, 0xD2};     // links, worked hours, the clock icon
inline const QColor captureBlue{0x1E, 0x88, 0xE5};  // the Capture button
inline const QColor captureBluePressed = captureBlue.darker(115);
inline const QColor hoursInk{0x0D, 0x47, 0xA1};  // the total hours text
inline const QColor hoursGroundTop{0xE3, 0xF2, 0xFD};
inline const QColor hoursGroundBottom{0xBB, 0xDE, 0xFB};
inline const QColor hoursBorder{0x90, 0xCA, 0xF9};
inline const QColor blueGrey{0x60, 0x7D, 0x8B};  // the footer while a patch is checked or fetched

// --- Oranges ---
inline const QColor breakOrange{0xFF, 0x98, 0x00};  // "break" punches
inline const QColor patchOrange = breakOrange;      // the footer: a patch waits for a restart
inline const QColor retakeOrange{0xF5, 0x7C, 0x00};
inline const QColor retakeBorder{0xFF, 0xA7, 0x26};
inline const QColor retakePressed{0xFF, 0xF3, 0xE0};

// --- The shift ring's gradient, from the start of a shift to its end ---
inline const QColor ringStart{0x4E, 0xBE, 0x32};
inline const QColor ringMiddle{0xD3, 0x9E, 0x2C};
inline const QColor ringEnd{0x9E, 0x13, 0x13};

// --- Greys, grounds and text ---
inline const QColor cardWhite{0xFF, 0xFF, 0xFF};     // cards, bars, the text on coloured grounds
inline const QColor ink{0x00, 0x00, 0x00};           // black text: titles, names, the clock
inline const QColor screenGround{0xF6, 0xF7, 0xFB};  // light grey-blue ground of every screen
inline const QColor homeDateGrey{0x5A, 0x5A, 0x5A};  // the date in the home screen's top bar
inline const QColor labelGrey{67, 67, 67, 221};      // small labels of the profile card
inline const QColor grey50{0xFA, 0xFA, 0xFA};
inline const QColor grey100{0xF5, 0xF5, 0xF5};
inline const QColor grey200{0xEE, 0xEE, 0xEE};
inline const QColor grey300{0xE0, 0xE0, 0xE0};  // dividers, the ring's track, empty boxes
inline const QColor grey400{0xBD, 0xBD, 0xBD};
inline const QColor grey500{0x9E, 0x9E, 0x9E};
inline const QColor grey600{0x75, 0x75, 0x75};     // secondary texts
inline const QColor grey700{0x61, 0x61, 0x61};     // the app bar's date, headings
inline const QColor grey800{0x42, 0x42, 0x42};     // table cells
inline const QColor grey900{0x21, 0x21, 0x21};     // default text
inline const QColor hairline{0, 0, 0, 31};         // lines between table rows
inline const QColor busyVeil{0, 0, 0, 127};        // the half-transparent layer over a busy screen
inline const QColor noticeGrey{0x32, 0x32, 0x32};  // ground of a notice in the standard colour

// --- Fonts: the three families of the design, embedded with the kiosk ---
inline const QString lato = QStringLiteral("Lato");
inline const QString montserrat = QStringLiteral("Montserrat");
inline const QString openSans = QStringLiteral("Open Sans");

// The type scale: every text of the views takes its role by name. Sizes are logical points of
// the design, used as device-independent pixels; roles that share a family and size differ in
// weight on purpose.
namespace fonts {

// Lato, the text of the kiosk.
QFont footnote();         // 10: the version footer, the camera's failure text
QFont badge();            // 10 medium, spaced: the version footer's environment badge
QFont chipLabel();        // 11: the camera's Retake chip
QFont caption();          // 12: field captions and messages, the camera's texts, chips
QFont captionEmphasis();  // 12 semi-bold: small cells and boxes of the tables
QFont captionStrong();    // 12 bold: status chips, the camera's Capture button
QFont tableCell();        // 13 semi-bold: time sheet cells
QFont tableHours();       // 13 bold: worked hours in the time sheet
QFont body();             // 14: plain texts, the picker's search and rows
QFont bodyEmphasis();     // 14 semi-bold: labels, page counts, the profile card's lines
QFont tableHeading();     // 14 bold: table headings
QFont bodyLarge();        // 15: dialog texts, the form's choice box
QFont secondaryAction();  // 15 semi-bold: secondary buttons, tap fields' values
QFont primaryAction();    // 15 bold: primary buttons of the time-off views
QFont lead();             // 16: sentences under a title, the calendar
QFont leadEmphasis();     // 16 semi-bold: message boxes, work pills, the picker's heading
QFont leadStrong();       // 16 bold: blue links, "Ready to scan", the form's Submit
QFont leadLink();         // 16 black: the links in dark ink
QFont emptyTable();       // 18 semi-bold: "no data" in place of a table
QFont button();           // 18 bold: the kiosk's large buttons
QFont dialogTitle();      // 20 bold
QFont workTitle();        // 24 semi-bold: "What did you work on?"
QFont headline();         // 24 bold: the shift ring's time, the form's title
QFont welcome();          // 32 extra-bold: the home screen's greeting
QFont pickerDigits();     // 44 bold: the time picker's hours and minutes
// The notice bar, at the size and weight its caller asks for.
QFont notice(int size, QFont::Weight weight);

// Montserrat, the headings and forms of the profile and sign-up.
QFont fieldMessage();  // 13: a form field's error
QFont fieldCaption();  // 14 semi-bold: a form field's caption
QFont subtitle();      // 16: the sign-up form's subtitle
QFont subheading();    // 16 semi-bold: the job title, sign-up labels and links
QFont fieldEntry();    // 18: a form field's text
QFont appBarDate();    // 18 semi-bold
QFont pill();          // 18 bold: choice pills
QFont rowTitle();      // 22 bold: a screen's title row
QFont formTitle();     // 24 bold: the sign-up form's title
QFont profileName();   // 24 extra-bold: the name on the profile card

// Open Sans, the clock.
QFont appBarClock();  // 40

}  // namespace fonts

// The path of one of our pictures ("assets/logo.png" -> ":/assets/logo.png").
QString assetPath(const QString& asset);

// The application style sheet with every $name replaced by its colour. A name the theme does
// not know is left as it is and reported on the debug console.
QString styleSheet();

}  // namespace theme
