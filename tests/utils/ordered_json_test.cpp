/*
 * Checks the exact bytes OrderedJsonObject writes: members in the order of their insertion,
 * without spaces, as UTF-8. Each row inserts a list of pairs one by one and compares the whole
 * text, so a change in order, escaping or spacing shows.
 */
#include "utils/ordered_json.h"

#include <QJsonArray>
#include <QTest>

using Members = QList<QPair<QString, QJsonValue>>;

class OrderedJsonTest : public QObject {
    Q_OBJECT

  private slots:
    void writesMembersInOrder_data() {
        QTest::addColumn<Members>("members");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("none") << Members{} << QByteArray("{}");
        // QJsonObject sorts its keys and would give a, m, z; here z has to stay first.
        QTest::newRow("order kept") << Members{{"z", 1}, {"a", true}, {"m", QJsonValue::Null}}
                                    << QByteArray("{\"z\":1,\"a\":true,\"m\":null}");
        QTest::newRow("commas, colons and brackets in texts")
            << Members{{"a,b", "x,\"y\":[z]"}, {"c:d}", "{,}"}}
            << QByteArray("{\"a,b\":\"x,\\\"y\\\":[z]\",\"c:d}\":\"{,}\"}");
        // The value ends in one backslash, written as two, so the quote after them closes the
        // text. The key holds an escaped quote and a comma that must not end it.
        QTest::newRow("a backslash before a closing quote")
            << Members{{"\\\",", 1}, {"k", "ends in \\"}, {"n", 2}}
            << QByteArray("{\"\\\\\\\",\":1,\"k\":\"ends in \\\\\",\"n\":2}");
        QTest::newRow("nested values")
            << Members{{"list", QJsonArray{1, "a,b", QJsonArray{2, 3}}},
                       {"object", QJsonObject{{"p", 1}, {"q", QJsonArray{}}}},
                       {"after", 2.5}}
            << QByteArray(
                   "{\"list\":[1,\"a,b\",[2,3]],\"object\":{\"p\":1,\"q\":[]},\"after\":2.5}");
        QTest::newRow("control and wide characters")
            << Members{{"t", QStringLiteral("tab\there\nü€")}, {"u", ""}}
            << QStringLiteral("{\"t\":\"tab\\there\\nü€\",\"u\":\"\"}").toUtf8();
    }

    void writesMembersInOrder() {
        QFETCH(Members, members);
        QFETCH(QByteArray, text);
        OrderedJsonObject object;
        for (const auto& [key, value] : members) {
            object.insert(key, value);
        }
        QCOMPARE(object.toJson(), text);
    }
};

QTEST_GUILESS_MAIN(OrderedJsonTest)
#include "ordered_json_test.moc"
