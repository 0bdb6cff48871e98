/*
 * Asks a running storage emulator for a container's properties with a signed GET and compares the
 * HTTP status for three cases: the right key, a container that does not exist, and a wrong key.
 * The addresses and the account come from the environment that initTestCase reads, so it has to
 * succeed first.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "integration_env.h"
#include "signed_blob_get.h"

// The emulator behind the "azurite" fixture holds the selfie container and checks Shared Key
// signatures for real.
class AzuriteContainerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void containerPropertiesAnswer_data();
    void containerPropertiesAnswer();

  private:
    std::optional<AzuriteEnv> env_;
};

namespace {

QUrl containerAddress(const AzuriteEnv& env, const QString& container) {
    QUrl url(env.blobEndpoint.toString() + QLatin1Char('/') + container);
    // This query makes the request address the container itself. It must be set before signing,
    // because a Shared Key signature covers the query parameters.
    url.setQuery(QStringLiteral("restype=container"));
    return url;
}

}  // namespace

void AzuriteContainerTest::initTestCase() {
    env_ = azuriteEnv();
    QVERIFY2(env_, "the azurite fixture has not written its addresses");
}

void AzuriteContainerTest::containerPropertiesAnswer_data() {
    QTest::addColumn<QString>("container");
    QTest::addColumn<bool>("rightKey");
    QTest::addColumn<int>("status");
    // An empty name stands for the container named in the environment, which the test fills in.
    QTest::newRow("selfie container") << QString() << true << 200;
    QTest::newRow("a container nobody made") << "not-made" << true << 404;
    QTest::newRow("signed with another key") << QString() << false << 403;
}

void AzuriteContainerTest::containerPropertiesAnswer() {
    QFETCH(QString, container);
    QFETCH(bool, rightKey);
    QFETCH(int, status);

    // The wrong key is still valid Base64 of 64 bytes, so the request is signed normally and
    // refused only for its signature.
    const QByteArray key = rightKey ? env_->accountKey.toLatin1() : QByteArray(64, 'k').toBase64();
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(signedGetRequest(
        env_->accountName, key,
        containerAddress(*env_, container.isEmpty() ? env_->containerName : container)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(15000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    reply->deleteLater();
}

QTEST_GUILESS_MAIN(AzuriteContainerTest)
#include "azurite_container_test.moc"
