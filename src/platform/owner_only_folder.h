#pragma once

#include <QString>

// Makes sure folder exists; a folder it has to create is readable only by its owner (the data
// folder holds the store's key). True when the folder exists afterwards.
bool prepareOwnerOnlyFolder(const QString& folder);
