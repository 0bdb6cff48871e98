#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QUrl>
#include <memory>
#include <optional>

// Pictures fetched by address, for the circles beside people's names. Each address is asked for
// once, without any authorisation, with the transfer time-out and no redirect followed; the
// views show a placeholder until it arrives, and for good when it fails. Nothing waits on it.
class NetworkPictures : public QObject {
    Q_OBJECT

  public:
    explicit NetworkPictures(int timeoutSeconds, QObject* parent = nullptr);
    ~NetworkPictures() override;

    // The picture once it has arrived; nothing while it loads or when it failed. The first ask
    // for an address starts its fetch.
    std::optional<QPixmap> picture(const QUrl& url);
    bool hasFailed(const QUrl& url) const { return failed_.contains(url); }

  signals:
    // A fetch ended, with a picture or without.
    void settled(const QUrl& url);

  private:
    void fetch(const QUrl& url);

    int timeoutSeconds_;
    QNetworkAccessManager manager_;
    QHash<QUrl, QPixmap> pictures_;
    QSet<QUrl> pending_;
    QSet<QUrl> failed_;
};

// The picture cut to a circle of the given diameter, or a grey circle with a person's outline
// when there is none.
QPixmap circularPicture(const std::optional<QPixmap>& picture, int diameter);
