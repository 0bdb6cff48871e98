/*
 * Checks that KeyboardRoom keeps the focused line edit of a scroll area in view while an on-screen
 * keyboard covers part of it. Each test builds a Form, waits until its window is exposed, focuses
 * a field and hands fitKeyboard() a rectangle in screen coordinates, the system in which field and
 * keyboard are then compared. An empty rectangle takes the keyboard away again.
 */
#include "widgets/common/keyboard_room.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

// A 400x300 window that is all scroll area, over a form of line edits 40 high, 10 apart.
class Form {
  public:
    // With the margins, n fields need 50n + 10 pixels: 12 take 610 and overflow the 300 of the
    // viewport, 5 take 260 and fit. The tests choose their field counts by this.
    explicit Form(int fields) {
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(0, 10, 0, 10);
        column->setSpacing(10);
        for (int i = 0; i < fields; ++i) {
            auto* field = new QLineEdit;
            field->setFixedHeight(40);
            column->addWidget(field);
            fields_.append(field);
        }
        area_ = new QScrollArea(&window_);
        area_->setFrameShape(QFrame::NoFrame);
        area_->setWidgetResizable(true);
        area_->setWidget(form);
        room_ = new KeyboardRoom(area_);
        window_.resize(400, 300);
        auto* page = new QVBoxLayout(&window_);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(area_);
        window_.move(50, 40);
        window_.show();
    }

    bool shown() { return QTest::qWaitForWindowExposed(&window_); }
    QLineEdit* field(int index) const { return fields_.at(index); }
    QScrollArea* area() const { return area_; }
    KeyboardRoom* room() const { return room_; }

    // A keyboard over the lower part of the area, coverHeight high, as the screen has it.
    QRect keyboardCovering(int coverHeight) const {
        const QPoint areaBottom = area_->mapToGlobal(QPoint(0, area_->height()));
        // With the area's bottom at screen y 340, a cover of 180 puts the top edge at 160. The
        // size of 2000 by 400 reaches past the area's right and lower edges.
        return QRect(0, areaBottom.y() - coverHeight, 2000, 400);
    }

    // Where the field is now, in the screen's coordinates, as far as the viewport shows it.
    QRect onScreen(const QWidget* field) const {
        return QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
    }

    int viewportTop() const { return area_->viewport()->mapToGlobal(QPoint(0, 0)).y(); }

  private:
    QWidget window_;
    QScrollArea* area_;
    KeyboardRoom* room_;
    QList<QLineEdit*> fields_;
};

class KeyboardRoomTest : public QObject {
    Q_OBJECT

  private slots:
    void theFocusedFieldScrollsAboveTheKeyboard_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("cover");
        // The form is taller than the area: a field low in it.
        QTest::newRow("a middle field of a long form") << 12 << 6 << 180;
        // The form just fits: only the room below the last field lets it rise.
        QTest::newRow("the last field of a form that fits") << 5 << 4 << 180;
        QTest::newRow("the last field of a long form") << 12 << 11 << 150;
    }

    void theFocusedFieldScrollsAboveTheKeyboard() {
        QFETCH(int, fields);
        QFETCH(int, focused);
        QFETCH(int, cover);
        Form form(fields);
        QVERIFY(form.shown());
        form.field(focused)->setFocus();
        const QRect keyboard = form.keyboardCovering(cover);
        // The field must start out covered, or the test would pass without any scroll.
        // QRect::bottom() is the last row inside, so one row shared with the keyboard counts as
        // covered.
        QVERIFY(form.onScreen(form.field(focused)).bottom() >= keyboard.top());
        form.room()->fitKeyboard(keyboard);
        QTRY_VERIFY(form.onScreen(form.field(focused)).bottom() < keyboard.top());
        // Guards against a scroll that clears the keyboard but pushes the field out over the top.
        QVERIFY(form.onScreen(form.field(focused)).top() >= form.viewportTop());
    }

    void aFieldFocusedWhileTheKeyboardIsUpScrollsAboveIt() {
        Form form(12);
        QVERIFY(form.shown());
        form.field(0)->setFocus();
        const QRect keyboard = form.keyboardCovering(160);
        form.room()->fitKeyboard(keyboard);
        // Field 0 ends at 50, above the keyboard's edge at 140, so nothing should move. The bar
        // starts at 0 anyway; the wait gives an unwanted scroll time to happen.
        QTest::qWait(50);
        QCOMPARE(form.area()->verticalScrollBar()->value(), 0);
        form.field(9)->setFocus();
        QTRY_VERIFY(form.onScreen(form.field(9)).bottom() < keyboard.top());
        QVERIFY(form.onScreen(form.field(9)).top() >= form.viewportTop());
    }

    void theRoomGoesWithTheKeyboard() {
        Form form(5);
        QVERIFY(form.shown());
        const int formHeight = form.area()->widget()->height();
        form.field(4)->setFocus();
        form.room()->fitKeyboard(form.keyboardCovering(180));
        QTRY_VERIFY(form.area()->widget()->height() > formHeight);
        form.room()->fitKeyboard({});
        QTRY_COMPARE(form.area()->widget()->height(), formHeight);
        QCOMPARE(form.area()->verticalScrollBar()->maximum(), 0);
    }

    void aKeyboardBesideTheAreaLeavesItAlone() {
        Form form(12);
        QVERIFY(form.shown());
        form.field(6)->setFocus();
        const QPoint areaTop = form.area()->mapToGlobal(QPoint(0, 0));
        // The area is 400 wide, so this keyboard begins 100 to the right of it. Field 6 starts at
        // 310, below the viewport, so a mistaken scroll would show as a value above 0.
        form.room()->fitKeyboard(QRect(areaTop.x() + 500, areaTop.y(), 300, 300));
        QTest::qWait(50);
        QCOMPARE(form.area()->verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(KeyboardRoomTest)
#include "keyboard_room_test.moc"
