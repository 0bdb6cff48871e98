// Paints the kiosk's own pictures into a folder: the logo, the cancel mark and the tap-card
// picture. The committed files under assets/ were made with it:
//   kiosk-assetgen assets
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor red(0xF4, 0x43, 0x36);
const QColor darkRed(0xB7, 0x1C, 0x1C);
const QColor charcoal(0x37, 0x47, 0x4F);

// Two grain silos beside a stack of containers, with the word mark below.
QImage logo() {
    // A new QImage holds undefined pixels, so the transparent fill must come before any painting.
    QImage image(400, 250, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        // The silos start at x 120 and 178; at 48 wide, that leaves 10 pixels between them.
        const qreal x = 120 + i * 58;
        p.setBrush(i == 0 ? red : darkRed);
        p.drawRoundedRect(QRectF(x, 52, 48, 104), 6, 6);
        QPainterPath roof;
        // The roof overhangs the body by 2 pixels on each side, and its base at y 56 overlaps the
        // body's top at 52, so no gap shows. The control point at y 18 is not reached: the curve
        // peaks at y 37.
        roof.moveTo(x - 2, 56);
        roof.quadTo(x + 24, 18, x + 50, 56);
        roof.closeSubpath();
        p.drawPath(roof);
    }
    p.setBrush(charcoal);
    // The lower boxes end at y 156, level with the silos, and the narrower top box shares their
    // centre at x 267.
    p.drawRect(QRectF(236, 108, 62, 22));
    p.drawRect(QRectF(236, 134, 62, 22));
    p.setBrush(QColor(0x60, 0x7D, 0x8B));
    p.drawRect(QRectF(244, 82, 46, 22));
    p.setBrush(charcoal);
    p.drawRoundedRect(QRectF(96, 160, 224, 8), 4, 4);
    // If this font is not installed Qt substitutes another, and the word mark comes out different.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(charcoal);
    p.drawText(QRectF(0, 172, 400, 56), Qt::AlignCenter, QStringLiteral("YARD CLOCK"));
    return image;
}

// A red disc with a white cross.
QImage cancelMark() {
    QImage image(144, 144, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawEllipse(QRectF(6, 6, 132, 132));
    // The round caps add 8 pixels beyond each end point; the strokes cross at 72, the centre of
    // the 144-pixel image.
    QPen cross(Qt::white, 16, Qt::SolidLine, Qt::RoundCap);
    p.setPen(cross);
    p.drawLine(QPointF(46, 46), QPointF(98, 98));
    p.drawLine(QPointF(98, 46), QPointF(46, 98));
    return image;
}

// An ID card held over a reader, with the contactless waves.
QImage tapCard() {
    // This picture is saved as JPEG, which has no transparency, so it has no alpha channel and the
    // gradient covers every pixel.
    QImage image(660, 360, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 360);
    sky.setColorAt(0, QColor(0xFF, 0xEB, 0xEE));
    sky.setColorAt(1, QColor(0xFF, 0xCD, 0xD2));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(charcoal);
    p.drawRoundedRect(QRectF(380, 150, 180, 170), 22, 22);
    p.setBrush(QColor(0x26, 0x32, 0x38));
    p.drawRoundedRect(QRectF(405, 175, 130, 80), 10, 10);
    p.setBrush(QColor(0x66, 0xBB, 0x6A));
    p.drawEllipse(QRectF(460, 275, 20, 20));
    p.save();
    // Moving before rotating makes the card turn about (250, 150). Until restore(), coordinates
    // are the card's own; a negative angle tilts it anticlockwise.
    p.translate(250, 150);
    p.rotate(-14);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-150, -90, 240, 150), 16, 16);
    p.setBrush(red);
    p.drawRoundedRect(QRectF(-150, -90, 240, 36), 16, 16);
    // Squares off the lower corners of the rounded red band: both end at y -54.
    p.drawRect(QRectF(-150, -70, 240, 16));
    p.setBrush(QColor(0xB0, 0xBE, 0xC5));
    p.drawEllipse(QRectF(-130, -38, 62, 62));
    p.setBrush(QColor(0xCF, 0xD8, 0xDC));
    p.drawRoundedRect(QRectF(-52, -30, 120, 14), 7, 7);
    p.drawRoundedRect(QRectF(-52, -4, 92, 14), 7, 7);
    p.drawRoundedRect(QRectF(-52, 22, 108, 14), 7, 7);
    p.restore();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(red, 10, Qt::SolidLine, Qt::RoundCap));
        const qreal r = 40 + i * 32;
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so each wave
        // runs from 30 to 90 degrees. The radii are 40, 72 and 104.
        p.drawArc(QRectF(470 - r, 120 - r, 2 * r, 2 * r), 30 * 16, 60 * 16);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede QGuiApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kiosk-assetgen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The first failed save stops the rest and gives exit code 1, leaving earlier pictures
    // written. The folder must already exist, as save() does not create it.
    const bool ok = logo().save(out.filePath(QStringLiteral("logo.png"))) &&
                    cancelMark().save(out.filePath(QStringLiteral("cancel.png"))) &&
                    tapCard().save(out.filePath(QStringLiteral("tap_card_img.jpg")), "JPG", 90);
    return ok ? 0 : 1;
}
