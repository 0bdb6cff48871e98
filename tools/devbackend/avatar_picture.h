#pragma once

#include <QByteArray>
#include <QString>

enum class PictureFormat { Png, Jpeg };

// A square portrait file: the person's initials on a colour picked from the name, so every
// person keeps the same picture from run to run.
QByteArray paintAvatar(const QString& fullName, PictureFormat format, int size = 256);
