/*
 * Works out the plugin subsystem's folders from the running executable and Qt's standard
 * locations, and turns plugin names and manifest paths into paths below them. An unknown base
 * folder is passed on as an empty path, which callers test before joining. The check on manifest
 * paths works on the text alone and runs before the join, so a refused path never becomes a file
 * system path.
 */
#include "plugins/PluginFolders.h"

#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

namespace plugins {

namespace {

namespace fs = std::filesystem;

const char kProduct[] = "Pelcaro";
const char kManifestName[] = "plugin.json";

fs::path StandardFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty())
        return {};
    return fs::path(folder.toStdString());
}

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

fs::path GetProgramFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path())
        return {};
    return executable.parent_path();
}

fs::path GetProgramPluginsFolder() {
    const fs::path program = GetProgramFolder();
    return program.empty() ? fs::path() : program / "plugins";
}

fs::path GetUserPluginsFolder() {
    const fs::path data = StandardFolder(QStandardPaths::GenericDataLocation);
    return data.empty() ? fs::path() : data / kProduct / "plugins";
}

fs::path GetPluginStateFolder() {
    const fs::path config = StandardFolder(QStandardPaths::GenericConfigLocation);
    return config.empty() ? fs::path() : config / kProduct;
}

fs::path GetPluginLogPath() {
    const fs::path state = GetPluginStateFolder();
    return state.empty() ? fs::path() : state / "plugin.log";
}

fs::path ResolvePluginFolder(const std::string& name, const fs::path& programPlugins, const fs::path& userPlugins) {
    const fs::path program = programPlugins / name;
    // Joining the name to an empty base would give a relative path, looked up in the working
    // directory, so the empty path is kept.
    const fs::path user = userPlugins.empty() ? fs::path() : userPlugins / name;
    if (Exists(program / kManifestName))
        return program;
    if (!user.empty() && Exists(user / kManifestName))
        return user;
    // Neither copy has a manifest at this point, so mere existence decides and the program's
    // folder wins a tie.
    if (!Exists(program) && !user.empty() && Exists(user))
        return user;
    return program;
}

fs::path ResolvePluginFolder(const std::string& name) {
    return ResolvePluginFolder(name, GetProgramPluginsFolder(), GetUserPluginsFolder());
}

bool IsSafeRelativePath(const std::string& utf8Path) {
    if (utf8Path.empty() || utf8Path.front() == '/')
        return false;
    // The explicit length 2 keeps the NUL in the searched set; a plain literal would end before
    // it.
    if (utf8Path.find_first_of(std::string("\\\0", 2)) != std::string::npos)
        return false;
    const auto first = static_cast<unsigned char>(utf8Path[0]);
    if (utf8Path.size() >= 2 && utf8Path[1] == ':' && std::isalpha(first) && first < 0x80)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash show up as an empty part: for "a/" the second round starts at
    // 2, equal to the size, and is refused. For "a/b" the start moves from 0 to 2 to 4, past the
    // size of 3, and the loop ends.
    while (start <= utf8Path.size()) {
        const size_t end = std::min(utf8Path.find('/', start), utf8Path.size());
        const std::string_view part(utf8Path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> ManifestPathInFolder(const fs::path& pluginFolder, const std::string& utf8Path) {
    if (!IsSafeRelativePath(utf8Path))
        return std::nullopt;
    return pluginFolder / fs::path(utf8Path);
}

}  // namespace plugins
