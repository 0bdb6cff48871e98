#include "widgets/common/theme.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "app/theme.h"

class ThemeTest : public QObject {
    Q_OBJECT

  private slots:
    // A misspelt colour name or a broken rule would silently leave widgets unstyled.
    void styleSheetNamesOnlyThemeColoursAndParses() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QString sheet = theme::styleSheet();
        QVERIFY(!sheet.isEmpty());
        const QRegularExpressionMatch unresolved =
            QRegularExpression(QStringLiteral("\\$[A-Za-z]\\w*")).match(sheet);
        QVERIFY2(!unresolved.hasMatch(), qPrintable(unresolved.captured()));
        theme::apply(*qApp);
        QLabel label;
        label.setObjectName(QStringLiteral("readyText"));
        label.ensurePolished();
        QCOMPARE(label.palette().color(QPalette::WindowText), theme::readyGreen);
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
