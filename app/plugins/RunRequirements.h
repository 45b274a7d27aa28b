// Whether a verified plugin can run in this program: its lowest program version, and for an
// in-process plugin the exact build it was made for.
#pragma once

#include <array>
#include <string>

#include "plugins/PluginManifest.h"

namespace plugins {

// The compiler, C++ library ABI, architecture, Qt version and text support this program was
// built with; an in-process plugin must carry exactly this build signature.
inline constexpr char kHostBuildSignature[] = "gcc12|cxx11abi-x86_64|qt6.4|intl";

// Reads up to four "."-separated numbers ("v" and blanks before a number are skipped,
// missing parts are 0); false when no number could be read or a part has no digits.
bool ParseVersion4(const std::string& text, std::array<int, 4>& version);

// True when the program at hostVersion meets the manifest's lowest program version and, for
// an in-process plugin, the build signature matches; otherwise false with a message.
bool CheckRunRequirements(const PluginManifest& manifest, const std::string& hostVersion, std::string& message);
bool CheckRunRequirements(const PluginManifest& manifest, std::string& message);

}  // namespace plugins
