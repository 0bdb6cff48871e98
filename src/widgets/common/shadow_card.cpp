/*
 * Paints a white rounded box over a blurred shadow while blurring as rarely as it can. paintEvent
 * asks wholeCard for a picture of the card at its current size; wholeCard takes a tile from
 * background, which looks in QPixmapCache before it lets renderBackground draw and blur one.
 * cornerReach ties these steps together: it sets the tile's size, the cuts of the nine pieces and
 * the band that paintEvent copies, so all three must keep using the same value. shadowRoom
 * likewise sets both the drawn box and the widget's contents margins.
 */
#include "widgets/common/shadow_card.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "widgets/common/picture_copy.h"
#include "widgets/common/theme.h"

namespace {

// One pass of a box blur over the alpha bytes, along rows (step 1) or columns (step width).
void boxBlur(std::vector<int>& alpha, int width, int height, int radius, bool alongRows) {
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : width;
    const int window = 2 * radius + 1;
    // The results overwrite alpha in place, while the sum must still subtract the unblurred values
    // that leave the window, so each line is read from this copy.
    std::vector<int> line(length);
    for (int l = 0; l < lines; ++l) {
        const int start = alongRows ? l * width : l;
        for (int i = 0; i < length; ++i) {
            line[i] = alpha[start + i * step];
        }
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += (i >= 0 && i < length) ? line[i] : 0;
        }
        for (int i = 0; i < length; ++i) {
            alpha[start + i * step] = sum / window;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum += (entering < length ? line[entering] : 0) - (leaving >= 0 ? line[leaving] : 0);
        }
    }
}

// Three box passes of this radius come close to a Gaussian; sigma follows the usual reading of a
// blur radius.
int blurPassRadius(qreal blurRadius, qreal ratio) {
    // A box of width w has variance (w² - 1) / 12, so three passes give (w² - 1) / 4; solving for
    // sigma² gives w = sqrt(4 * sigma² + 1), and the radius is half of w - 1. A blur radius of 10
    // at ratio 1 gives sigma 6.27, w 12.59 and a pass radius of 6. The ratio is in here because
    // the passes run over device pixels.
    const qreal sigma = (blurRadius * 0.57735 + 0.5) * ratio;
    return std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
}

constexpr int kBlurPasses = 3;

}  // namespace

ShadowCard::ShadowCard(qreal radius, Shadow shadow, QWidget* parent)
    : QWidget(parent), radius_(radius), shadow_(shadow) {
    setContentsMargins(shadowRoom());
}

QMargins ShadowCard::shadowRoom() const {
    // The room is the same on opposite sides although the shadow moves only one way, so the box
    // stays centred. A blur of 10 with offset (0, 4) takes 10 at the left and right and 14 at the
    // top and bottom.
    const int blur = static_cast<int>(std::ceil(shadow_.blurRadius));
    const int dx = static_cast<int>(std::ceil(std::abs(shadow_.offset.x())));
    const int dy = static_cast<int>(std::ceil(std::abs(shadow_.offset.y())));
    return {blur + dx, blur + dy, blur + dx, blur + dy};
}

QRectF ShadowCard::boxRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
}

void ShadowCard::setPadding(int padding) {
    // The shadow's room is added again because this call replaces the margins set in the
    // constructor.
    setContentsMargins(shadowRoom() + QMargins(padding, padding, padding, padding));
}

QSize ShadowCard::cornerReach() const {
    // Radius 12, blur 10 and offset (0, 4) at ratio 1 give a blur reach of 18 and an offset reach
    // of 4, so 12 + 18 + 4 + 2 = 36 beyond the room: corners 46 wide and 50 high.
    const qreal ratio = devicePixelRatioF();
    // A pixel of the blurred shadow depends on the mask that far around it.
    const int blurReach = static_cast<int>(
        std::ceil(kBlurPasses * blurPassRadius(shadow_.blurRadius, ratio) / ratio));
    const int offsetReach = static_cast<int>(std::ceil(std::abs(shadow_.offset.x())) +
                                             std::ceil(std::abs(shadow_.offset.y())));
    // One more pixel each for the antialiased edge and the rounding of the corner.
    const int beyondRoom = static_cast<int>(std::ceil(radius_)) + blurReach + offsetReach + 2;
    const QMargins room = shadowRoom();
    return {room.left() + beyondRoom, room.top() + beyondRoom};
}

