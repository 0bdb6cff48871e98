#pragma once

#include <QString>

// Makes sure folder exists and is readable only by its owner, also when it existed before (the
// data folder holds the store's key and the patches). True when it is so afterwards.
bool prepareOwnerOnlyFolder(const QString& folder);
