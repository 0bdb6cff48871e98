/*
 * Compares what Qt believes it shows with what the compositor really puts on the screen. Each test
 * shows a window, waits until it is exposed and a little longer, then takes a picture through
 * compositorShot() and examines its pixels. It needs a running Wayland compositor that grim can
 * capture, with the window covering the whole output, because window coordinates are used directly
 * as picture coordinates.
 */
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/theme.h"
#include "closed_port.h"
#include "test_kiosk.h"
#include "widgets/book_time_off/date_picker_dialog.h"
#include "widgets/common/theme.h"

// The kiosk as the kiosk session shows it: run under cage, with the session's environment, by
// tests/support/run_under_cage.sh, and seen through the compositor's own screenshot (grim).
// KIOSK_SHOT_DIR, when set, keeps the pictures.
class KioskCompositorTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { theme::apply(*qApp); }

    void theHomeScreenFillsTheScreen() {
        TestKiosk kiosk(
            QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(portWithNothingListening())),
            Durations{});
        kiosk.window().showOnScreen(false);
        QVERIFY(QTest::qWaitForWindowExposed(&kiosk.window()));
        // Exposure says that the window may draw, not that the compositor already shows the
        // finished frame.
        QTest::qWait(1000);

        const QImage shot = compositorShot(QStringLiteral("cage-home.png"));
        QVERIFY(!shot.isNull());
        // Compares logical size with picture pixels, so it assumes an output scale of 1.
        QCOMPARE(kiosk.window().size(), shot.size());
        qsizetype black = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                black += shot.pixelColor(x, y) == Qt::black ? 1 : 0;
            }
        }
        // One percent is allowed for black in the drawing itself: at 1920 by 1080 that is fewer
        // than 20736 pixels.
        QVERIFY2(black < shot.width() * shot.height() / 100,
                 qPrintable(QStringLiteral("%1 of %2 pixels are black")
                                .arg(black)
                                .arg(shot.width() * shot.height())));

        // The version footer, as the kiosk draws it, on the screen's last rows: a picture from
        // before the window took the output's size shows the card's ground there.
        auto* footer = kiosk.window().findChild<QWidget*>(QStringLiteral("versionFooter"));
        QVERIFY(footer && footer->isVisible());
        const QRect place(footer->mapTo(&kiosk.window(), QPoint(0, 0)), footer->size());
        // QRect::bottom() is the last row inside the rectangle: a footer 30 high from row 1050
        // ends at 1079, the last row of a picture 1080 high.
        QCOMPARE(place.bottom(), shot.height() - 1);
        // pixel() includes alpha, so both images need the same format before their values can be
        // compared.
        const QImage drawn = footer->grab().toImage().convertToFormat(shot.format());
        qsizetype differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                differing += shot.pixel(place.topLeft() + QPoint(x, y)) != drawn.pixel(x, y);
            }
        }
        QVERIFY2(differing < drawn.width() * drawn.height() / 100,
                 qPrintable(QStringLiteral("%1 of the footer's %2 pixels differ on the screen")
                                .arg(differing)
                                .arg(drawn.width() * drawn.height())));
    }

    void aRoundedDialogIsRoundedAndCentredOnTheScreen() {
        QWidget window;
        QPalette ground = window.palette();
        // A ground colour unlike the dialog's own lets the scan below find the dialog by colour
        // alone.
        ground.setColor(QPalette::Window, theme::primary);
        window.setPalette(ground);
        window.setAutoFillBackground(true);
        window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        DatePickerDialog dialog(QDate(2026, 3, 12), QDate(2026, 3, 1), QDate(2026, 6, 30), &window);
        // open() returns at once, unlike exec(), so the test can go on while the dialog shows.
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(500);

        const QImage shot = compositorShot(QStringLiteral("cage-rounded-dialog.png"));
        QVERIFY(!shot.isNull());
        // The dialog: every pixel that is not the window's red.
        QRect box;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) != theme::primary) {
                    // Uniting with the empty start rectangle gives the pixel itself; after that
                    // the box grows to the bounds of all differing pixels. Pixels at (10,5) and
                    // (30,40) give a box 21 wide and 36 high.
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY(!box.isEmpty());
        QVERIFY2(box.size() != shot.size(), "more than the dialog is drawn: a window frame?");
        // Integer centres round when sizes are odd, hence the tolerance of 2, summed over both
        // axes.
        QVERIFY2((box.center() - shot.rect().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("the dialog lies at %1,%2 %3x%4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
        // The corners of the bounding box lie outside a rounded outline, so the ground must show
        // there; a square dialog would cover them.
        for (const QPoint corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            QCOMPARE(shot.pixelColor(corner), theme::primary);
        }
        // Sixteen pixels in from the corner the card itself must be visible, so a mere outline or
        // shadow does not pass.
        QCOMPARE(shot.pixelColor(box.left() + 16, box.top() + 16), theme::cardWhite);
    }

  private:
    // What the compositor shows now, as grim takes it.
    QImage compositorShot(const QString& name) {
        // Without the variable the pictures go to a temporary folder that is removed together with
        // the test object.
        const QString folder = qEnvironmentVariable("KIOSK_SHOT_DIR", shots_.path());
        const QString path = folder + QLatin1Char('/') + name;
        QProcess grim;
        grim.start(QStringLiteral("grim"), {path});
        // The wait also fails when grim cannot be started. Callers recognise a failure by the null
        // image.
        if (!grim.waitForFinished(10000) || grim.exitCode() != 0) {
            qWarning().noquote() << "grim:" << grim.readAllStandardError();
            return {};
        }
        return QImage(path);
    }

    QTemporaryDir shots_;
};

QTEST_MAIN(KioskCompositorTest)
#include "kiosk_compositor_test.moc"
