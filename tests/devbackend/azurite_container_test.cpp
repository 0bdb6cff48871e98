#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "integration_env.h"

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

// A signed Get Container Properties request. With a path-style endpoint the signed resource is
// the account name followed by the whole request path.
QNetworkRequest containerRequest(const AzuriteEnv& env, const QString& container,
                                 const QByteArray& key) {
    QUrl url(env.blobEndpoint.toString() + QLatin1Char('/') + container);
    url.setQuery(QStringLiteral("restype=container"));
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    const QString version = QStringLiteral("2021-06-08");
    const QString stringToSign =
        QStringLiteral("GET") + QString(11, QLatin1Char('\n')) + QStringLiteral("\nx-ms-date:") +
        date + QStringLiteral("\nx-ms-version:") + version + QStringLiteral("\n/") +
        env.accountName + url.path() + QStringLiteral("\nrestype:container");
    const QByteArray signature = QMessageAuthenticationCode::hash(
        stringToSign.toUtf8(), QByteArray::fromBase64(key), QCryptographicHash::Sha256);

    QNetworkRequest request(url);
    request.setTransferTimeout(15000);
    request.setRawHeader("x-ms-date", date.toLatin1());
    request.setRawHeader("x-ms-version", version.toLatin1());
    request.setRawHeader("Authorization",
                         "SharedKey " + env.accountName.toUtf8() + ':' + signature.toBase64());
    return request;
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
    QTest::newRow("selfie container") << QString() << true << 200;
    QTest::newRow("a container nobody made") << "not-made" << true << 404;
    QTest::newRow("signed with another key") << QString() << false << 403;
}

void AzuriteContainerTest::containerPropertiesAnswer() {
    QFETCH(QString, container);
    QFETCH(bool, rightKey);
    QFETCH(int, status);

    const QByteArray key = rightKey ? env_->accountKey.toLatin1() : QByteArray(64, 'k').toBase64();
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(
        containerRequest(*env_, container.isEmpty() ? env_->containerName : container, key));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(15000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    reply->deleteLater();
}

QTEST_GUILESS_MAIN(AzuriteContainerTest)
#include "azurite_container_test.moc"
