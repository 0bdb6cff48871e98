#pragma once

#include <QByteArray>
#include <QString>

#include "utils/outcome.h"

// Files and folders the kiosk keeps in its data folder. Nothing there is followed through a
// symbolic link: a link planted in place of a file or folder is taken away, never written
// through or emptied.

// Replaces the file at path in one step; fails unless the disk took every byte.
StepOutcome writeDataFile(const QString& path, const QByteArray& contents);

// Removes the file, the folder with everything below it, or the link itself.
bool removeDataEntry(const QString& path);

// A real folder at path, readable by its owner only; whatever else stood there is removed.
bool prepareDataFolder(const QString& path);

// Whether path is a file or folder itself, not a link to one.
bool isRealEntry(const QString& path);
