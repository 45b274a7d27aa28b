/*
 * Decides whether a manifest's demands fit the running program. Versions are parsed into four
 * numbers and compared number by number, and class "A" plugins must also carry the host's exact
 * build signature. The shorter overload supplies the program's own version.
 */
#include "plugins/RunRequirements.h"

#include <algorithm>

#include "base/values/AppVersion.h"

namespace plugins {

// "v1.2" gives {1, 2, 0, 0}. "1.2." fails because a dot must be followed by a number, while
// "1.2-beta" stops at the dash and succeeds.
bool ParseVersion4(const std::string& text, std::array<int, 4>& version) {
    version = {0, 0, 0, 0};
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        while (at < text.size() && (text[at] == ' ' || text[at] == 'v' || text[at] == 'V'))
            ++at;
        if (at == text.size())
            return false;
        if (text[at] < '0' || text[at] > '9')
            return false;
        long long value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Clamping at each digit keeps long digit runs from overflowing and the result within
            // int.
            value = std::min<long long>(value * 10 + (text[at] - '0'), 0x7FFFFFFF);
            ++at;
        }
        version[part] = static_cast<int>(value);
        if (at == text.size() || text[at] != '.')
            return true;
        ++at;
    }
    return true;
}

bool CheckRunRequirements(const PluginManifest& manifest, const std::string& hostVersion, std::string& message) {
    message.clear();
    if (!manifest.minHostVersion.empty()) {
        std::array<int, 4> required;
        std::array<int, 4> host;
        // Arrays compare element by element, so 1.10 ranks above 1.9. An unreadable version on
        // either side counts as not met.
        if (!ParseVersion4(manifest.minHostVersion, required) || !ParseVersion4(hostVersion, host) || host < required) {
            message = "Needs program version >= " + manifest.minHostVersion;
            return false;
        }
    }
    if (manifest.pluginClass == "A" && manifest.buildSignature != kHostBuildSignature) {
        message = "The plugin's build signature does not match this program (needed " +
                  std::string(kHostBuildSignature) + ", the plugin has " +
                  (manifest.buildSignature.empty() ? std::string("none") : manifest.buildSignature) + ")";
        return false;
    }
    return true;
}

bool CheckRunRequirements(const PluginManifest& manifest, std::string& message) {
    return CheckRunRequirements(manifest, GetAppVersionString(true).toStdString(), message);
}

}  // namespace plugins
