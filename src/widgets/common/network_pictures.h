#pragma once

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QUrl>
#include <memory>
#include <optional>

// The largest picture body read, and the largest width or height a picture may declare: a
// picture is drawn no larger than a thumb, so anything bigger is a fault or an attack. The body
// cap still takes an ordinary 12-megapixel camera photo (about 5 MB), which decodes scaled.
inline constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4096;
// The side a picture is kept at: the largest circle drawn, at twice its size for sharp screens.
inline constexpr int kKeptPictureSide = 64;

// Pictures fetched by address, for the circles beside people's names. Each address is asked for
// once, without any authorisation, no redirect followed, within one deadline for the whole
// exchange and kMaxPictureBytes; it is decoded straight to kKeptPictureSide and kept only at
// that size. The views show a placeholder until it arrives, and for good when it fails. Nothing
// waits on it.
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

// bytes decoded so that the smaller side is side pixels (never enlarged); nothing when they are
// not a picture or declare a side over kMaxPictureSide.
std::optional<QImage> decodePicture(const QByteArray& bytes, int side);

// The picture cut to a circle of the given diameter, or a grey circle with a person's outline
// when there is none.
QPixmap circularPicture(const std::optional<QPixmap>& picture, int diameter);
