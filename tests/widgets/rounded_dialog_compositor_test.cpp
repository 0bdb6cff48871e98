#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/theme.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/common/theme.h"

// A rounded dialog as the kiosk session shows it (run under cage, with the session's
// environment, by tests/support/run_under_cage.sh): the window, without a frame, covers the
// screen, shows through the corners outside the rounding, and the dialog sits in the middle.
// KIOSK_SHOT_DIR, when set, keeps the picture.
class RoundedDialogCompositorTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { theme::apply(*qApp); }

    void theDialogIsRoundedAndCentredOnTheScreen() {
        QWidget window;
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, theme::primary);
        window.setPalette(ground);
        window.setAutoFillBackground(true);
        window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        DatePickerDialog dialog(QDate(2026, 3, 12), QDate(2026, 3, 1), QDate(2026, 6, 30), &window);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(500);

        const QTemporaryDir temporary;
        const QString folder = qEnvironmentVariable("KIOSK_SHOT_DIR", temporary.path());
        const QString path = folder + QStringLiteral("/cage-rounded-dialog.png");
        QProcess grim;
        grim.start(QStringLiteral("grim"), {path});
        QVERIFY2(grim.waitForFinished(10000) && grim.exitCode() == 0,
                 grim.readAllStandardError().constData());
        const QImage shot(path);
        QVERIFY(!shot.isNull());

        // The dialog: every pixel that is not the window's red.
        QRect box;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) != theme::primary) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY(!box.isEmpty());
        QVERIFY2(box.size() != shot.size(), "more than the dialog is drawn: a window frame?");
        QVERIFY2((box.center() - shot.rect().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("the dialog lies at %1,%2 %3x%4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
        for (const QPoint corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            QCOMPARE(shot.pixelColor(corner), theme::primary);
        }
        QCOMPARE(shot.pixelColor(box.left() + 16, box.top() + 16), theme::cardWhite);
    }
};

QTEST_MAIN(RoundedDialogCompositorTest)
#include "rounded_dialog_compositor_test.moc"
