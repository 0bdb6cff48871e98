/*
 * Gives each update status a fixed text; the switch has no default, so compilers can warn about an
 * unhandled status, which would read "unavailable".
 */
#include "platform/patch_updater.h"

QString statusName(PatchUpdater::Status status) {
    switch (status) {
        case PatchUpdater::Status::upToDate:
            return QStringLiteral("upToDate");
        case PatchUpdater::Status::outdated:
            return QStringLiteral("outdated");
        case PatchUpdater::Status::restartRequired:
            return QStringLiteral("restartRequired");
        case PatchUpdater::Status::unavailable:
            break;
    }
    return QStringLiteral("unavailable");
}
