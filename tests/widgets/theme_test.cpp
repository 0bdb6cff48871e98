#include "widgets/common/theme.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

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

    // The kiosk's threads look up resources, which reads the default locale, while the theme is
    // applied: setting the locale it already has must not write it again.
    void settingTheLocaleAgainLeavesItToThreadsReadingIt() {
        theme::useKioskLocale();
        std::atomic<bool> applying = true;
        std::atomic<int> unread = 0;
        std::vector<std::thread> readers;
        for (int i = 0; i < 3; ++i) {
            readers.emplace_back([&applying, &unread] {
                while (applying) {
                    QFile resource(QStringLiteral(":/assets/logo.png"));
                    unread += resource.open(QIODevice::ReadOnly) ? 0 : 1;
                }
            });
        }
        theme::apply(*qApp);
        for (int i = 0; i < 100000; ++i) {
            theme::useKioskLocale();
        }
        applying = false;
        for (std::thread& reader : readers) {
            reader.join();
        }
        QCOMPARE(unread.load(), 0);
        QCOMPARE(QLocale().territory(), QLocale::UnitedStates);
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
