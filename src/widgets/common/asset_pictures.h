#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// One of our pictures ("assets/logo.png") scaled smoothly into a box.
struct AssetPicture {
    QString asset;
    QSize box;
    Qt::AspectRatioMode fit = Qt::KeepAspectRatio;
};

// Each picture is decoded and scaled once a process: every screen that shows the logo shares
// one copy. The first screen's pictures can be made on a worker thread while the start goes on.
// Both functions belong to the GUI thread.
namespace asset_pictures {

// Starts making the picture on a worker thread, unless it is made or being made.
void prepare(const AssetPicture& picture);

// The picture, waiting for its preparation if one is under way; null when the asset cannot be
// read.
QPixmap get(const AssetPicture& picture);

}  // namespace asset_pictures
