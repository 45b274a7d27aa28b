/*
 * Formats the version macros as text, padding the build with zeros, so a build of 7 ends in
 * ".0007".
 */
#include "base/values/AppVersion.h"

QString GetAppVersionString(bool withBuild) {
    if (withBuild) {
        return QString::asprintf("%d.%d.%d.%04d", PELCARO_VERSION_MAJOR, PELCARO_VERSION_MINOR, PELCARO_VERSION_PATCH,
                                 PELCARO_VERSION_TWEAK);
    }
    return QString::asprintf("%d.%d.%d", PELCARO_VERSION_MAJOR, PELCARO_VERSION_MINOR, PELCARO_VERSION_PATCH);
}
