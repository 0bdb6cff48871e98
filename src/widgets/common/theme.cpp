/*
 * Turns the theme's names into fonts and into a finished style sheet. Each font role is built
 * afresh by one helper from a family, a pixel size and a weight. styleSheet reads the sheet from
 * the resources and swaps each $name for a colour found in namedColours, written out by cssColour.
 * That table is filled by hand, so a colour declared in the header is unknown to the sheet until
 * it is also listed here.
 */
#include "widgets/common/theme.h"

#include <QFile>
#include <QRegularExpression>

#include "utils/log_categories.h"

namespace theme {

namespace {

// Sets the size in pixels, not points, so the text keeps its proportion to layouts measured in
// pixels whatever DPI the screen reports.
QFont font(const QString& family, int size, QFont::Weight weight = QFont::Normal) {
    QFont result(family);
    result.setPixelSize(size);
    result.setWeight(weight);
    return result;
}

}  // namespace

namespace fonts {

QFont footnote() {
    return font(lato, 10);
}

QFont badge() {
    QFont result = font(lato, 10, QFont::Medium);
    // Absolute spacing adds 0.6 pixels after each letter; percentage spacing would read the same
    // number as a share of the normal width.
    result.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return result;
}

QFont chipLabel() {
    return font(lato, 11);
}

QFont caption() {
    return font(lato, 12);
}

QFont captionEmphasis() {
    return font(lato, 12, QFont::DemiBold);
}

QFont captionStrong() {
    return font(lato, 12, QFont::Bold);
}

QFont tableCell() {
    return font(lato, 13, QFont::DemiBold);
}

QFont tableHours() {
    return font(lato, 13, QFont::Bold);
}

QFont body() {
    return font(lato, 14);
}

QFont bodyEmphasis() {
    return font(lato, 14, QFont::DemiBold);
}

QFont tableHeading() {
    return font(lato, 14, QFont::Bold);
}

QFont bodyLarge() {
    return font(lato, 15);
}

QFont secondaryAction() {
    return font(lato, 15, QFont::DemiBold);
}

QFont primaryAction() {
    return font(lato, 15, QFont::Bold);
}

QFont lead() {
    return font(lato, 16);
}

QFont leadEmphasis() {
    return font(lato, 16, QFont::DemiBold);
}

QFont leadStrong() {
    return font(lato, 16, QFont::Bold);
}

QFont leadLink() {
    return font(lato, 16, QFont::Black);
}

QFont emptyTable() {
    return font(lato, 18, QFont::DemiBold);
}

QFont button() {
    return font(lato, 18, QFont::Bold);
}

QFont dialogTitle() {
    return font(lato, 20, QFont::Bold);
}

QFont workTitle() {
    return font(lato, 24, QFont::DemiBold);
}

QFont headline() {
    return font(lato, 24, QFont::Bold);
}

QFont welcome() {
    return font(lato, 32, QFont::ExtraBold);
}

QFont pickerDigits() {
    return font(lato, 44, QFont::Bold);
}

// Unlike the other roles, this one leaves size and weight to the caller; only the family is fixed.
QFont notice(int size, QFont::Weight weight) {
    return font(lato, size, weight);
}

QFont fieldMessage() {
    return font(montserrat, 13);
}

QFont fieldCaption() {
    return font(montserrat, 14, QFont::DemiBold);
}

QFont subtitle() {
    return font(montserrat, 16);
}

QFont subheading() {
    return font(montserrat, 16, QFont::DemiBold);
}

QFont fieldEntry() {
    return font(montserrat, 18);
}

QFont appBarDate() {
    return font(montserrat, 18, QFont::DemiBold);
}

QFont pill() {
    return font(montserrat, 18, QFont::Bold);
}

QFont rowTitle() {
    return font(montserrat, 22, QFont::Bold);
}

QFont formTitle() {
    return font(montserrat, 24, QFont::Bold);
}

QFont profileName() {
    return font(montserrat, 24, QFont::ExtraBold);
}

QFont appBarClock() {
    return font(openSans, 40);
}

}  // namespace fonts

QString assetPath(const QString& asset) {
    return QStringLiteral(":/") + asset;
}

namespace {

// Makes the key from the constant's own spelling, so the name in the sheet and the name in C++
// cannot drift apart.
#define THEME_COLOUR(name) \
    { QStringLiteral(#name), name }

const QHash<QString, QColor>& namedColours() {
    // Built on the first call and kept, so looking up each reference costs one hash search.
    static const QHash<QString, QColor> colours = {
        THEME_COLOUR(primary),
        THEME_COLOUR(errorRed),
        THEME_COLOUR(errorGround),
        THEME_COLOUR(warningGround),
        THEME_COLOUR(cancelRed),
        THEME_COLOUR(alertDarkRed),
        THEME_COLOUR(alertAmber),
        THEME_COLOUR(successGreen),
        THEME_COLOUR(punchGreen),
        THEME_COLOUR(readyGreen),
        THEME_COLOUR(capturedGreen),
        THEME_COLOUR(pillGreen),
        THEME_COLOUR(chosenWorkGround),
        THEME_COLOUR(chosenWorkInk),
        THEME_COLOUR(badgeGround),
        THEME_COLOUR(badgeBorder),
        THEME_COLOUR(linkBlue),
        THEME_COLOUR(captureBlue),
        THEME_COLOUR(captureBluePressed),
        THEME_COLOUR(hoursInk),
        THEME_COLOUR(hoursGroundTop),
        THEME_COLOUR(hoursGroundBottom),
        THEME_COLOUR(hoursBorder),
        THEME_COLOUR(blueGrey),
        THEME_COLOUR(breakOrange),
        THEME_COLOUR(patchOrange),
        THEME_COLOUR(retakeOrange),
        THEME_COLOUR(retakeBorder),
        THEME_COLOUR(retakePressed),
        THEME_COLOUR(ringStart),
        THEME_COLOUR(ringMiddle),
        THEME_COLOUR(ringEnd),
        THEME_COLOUR(cardWhite),
        THEME_COLOUR(ink),
        THEME_COLOUR(screenGround),
        THEME_COLOUR(homeDateGrey),
        THEME_COLOUR(labelGrey),
        THEME_COLOUR(grey50),
        THEME_COLOUR(grey100),
        THEME_COLOUR(grey200),
        THEME_COLOUR(grey300),
        THEME_COLOUR(grey400),
        THEME_COLOUR(grey500),
        THEME_COLOUR(grey600),
        THEME_COLOUR(grey700),
        THEME_COLOUR(grey800),
        THEME_COLOUR(grey900),
        THEME_COLOUR(hairline),
        THEME_COLOUR(busyVeil),
        THEME_COLOUR(noticeGrey),
    };
    return colours;
}

#undef THEME_COLOUR

QString cssColour(const QColor& colour) {
    // QColor::name() drops the alpha, so it serves only opaque colours: primary becomes #f44336.
    // Others need the rgba form, with alpha on the 0 to 255 scale: hairline becomes rgba(0, 0, 0,
    // 31).
    if (colour.alpha() == 255) {
        return colour.name();
    }
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

}  // namespace

QString styleSheet() {
    QFile file(QStringLiteral(":/theme/kiosk.qss"));
    // On failure the caller gets an empty sheet and the application runs on without this styling;
    // the log is the only sign.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcApp) << "Style sheet could not be read:" << file.fileName();
        return {};
    }
    const QString sheet = QString::fromUtf8(file.readAll());
    // The match takes as many letters and digits as it can, so $grey500 is looked up whole and not
    // as $grey50 followed by a 0. Anything else, such as a semicolon or a hyphen, ends the name.
    static const QRegularExpression reference(QStringLiteral("\\$([A-Za-z][A-Za-z0-9]*)"));
    QString result;
    // The end of the input already handled. In "color: $primary;" the match runs from 7 to 15: the
    // first 7 characters are copied, the colour is added, copied becomes 15, and the semicolon
    // follows after the loop.
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(sheet)) {
        result += QStringView(sheet).mid(copied, match.capturedStart() - copied);
        const auto colour = namedColours().constFind(match.captured(1));
        if (colour == namedColours().cend()) {
            qCWarning(lcApp) << "Style sheet names an unknown colour:" << match.captured(0);
            // Keeping the text in place leaves the rest of the sheet unchanged and the wrong name
            // easy to find in it.
            result += match.captured(0);
        } else {
            result += cssColour(*colour);
        }
        copied = match.capturedEnd();
    }
    // The text after the last reference; for a sheet without references this is the whole sheet.
    result += QStringView(sheet).mid(copied);
    return result;
}

}  // namespace theme
