/*
 * Fetches pictures over HTTP, decodes them small and draws them as circles. An asked address sits
 * in pending_ until its reply finishes, then moves to pictures_ or failed_, and settled() tells
 * the views to ask again. Decoding and circle drawing keep no state and work without the fetcher.
 */
#include "widgets/common/network_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

#include "http/http_exchange.h"
#include "utils/log_categories.h"
#include "widgets/common/theme.h"

NetworkPictures::NetworkPictures(int timeoutSeconds, QObject* parent)
    : QObject(parent), timeoutSeconds_(timeoutSeconds) {
    // Without a cookie jar, a cookie set by one answer is not sent with a later request.
    manager_.setCookieJar(nullptr);
}

NetworkPictures::~NetworkPictures() {
    // The replies are the manager's children and go with it; their finished() is not connected
    // to anything that outlives this object.
    disconnect(&manager_, nullptr, this, nullptr);
}

std::optional<QPixmap> NetworkPictures::picture(const QUrl& url) {
    const auto found = pictures_.constFind(url);
    if (found != pictures_.cend()) {
        return *found;
    }
    // An invalid address is never fetched or recorded, so it gets neither settled() nor a true
    // hasFailed().
    if (url.isValid() && !pending_.contains(url) && !failed_.contains(url)) {
        fetch(url);
    }
    return std::nullopt;
}

void NetworkPictures::fetch(const QUrl& url) {
    pending_.insert(url);
    QNetworkReply* reply = manager_.get(makeHttpRequest(url, timeoutSeconds_));
    limitReply(reply, timeoutSeconds_, kMaxPictureBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // The reply is still emitting its signal here, so it must not be deleted on the spot.
        reply->deleteLater();
        pending_.remove(url);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const std::optional<QImage> picture =
            reply->error() == QNetworkReply::NoError && status == 200
                ? decodePicture(reply->readAll(), kKeptPictureSide)
                : std::nullopt;
        if (picture) {
            pictures_.insert(url, QPixmap::fromImage(*picture));
        } else {
            qCDebug(lcBackend).noquote()
                << "Picture" << url.fileName() << "not shown, HTTP" << status;
            // Nothing takes an address out of failed_, so it is not tried again while this object
            // lives.
            failed_.insert(url);
        }
        // Emitted after the sets are updated, so a slot that calls picture() already gets the
        // result.
        emit settled(url);
    });
}

std::optional<QImage> decodePicture(const QByteArray& bytes, int side) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is read before the pixels are decoded, so an oversized picture is turned away
    // cheaply. A format that can't tell its size gives an empty one and is refused too.
    const QSize declared = reader.size();
    if (declared.isEmpty() || declared.width() > kMaxPictureSide ||
        declared.height() > kMaxPictureSide) {
        return std::nullopt;
    }
    // Decoding at the drawn size lets a JPEG skip most of its pixels; other formats are
    // scaled as they are read, so only one full-size picture is ever held, and only briefly.
    const QSize kept = declared.scaled(side, side, Qt::KeepAspectRatioByExpanding);
    // With side 64, a 4000 x 3000 picture is read at 85 x 64. One of 40 x 30 would also come to 85
    // x 64, which is larger than it is, so it is read as it stands.
    if (kept.width() < declared.width()) {
        reader.setScaledSize(kept);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

QPixmap circularPicture(const std::optional<QPixmap>& picture, int diameter) {
    const qreal ratio = 2.0;
    QPixmap result(QSize(diameter, diameter) * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, diameter, diameter);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    if (picture && !picture->isNull()) {
        const QPixmap scaled =
            picture->scaled(QSize(diameter, diameter) * ratio, Qt::KeepAspectRatioByExpanding,
                            Qt::SmoothTransformation);
        // Cuts the middle out of the scaled picture: at diameter 32, one of 85 x 64 loses 10.5
        // pixels at the left and right.
        painter.drawPixmap(
            circle, scaled,
            QRectF((scaled.width() - diameter * ratio) / 2,
                   (scaled.height() - diameter * ratio) / 2, diameter * ratio, diameter * ratio));
        return result;
    }
    painter.fillRect(circle, theme::grey300);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::grey500);
    const qreal s = diameter;
    painter.drawEllipse(QPointF(s / 2, s * 0.38), s * 0.18, s * 0.18);
    painter.drawEllipse(QPointF(s / 2, s * 0.95), s * 0.34, s * 0.30);
    return result;
}
