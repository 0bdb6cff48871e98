/*
 * Defines the logging categories that the header declares; a filter rule on kiosk.* reaches all of
 * them together.
 */
#include "utils/log_categories.h"

Q_LOGGING_CATEGORY(lcApp, "kiosk.app")
Q_LOGGING_CATEGORY(lcBackend, "kiosk.backend")
Q_LOGGING_CATEGORY(lcStore, "kiosk.store")
Q_LOGGING_CATEGORY(lcCamera, "kiosk.camera")
Q_LOGGING_CATEGORY(lcBlob, "kiosk.blob")
Q_LOGGING_CATEGORY(lcLocation, "kiosk.location")
Q_LOGGING_CATEGORY(lcHome, "kiosk.home")
Q_LOGGING_CATEGORY(lcUpdate, "kiosk.update")
