#pragma once

#include <QtGlobal>

// A port of 127.0.0.1 where nothing listens, for connections that must be refused.
quint16 portWithNothingListening();
