#pragma once

#include <QImage>

// How far a rendered picture is from its reference. Antialiased edges and glyphs may move by a
// shade between builds; a missing text, a wrong colour or a moved box changes many pixels a lot.
struct PictureDifference {
    static constexpr int slightDelta = 32;          // largest channel change still "slight"
    static constexpr double slightShare = 0.03;     // at most 3% of the pixels may change slightly
    static constexpr double strongShare = 0.00005;  // and 0.005% (at least 16 pixels) by more
    static constexpr qsizetype strongFloor = 16;

    bool sizeDiffers = false;
    qsizetype pixels = 0;
    qsizetype slight = 0;  // changed by 1 to slightDelta in some channel
    qsizetype strong = 0;  // changed by more than slightDelta
    QImage picture;        // the reference faded, slight changes in yellow, strong ones in magenta

    bool withinTolerance() const;
    QString summary() const;
};

PictureDifference comparePictures(const QImage& reference, const QImage& rendered);
