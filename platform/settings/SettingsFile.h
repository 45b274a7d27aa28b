// Where the per-user settings live and how a section name maps onto the settings file.
//
// The settings of a product are one INI file, $XDG_CONFIG_HOME/<vendor>/<product>.conf.
// A section name may name a nested section with backslashes ("CmnSettings\Lan"); in the
// file that is the group path "CmnSettings/Lan".
#pragma once

#include <QString>

namespace platform {

QString SettingsFilePath(const QString& vendor, const QString& product);

// The group path of a section; empty for a section that names nothing.
QString SectionGroupPath(const QString& section);

}  // namespace platform