QPixmap ShadowCard::background(QSize canvas) const {
    const QSize reach = cornerReach();
    // Two corners and one pixel between them to stretch: 93 by 101 for corners of 46 by 50. A
    // canvas smaller than this in either direction is drawn at its own size.
    const QSize stretchable(2 * reach.width() + 1, 2 * reach.height() + 1);
    // A card too small to stretch gets its own picture, still blurred once per size.
    const QSize tile =
        canvas.width() >= stretchable.width() && canvas.height() >= stretchable.height()
            ? stretchable
            : canvas;
    const qreal ratio = devicePixelRatioF();
    // The key must name everything renderBackground's result depends on; a new input left out of
    // it would let cards of different looks share one picture.
    const QString key = QStringLiteral("shadow-card:%1:%2:%3:%4:%5:%6:%7x%8")
                            .arg(radius_)
                            .arg(shadow_.color.rgba())
                            .arg(shadow_.offset.x())
                            .arg(shadow_.offset.y())
                            .arg(shadow_.blurRadius)
                            .arg(ratio)
                            .arg(tile.width())
                            .arg(tile.height());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = renderBackground(tile, ratio);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

void ShadowCard::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    // The picture is put together here and not on resize, so several resizes between two paints
    // cost one assembly.
    if (whole_.deviceIndependentSize() != QSizeF(size()) || whole_.devicePixelRatio() != ratio) {
        whole_ = wholeCard(ratio);
    }
    if (whole_.isNull()) {
        return;
    }
    const QRect whole = rect();
    const QSize reach = cornerReach();
    // Not empty exactly when the card is at least as large as the stretchable tile. A card of 300
    // by 200 with corners of 46 by 50 has a middle of 208 by 100.
    const QRect middle = whole.marginsRemoved(
        QMargins(reach.width(), reach.height(), reach.width(), reach.height()));
    // The white middle is filled, not copied: only the band around it holds the shadow, and a
    // fill costs a fraction of a blend. A card too small for a middle is copied whole.
    const std::array<QRect, 4> bands = {{
        {0, 0, width(), middle.top()},
        {0, middle.bottom() + 1, width(), height() - middle.bottom() - 1},
        {0, middle.top(), middle.left(), middle.height()},
        {middle.right() + 1, middle.top(), width() - middle.right() - 1, middle.height()},
    }};
    const std::span<const QRect> copied =
        middle.isEmpty() ? std::span<const QRect>(&whole, 1) : std::span<const QRect>(bands);
    QPainter painter(this);
    copyPicture(painter, event->region(), whole_, copied);
    if (!middle.isEmpty()) {
        painter.fillRect(middle, theme::cardWhite);
    }
}

QPixmap ShadowCard::wholeCard(qreal ratio) const {
    const QPixmap picture = background(size());
    // A picture already of the card's size, such as that of a card too small to stretch, needs no
    // assembly.
    if (picture.isNull() || picture.deviceIndependentSize() == QSizeF(size())) {
        return picture;
    }
    QPixmap card((QSizeF(size()) * ratio).toSize());
    card.setDevicePixelRatio(ratio);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    // Nine pieces: the corners as they are, the edges stretched from the picture's middle line,
    // the middle plain white.
    const qreal pictureRatio = picture.devicePixelRatio();
    const QSize reach = cornerReach();
    // For length 300 and corner 46 the target pieces are 0 to 46, 46 to 254 and 254 to 300; the
    // source pieces have the same corners around a single pixel.
    const auto spans = [](int corner, int length) {
        return std::array<std::pair<int, int>, 3>{
            {{0, corner}, {corner, length - 2 * corner}, {length - corner, corner}}};
    };
    const auto sourceSpans = [](int corner) {
        return std::array<std::pair<int, int>, 3>{{{0, corner}, {corner, 1}, {corner + 1, corner}}};
    };
    const auto columns = spans(reach.width(), width());
    const auto rows = spans(reach.height(), height());
    const auto sourceColumns = sourceSpans(reach.width());
    const auto sourceRows = sourceSpans(reach.height());
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const QRect target(columns[column].first, rows[row].first, columns[column].second,
                               rows[row].second);
            if (row == 1 && column == 1) {
                painter.fillRect(target, theme::cardWhite);
                continue;
            }
            // drawPixmap takes its source in the picture's device pixels but its target in logical
            // units, so only the source is scaled.
            const QRectF source(
                sourceColumns[column].first * pictureRatio, sourceRows[row].first * pictureRatio,
                sourceColumns[column].second * pictureRatio, sourceRows[row].second * pictureRatio);
            painter.drawPixmap(target, picture, source);
        }
    }
    return card;
}

QPixmap ShadowCard::renderBackground(QSize canvas, qreal ratio) const {
    const QSize pixels = (QSizeF(canvas) * ratio).toSize();
    if (pixels.isEmpty()) {
        return {};
    }
    const QRectF box =
        QRectF(QPointF(0, 0), QSizeF(canvas)).marginsRemoved(QMarginsF(shadowRoom()));

    // The shadow: the box's shape, moved by the offset and blurred.
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(box.translated(shadow_.offset), radius_, radius_);
    }
    const int width = pixels.width();
    const int height = pixels.height();
    std::vector<int> alpha(static_cast<size_t>(width) * height);
    // Copied row by row because QImage may pad its scan lines; the vector has no padding, as
    // boxBlur's index steps require.
    for (int y = 0; y < height; ++y) {
        const uchar* row = mask.constScanLine(y);
        std::copy(row, row + width, alpha.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    const int passRadius = blurPassRadius(shadow_.blurRadius, ratio);
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        boxBlur(alpha, width, height, passRadius, true);
        boxBlur(alpha, width, height, passRadius, false);
    }
    QImage shade(pixels, QImage::Format_ARGB32_Premultiplied);
    const QColor color = shadow_.color;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shade.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The mask's coverage scales the shadow's own opacity: with a colour alpha of 12, full
            // coverage gives 12 and a coverage of 128 gives 6.
            const int a = alpha[static_cast<size_t>(y) * width + x] * color.alpha() / 255;
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }

    QPixmap result = QPixmap::fromImage(shade);
    result.setDevicePixelRatio(ratio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::cardWhite);
    // The box is drawn last and without the offset, so it covers the shadow beneath it and leaves
    // only the part outside visible.
    painter.drawRoundedRect(box, radius_, radius_);
    return result;
}
