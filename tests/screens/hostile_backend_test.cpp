/*
 * Drives the kiosk through a whole visit, from reading a card to punching in, while the test
 * server gives one kind of bad answer per data row. A single test body serves all rows: it
 * installs a good card check answer, overrides one reply by kind, and runs extra steps where that
 * kind needs them. Rows whose card check fails first verify the error, then repair the reply and
 * read the card again. After that all rows share the same path through the name, the stored
 * record, the punch, the notice and the count of punch requests.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

#include "clock_screen_scene.h"
#include "screens/home_page.h"
#include "widgets/common/time_sheet_table.h"

namespace {

const QString cardCheck = QStringLiteral("/Auth/CardCheck");
const QString timeSheet = QStringLiteral("/TimeSheet/GetAllTimeSheets");
const QString punchPath = QStringLiteral("/Auth/CardAccess");
const QString card = QStringLiteral("41702155");
// Laid out as rich text this would ask for a picture far larger than the window; as plain text it
// is just an odd name.
const QString richName = QStringLiteral("<img src=x width=30000 height=30000>");
const QSize windowSize(1280, 800);
// Past the request deadline of the test kiosk (5 s), with room for a slow machine.
constexpr int deadlineMs = 9000;

// What the backend does wrong in one case.
enum class Hostile {
    RichTextName,
    ManyLineError,
    HugeFontError,
    TenThousandRows,
    DrippedTimeSheet,
    DrippedPunch,
    PunchReadAndClosed,
    PunchRedirected,
    CardCheckRedirected,
    LateAnswerOvertaken,
};

// Starts from the scene's normal record and overwrites only the name, so the rest of the answer
// stays valid.
QJsonObject employee(const QString& name) {
    QJsonObject record = ClockScreenScene::record(true, QStringLiteral("Hourly"));
    record.insert("employeeName", name);
    return record;
}

// The refusal is in the body: callers send it with HTTP status 200, so it has to be recognised by
// success being false.
QJsonObject refusal(const QString& error) {
    return QJsonObject{{"success", false}, {"errors", QJsonArray{error}}};
}

QJsonArray rows(int count) {
    QJsonArray result;
    for (int i = 0; i < count; ++i) {
        result.append(QJsonObject{{"startDateTime", "2025-03-03T07:00:00"},
                                  {"endDateTime", "2025-03-03T15:30:00"},
                                  {"punchType", "in"},
                                  {"hours", "8:30"}});
    }
    return result;
}

}  // namespace

// The kiosk's real screens against a backend that answers badly: each case ends with the screen
// usable within the deadline, the expected text, one punch at the backend and the right record.
class HostileBackendTest : public QObject {
    Q_OBJECT

  private:
    static HomePage* home(ClockScreenScene& scene) {
        return scene.kiosk().window().findChild<HomePage*>();
    }

    // Types the digits without Enter; the typing alone has to start the card check.
    static void readCard(ClockScreenScene& scene, const QString& number) {
        QTest::keyClicks(home(scene)->findChild<QLineEdit*>("cardInput"), number);
    }

    // Gives an empty string while the error box is hidden, which lets the test wait for an error
    // by waiting for text.
    static QString errorText(ClockScreenScene& scene) {
        auto* box = home(scene)->findChild<QWidget*>("errorBox");
        // Without the invisible break opportunities of a long word.
        return box->isVisible() ? box->findChild<QLabel*>("errorText")->text().remove(QChar(0x200B))
                                : QString();
    }

    // Whatever was shown, the window kept its size and every piece lies inside it; a grab
    // paints the whole window, which a rich text picture would stall.
    static void checkWithinTheWindow(ClockScreenScene& scene, const char* pieceName) {
        MyApp& window = scene.kiosk().window();
        QCOMPARE(window.size(), windowSize);
        auto* piece = window.findChild<QWidget*>(pieceName);
        QVERIFY(piece);
        // The piece's position is relative to its parent, so it is mapped to the window before the
        // two rectangles are compared.
        const QRect placed(piece->mapTo(&window, QPoint(0, 0)), piece->size());
        QVERIFY2(window.rect().contains(placed), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                                .arg(pieceName)
                                                                .arg(placed.x())
                                                                .arg(placed.y())
                                                                .arg(placed.width())
                                                                .arg(placed.height())));
        QVERIFY(!window.grab().isNull());
    }

  private slots:
    // Both text columns hold regular expressions: shown for the card error or the failed
    // timesheet, notice for the message after the punch.
    void theKioskStaysUsableAndHonest_data() {
        // The kind travels as a plain int, so the enum needs no meta-type declaration; the test
        // casts it back.
        QTest::addColumn<int>("hostile");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        const QString success = "^Clocked In successfully!$";
        const QString notConfirmed = "The punch is not confirmed\\.$";
        QTest::newRow("rich text name") << int(Hostile::RichTextName) << richName << success;
        // Of the 200 lines, three keep their line breaks, and the rest are joined by spaces into a
        // fourth line that is cut with an ellipsis. The dot does not match a line break, so a
        // fifth line would fail the pattern.
        QTest::newRow("error of 200 lines")
            << int(Hostile::ManyLineError)
            << "^(Card not found\\n){3}Card not found Card not found .*…$" << success;
        // The tags are expected as visible characters, which shows that the label did not
        // interpret them.
        QTest::newRow("error in a 3000 pt span")
            << int(Hostile::HugeFontError)
            << "^<span style=\"font-size:3000pt\">Card not found</span>, Please Try Again"
            << success;
        QTest::newRow("10,000 timesheet rows") << int(Hostile::TenThousandRows) << "" << success;
        QTest::newRow("dripped timesheet")
            << int(Hostile::DrippedTimeSheet) << "^Could not load the timesheet$" << success;
        QTest::newRow("dripped punch answer") << int(Hostile::DrippedPunch) << "" << notConfirmed;
        QTest::newRow("punch read, then the connection closed")
            << int(Hostile::PunchReadAndClosed) << "" << notConfirmed;
        // A negative lookahead: the exact wording is left open, but the notice must not begin by
        // claiming success.
        QTest::newRow("punch answered with a redirect") << int(Hostile::PunchRedirected) << ""
                                                        << "^(?!Clocked In successfully)";
        QTest::newRow("card check answered with a redirect")
            << int(Hostile::CardCheckRedirected) << "^An error occurred. Please try again.$"
            << success;
        QTest::newRow("late answer overtaken by a newer card")
            << int(Hostile::LateAnswerOvertaken) << "" << success;
    }

    void theKioskStaysUsableAndHonest() {
        QFETCH(int, hostile);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        const auto kind = Hostile(hostile);
        const QString name = kind == Hostile::RichTextName ? richName : "Maria Lopez";
        ClockScreenScene scene(ClockScreenScene::record(true));
        TestHttpServer& server = scene.server();
        // The good answer is set for every kind first; the switch then replaces a reply only where
        // the case needs it, so the rich text name has nothing to add there.
        server.replyJson(cardCheck, 200, employee(name));
        switch (kind) {
            case Hostile::ManyLineError:
                server.replyJson(cardCheck, 200,
                                 refusal(QString("Card not found\n").repeated(200)));
                break;
            case Hostile::HugeFontError:
                server.replyJson(cardCheck, 200,
                                 refusal("<span style=\"font-size:3000pt\">Card not found</span>"));
                break;
            case Hostile::CardCheckRedirected:
                server.replyRedirect(cardCheck, 302, server.baseUrl().toEncoded() + "elsewhere");
                break;
            case Hostile::LateAnswerOvertaken:
                // Held back for 1500 ms, long enough for a second card to be read while this
                // answer is still on its way.
                server.replyJson(cardCheck, 200, employee("Someone Else"), 1500);
                break;
            case Hostile::TenThousandRows:
                server.replyJson(timeSheet, 200, rows(10000));
                break;
            case Hostile::DrippedTimeSheet:
                server.replyDrip(timeSheet, 200,
                                 QJsonDocument(rows(3)).toJson(QJsonDocument::Compact), 1000);
                break;
            case Hostile::DrippedPunch:
                // The body says success, yet its row expects an unconfirmed punch: an answer that
                // only trickles in must not count as a confirmation.
                server.replyDrip(punchPath, 200, R"({"success":true})", 1000);
                break;
            case Hostile::PunchReadAndClosed:
                server.replyClose(punchPath);
                break;
            case Hostile::PunchRedirected:
                // Status 307 asks the client to repeat the same method and body at the new
                // address, so following it would send the punch a second time.
                server.replyRedirect(punchPath, 307, server.baseUrl().toEncoded() + "elsewhere");
                break;
            case Hostile::RichTextName:
                break;
        }
        QVERIFY(scene.kiosk().show());

        const bool checkFails = kind == Hostile::ManyLineError || kind == Hostile::HugeFontError ||
                                kind == Hostile::CardCheckRedirected;
        // The error is checked first, then the same card is read again with a good answer, which
        // proves that the screen recovers without a restart.
        if (checkFails) {
            readCard(scene, card);
            QTRY_VERIFY_WITH_TIMEOUT(!errorText(scene).isEmpty(), deadlineMs);
            QVERIFY2(errorText(scene).contains(QRegularExpression(shown)),
                     qPrintable(errorText(scene)));
            checkWithinTheWindow(scene, "homeCard");
            server.replyJson(cardCheck, 200, employee(name));
        }
        if (kind == Hostile::LateAnswerOvertaken) {
            readCard(scene, "1111");
            // The first request must have reached the server before the reply is changed,
            // otherwise card 1111 would get the quick answer and nothing would arrive late.
            QTRY_COMPARE(server.count(cardCheck), 1);
            server.replyJson(cardCheck, 200, employee(name));
        }
        readCard(scene, card);
        // There is no clock screen until the card check succeeds, so the null check comes first;
        // the loading check then makes sure the user's data is in place before the labels are
        // read.
        QTRY_VERIFY_WITH_TIMEOUT(scene.screen() && !scene.screen()->isLoadingUser(), deadlineMs);
        ClockInOutScreen* screen = scene.screen();
        auto* nameLabel = screen->findChild<QLabel*>("employeeName");
        // text() returns the raw string even when a label renders it as rich text, so the format
        // has to be checked separately.
        QCOMPARE(nameLabel->textFormat(), Qt::PlainText);
        QCOMPARE(nameLabel->text(), name);
        checkWithinTheWindow(scene, "employeeName");
        if (kind == Hostile::TenThousandRows) {
            // The table keeps 500 of the 10,000 rows, which bounds the work of building and
            // painting it.
            QCOMPARE(screen->findChild<TimeSheetTable*>()->timeSheetData().size(), 500);
        }
        if (kind == Hostile::DrippedTimeSheet) {
            auto* page = screen->findChild<QStackedWidget*>("timeSheetPage");
            QCOMPARE(page->currentWidget()->objectName(), QString("timeSheetFailed"));
            QVERIFY(screen->findChild<QLabel*>("timeSheetFailedText")
                        ->text()
                        .contains(QRegularExpression(shown)));
        }
        if (kind == Hostile::LateAnswerOvertaken) {
            // The late answer arrives while the newer card's screen is open, and changes nothing.
            QTest::qWait(1700);
            // By now 1700 ms have passed against a delay of 1500 ms. An unchanged route list shows
            // that no second screen was opened, and the same pointer below shows that the first
            // one was not replaced.
            QCOMPARE(scene.kiosk().navigator().routeNames(),
                     QStringList({"/", "/clockInOutScreen"}));
            QCOMPARE(scene.screen(), screen);
        }
        // The record is stored as JSON text. A missing or broken value parses to an empty object,
        // so the two comparisons below fail instead of crashing.
        const QJsonObject stored =
            QJsonDocument::fromJson(scene.kiosk().store().values.value("userInfo").toUtf8())
                .object();
        // In the overtaken case this must be the newer card, not 1111, and the name must not be
        // "Someone Else".
        QCOMPARE(stored.value("cardId").toString(), card);
        QCOMPARE(stored.value("employeeName").toString(), name);

        QVERIFY(scene.takePhoto());
        scene.press("clockInButton");
        // The punch may end by leaving the screen or by staying on it. The pointer comparison
        // comes first so that the old screen is not asked for its state once it is no longer the
        // current one.
        QTRY_VERIFY_WITH_TIMEOUT(scene.screen() != screen || !screen->isPunching(), deadlineMs);
        const QString noticeText = scene.kiosk().context().notices().text();
        QVERIFY2(noticeText.contains(QRegularExpression(notice)), qPrintable(noticeText));
        // No resend comes later either.
        QTest::qWait(300);
        // Exactly one request, even where the answer was dripped, cut off or redirected: the
        // backend may already have booked the punch, and a retry could book it twice.
        QCOMPARE(server.count(punchPath), 1);
        QCOMPARE(server.last(punchPath).json().value("cardId").toString(), card);
        checkWithinTheWindow(scene, "transientNotice");
    }
};

QTEST_MAIN(HostileBackendTest)
#include "hostile_backend_test.moc"
