/*
 * Drives a pill, an app bar and buttons with simulated mouse events and judges them by their
 * signals, geometry and pixels. Pixels are read in two ways: grab() renders a widget afresh, while
 * grabWindow() takes what the window really shows. The test functions run in the order they are
 * declared, and the theme that one of them applies to the application stays in force for those
 * after it.
 */
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/theme.h"
#include "widgets/app_bar_widget.h"
#include "widgets/button_widget.h"
#include "widgets/common/theme.h"
#include "widgets/common/thin_scroll_area.h"
#include "widgets/custom_pill_widget.h"

class SharedViewsTest : public QObject {
    Q_OBJECT

  private slots:
    void aPillTapReportsOnceAndChangesNothingByItself_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("not selected") << false;
        QTest::newRow("selected") << true;
    }

    void aPillTapReportsOnceAndChangesNothingByItself() {
        QFETCH(bool, selected);
        CustomPillWidget pill("Hourly", selected);
        pill.resize(300, 50);
        pill.show();
        // Taken before the click so that the whole picture can be compared afterwards: a tap only
        // emits the signal, and the selection changes through setSelected().
        const QImage before = pill.grab().toImage();
        QSignalSpy taps(&pill, &CustomPillWidget::tapped);
        QTest::mouseClick(&pill, Qt::LeftButton);
        QCOMPARE(taps.count(), 1);
        QCOMPARE(pill.isSelected(), selected);
        QCOMPARE(pill.grab().toImage(), before);
    }

    void aPillShowsItsSelectionByColourAndCheckMark() {
        CustomPillWidget pill("Hourly", false);
        pill.resize(300, 50);
        const QImage plain = pill.grab().toImage();
        // The point lies near the left end at half height, clear of the label, so it reads the
        // pill's ground.
        QCOMPARE(plain.pixelColor(20, 25), QColor(0xEE, 0xEE, 0xEE));
        pill.setSelected(true);
        const QImage selected = pill.grab().toImage();
        QCOMPARE(selected.pixelColor(20, 25), QColor(0xC5, 0xE1, 0xA5));
        // The check mark sits left of the label, so the selected label starts further right.
        auto firstDarkColumn = [](const QImage& image) {
            // Goes column by column from the left and gives the first x that has a pixel with a
            // grey value under 60. Both pill grounds are far lighter than that, so only the dark
            // drawing on them counts; -1 means there is none.
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    if (qGray(image.pixel(x, y)) < 60) {
                        return x;
                    }
                }
            }
            return -1;
        };
        QVERIFY(firstDarkColumn(selected) < firstDarkColumn(plain));
    }

    void aPressOutsideThePillIsNoTap() {
        CustomPillWidget pill("Hourly", false);
        pill.resize(300, 50);
        pill.show();
        QSignalSpy taps(&pill, &CustomPillWidget::tapped);
        QTest::mousePress(&pill, Qt::LeftButton, {}, QPoint(10, 10));
        // The pill is 300 wide, so x 400 lies outside: the press began on the pill, but the
        // release decides.
        QTest::mouseRelease(&pill, Qt::LeftButton, {}, QPoint(400, 10));
        QCOMPARE(taps.count(), 0);
    }

    void theAppBarKeepsItsHeightWithEmptyTexts() {
        AppBarWidget bar;
        bar.resize(1024, 200);
        bar.show();
        QCOMPARE(bar.height(), AppBarWidget::barHeight);
        auto* time = bar.findChild<QLabel*>("appBarTime");
        auto* date = bar.findChild<QLabel*>("appBarDate");
        QVERIFY(time && date);
        QVERIFY(time->text().isEmpty());
        QVERIFY(date->height() > 0);
        bar.setTimeText("12:00:00 PM");
        bar.setDateText("Tuesday, 4 March 2025");
        QCOMPARE(bar.height(), AppBarWidget::barHeight);
        QVERIFY(time->geometry().right() > 900);
    }

    // The window's own pixels (its backing store), not a fresh rendering of the widget: a button
    // that a scroll brought into view strip by strip once showed only its shadow there.
    void aButtonScrolledIntoViewShowsItsGround() {
        theme::apply(*qApp);
        QWidget window;
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QScrollArea* area = thinScrollArea();
        layout->addWidget(area);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // The 600 above the button keep it out of the 300 high window until the bar is moved.
        column->addSpacing(600);
        auto* button = new ButtonWidget(QStringLiteral("Register & Clock In"), theme::errorRed);
        button->setFixedHeight(48);
        column->addWidget(button);
        column->addSpacing(40);
        area->setWidget(content);
        area->setWidgetResizable(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar* bar = area->verticalScrollBar();
        // Small steps with time for events in between let each newly uncovered strip be painted by
        // itself, where one jump could paint the button whole.
        for (int value = 0; value <= bar->maximum(); value += 7) {
            bar->setValue(value);
            QTest::qWait(5);
        }
        // Steps of 7 can stop short of the maximum, at 399 for a maximum of 400, so the last rows
        // are brought in here.
        bar->setValue(bar->maximum());
        QTest::qWait(50);
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        // A point 12 in from the button's left edge at half height, where its ground is expected
        // and not its label.
        const QPoint middle = button->mapTo(&window, QPoint(12, button->height() / 2));
        QCOMPARE(shown.pixelColor(middle), theme::errorRed);
    }

    void aButtonRunsItsActionWhenPressed() {
        ButtonWidget button("Clock-In", Qt::green);
        QSignalSpy presses(&button, &QPushButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses.count(), 1);
        QCOMPARE(button.font().pixelSize(), 18);
        QVERIFY(button.font().bold());
    }
};

QTEST_MAIN(SharedViewsTest)
#include "shared_views_test.moc"
