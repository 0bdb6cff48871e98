#include "widgets/common/bounded_text.h"

#include <QLabel>
#include <algorithm>

namespace {

constexpr int longestUnbrokenRun = 16;
// A text keeps its first lines; later line breaks join the rest into one paragraph.
constexpr int maxLineBreaks = 3;
const QChar breakOpportunity(0x200B);  // zero width space
const QChar ellipsis(0x2026);

bool isGap(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

}  // namespace

QString boundedText(const QString& text, int maxChars) {
    QString result;
    result.reserve(std::min<qsizetype>(text.size(), maxChars) + maxChars / longestUnbrokenRun + 1);
    int shown = 0;
    int run = 0;
    int lineBreaks = 0;
    QChar pendingGap;  // null, a space or a line break
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isGap(c)) {
            if (!result.isEmpty()) {
                const bool keptBreak = c == QLatin1Char('\n') && lineBreaks < maxLineBreaks;
                if (keptBreak) {
                    pendingGap = QLatin1Char('\n');
                } else if (pendingGap.isNull()) {
                    pendingGap = QLatin1Char(' ');
                }
            }
            continue;
        }
        // A surrogate pair or a combining mark stays with the character before it.
        const bool joinsPrevious = c.isLowSurrogate() || c.isMark();
        if (!joinsPrevious && shown >= maxChars) {
            result.append(ellipsis);
            return result;
        }
        if (!pendingGap.isNull()) {
            result.append(pendingGap);
            ++shown;
            run = 0;
            lineBreaks += pendingGap == QLatin1Char('\n') ? 1 : 0;
            pendingGap = QChar();
        }
        if (!joinsPrevious) {
            if (run == longestUnbrokenRun) {
                result.append(breakOpportunity);
                run = 0;
            }
            ++run;
            ++shown;
        }
        result.append(c);
    }
    return result;
}

void showOutsideText(QLabel& label, const QString& text, int maxChars) {
    label.setTextFormat(Qt::PlainText);
    label.setMinimumWidth(1);
    label.setText(boundedText(text, maxChars));
}
