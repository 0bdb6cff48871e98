/*
 * Paints a square avatar, white initials on a colour derived from the name, and returns it as an
 * encoded picture in memory. The same name always gets the same colour.
 */
#include "avatar_picture.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace {

QString initialsOf(const QString& fullName) {
    QString initials;
    // Skipping empty parts keeps at(0) valid when spaces are doubled; "ab cd ef" gives "AC".
    for (const QString& word : fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        initials.append(word.at(0).toUpper());
        if (initials.size() == 2) {
            break;
        }
    }
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

QColor backgroundFor(const QString& fullName) {
    const QByteArray digest =
        QCryptographicHash::hash(fullName.toUtf8(), QCryptographicHash::Sha256);
    // The casts matter where char is signed, as a negative hue would be invalid. Bytes 1 and 44
    // give 300.
    const int hue =
        (static_cast<unsigned char>(digest[0]) * 256 + static_cast<unsigned char>(digest[1])) % 360;
    return QColor::fromHsv(hue, 150, 190);
}

}  // namespace

QByteArray paintAvatar(const QString& fullName, PictureFormat format, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(backgroundFor(fullName));
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("Lato"));
        font.setBold(true);
        font.setPixelSize(size * 2 / 5);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(image.rect(), Qt::AlignCenter, initialsOf(fullName));
    }
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == PictureFormat::Jpeg ? "JPEG" : "PNG");
    return file;
}
