/*
 * Compares two pictures pixel by pixel and judges whether the change is small enough to pass. The
 * comparison sorts pixels into equal, slightly changed and strongly changed, counts the changed
 * ones and paints a picture of the result. The verdict and the summary are worked out later from
 * those counts. Pictures of different sizes are not compared: just the size flag is set, and the
 * difference picture stays null.
 */
#include "picture_difference.h"

#include <algorithm>
#include <cstdlib>

namespace {

int channelDelta(QRgb a, QRgb b) {
    // The largest change counts, not the sum: from (100, 100, 100) to (110, 100, 70) gives 30,
    // which is still slight.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

QRgb faded(QRgb pixel) {
    const int grey = qGray(pixel);
    // Keeps a quarter of the distance to white, so black becomes 192 and white stays 255. The
    // yellow and magenta marks stand out on that pale grey.
    const int light = 255 - (255 - grey) / 4;
    return qRgb(light, light, light);
}

}  // namespace

bool PictureDifference::withinTolerance() const {
    // For 640x400, or 256000 pixels, 7680 may change slightly; the strong share gives just 12, so
    // the floor of 16 applies. For 1280x800 the share gives 51 and outweighs the floor.
    return !sizeDiffers && slight <= qsizetype(slightShare * double(pixels)) &&
           strong <= std::max(strongFloor, qsizetype(strongShare * double(pixels)));
}

QString PictureDifference::summary() const {
    if (sizeDiffers) {
        return QStringLiteral("the size differs from the reference");
    }
    const auto share = [this](qsizetype count) {
        // At least 1 as divisor avoids dividing by zero for an empty picture. Three decimals are
        // needed to show a limit as small as 0.005%.
        return QString::number(100.0 * double(count) / double(std::max<qsizetype>(pixels, 1)), 'f',
                               3);
    };
    return QStringLiteral(
               "%1% of the pixels changed slightly (allowed %2%), %3% strongly "
               "(allowed %4%)")
        .arg(share(slight), QString::number(100 * slightShare), share(strong),
             QString::number(100 * strongShare));
}

PictureDifference comparePictures(const QImage& reference, const QImage& rendered) {
    PictureDifference result;
    if (reference.size() != rendered.size()) {
        result.sizeDiffers = true;
        return result;
    }
    // Both get the same 32-bit format, because the rows are read as QRgb below; a loaded PNG and a
    // grabbed widget may store their pixels differently.
    const QImage a = reference.convertToFormat(QImage::Format_ARGB32);
    const QImage b = rendered.convertToFormat(QImage::Format_ARGB32);
    result.pixels = qsizetype(a.width()) * a.height();
    result.picture = QImage(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.picture.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int delta = channelDelta(rowA[x], rowB[x]);
            if (delta == 0) {
                out[x] = faded(rowA[x]);
            } else if (delta <= PictureDifference::slightDelta) {
                ++result.slight;
                out[x] = qRgb(255, 200, 0);
            } else {
                ++result.strong;
                out[x] = qRgb(255, 0, 255);
            }
        }
    }
    return result;
}
