#pragma once

#include <QString>

// Makes sure folder exists and that it and everything below it is the owner's alone, also when
// it existed before (the data folder holds the store's key and the patches). True when the
// folder exists and is the owner's alone afterwards; what below it cannot be narrowed is
// logged.
bool prepareOwnerOnlyFolder(const QString& folder);
