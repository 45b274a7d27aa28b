/*
 * Installs a portable plugin by downloading its files one by one and moving the finished folder
 * into place. InstallPortable builds the plugin in a staging folder, where each file must match
 * its hash and the whole must pass the plugin, package and publisher checks; SwapStagedFolder then
 * puts it at the destination, which this code does not write to before that. NormalizePackagePath
 * and PackageFileUrl answer with an empty string for a path or address that is refused.
 */
#include "plugins/catalog/PortableInstall.h"

#include <system_error>

#include "plugins/CheckHelpers.h"
#include "plugins/FileDigest.h"
#include "plugins/PackageCheck.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginListFiles.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginManifest.h"
#include "plugins/SamePublisher.h"
#include "plugins/install/StagedFolder.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr size_t kPackagePathLimit = 512;
// Package files are hashed whole; larger ones are refused.
constexpr int64_t kPackageFileLimit = 256LL * 1024 * 1024;

// An address starting with "/" is a path on the service and is joined to baseUrl; another one has
// to pass IsAllowedPackageUrl as it stands.
std::string PackageFileUrl(const std::string& baseUrl, const std::string& url) {
    if (!url.empty() && url.front() == '/')
        return PackDownloadUrl(baseUrl, url).value_or(std::string());
    return IsAllowedPackageUrl(url) ? url : std::string();
}

}  // namespace

// Cuts the path at either slash, checks each part and joins them with "/": "lib\x64/a.so" becomes
// "lib/x64/a.so". A doubled or trailing slash leaves an empty part, which refuses the path.
std::string NormalizePackagePath(const std::string& path) {
    if (path.empty() || path.size() > kPackagePathLimit || path.front() == '/' || path.front() == '\\' ||
        path.find(':') != std::string::npos)
        return {};
    std::string normalized;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Windows drops a dot or space at the end of a name, so such a part could name another
        // file than it spells. The test for empty comes first because back() needs a character.
        if (part.empty() || part == "." || part == ".." || part.back() == '.' || part.back() == ' ')
            return {};
        normalized += (normalized.empty() ? "" : "/") + part;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return IsSafeRelativePath(normalized) ? normalized : std::string();
}

bool InstallPortable(const CatalogEntry& entry, const std::string& baseUrl, const fs::path& userPlugins,
                     const PluginCheckSetting& setting, const DownloadControl& control, std::string& error) {
    error.clear();
    if (AsciiLower(entry.installKind) != "portable")
        return Fail(error, "This plugin is not installed from its files.");
    // A plugin id names a folder: only plain names, never "." or "..".
    if (!IsValidPluginId(entry.name))
        return Fail(error, "The plugin's id is not valid.");
    if (userPlugins.empty())
        return Fail(error, "The folder for this user's plugins is unknown.");
    const fs::path destination = userPlugins / entry.name;
    std::error_code ignored;
    fs::create_directories(userPlugins, ignored);
    const fs::path staging = MakeStagingFolder(userPlugins, "portable", entry.name);
    if (staging.empty())
        return Fail(error, "No staging folder can be made in " + userPlugins.string() + ".");
    // For failures once the staging folder exists, so that half a plugin is not left behind.
    const auto failWith = [&](const std::string& text) {
        RemoveStagingFolder(staging);
        return Fail(error, text);
    };
    const fs::path staged = staging / entry.name;
    if (!fs::create_directory(staged, ignored))
        return failWith("No staging folder can be made in " + userPlugins.string() + ".");
    for (const CatalogPackageFile& file : entry.packageFiles) {
        const std::string path = NormalizePackagePath(file.path);
        if (path.empty())
            return failWith("A file of the plugin has a path that is not allowed: " + file.path);
        const std::string url = PackageFileUrl(baseUrl, file.url);
        if (url.empty())
            return failWith("A file of the plugin has a download address that is not allowed: " + file.url);
        // Joining would drop staged altogether if path began with "/"; NormalizePackagePath has
        // ruled that out.
        const fs::path target = staged / path;
        fs::create_directories(target.parent_path(), ignored);
        std::string transfer;
        if (DownloadToFile(url, target, kPackageFileLimit, control, transfer) != DownloadOutcome::Done) {
            if (control.cancelled && control.cancelled())
                return failWith("The download was cancelled.");
            return failWith("A file of the plugin could not be downloaded: " + path);
        }
        // A file whose size cannot be read counts as the wrong size when the entry states one.
        // With none stated, the hash alone decides.
        const uintmax_t size = fs::file_size(target, ignored);
        if (file.size > 0 && (ignored || size != static_cast<uintmax_t>(file.size)))
            return failWith("A file of the plugin has the wrong size: " + path);
        const std::string digest = FileSha256Hex(target, static_cast<size_t>(kPackageFileLimit));
        if (digest.empty() || digest != AsciiLower(file.sha256))
            return failWith("A file of the plugin has the wrong hash: " + path);
    }
    // Runs only once all files are in place: the hashes tie each file to the catalog entry, while
    // Verify judges the folder as a plugin.
    const PluginVerdict verdict = PluginChecks(setting).Verify(staged);
    std::string check;
    if (verdict.kind != PluginVerdict::Kind::TaskPlugin)
        return failWith("The plugin fails its check: " + (verdict.kind == PluginVerdict::Kind::Ready
                                                              ? std::string("it is not a task plugin")
                                                              : verdict.message));
    if (!CheckPackageFiles(staged, verdict.manifest, check) || !CheckPackageTree(staged, verdict.manifest, check))
        return failWith("The plugin fails its check: " + check);
    // Has to come before the swap, while an installed version is still at destination to compare
    // with.
    if (!IsSamePublisherAsInstalled(destination, verdict.manifest.publisherKeyId, check))
        return failWith(check + ".");
    if (!SwapStagedFolder(staging, staged, destination, check))
        return Fail(error, "The plugin could not be moved into the plugins folder: " + check);
    // Done after the swap, so a failed install leaves a disabled plugin disabled.
    SetPluginDisabled(setting.stateFolder, entry.name, false);
    PluginLog("[plugin] task plugin installed from its files: " + entry.name + " v" + verdict.manifest.version);
    return true;
}

}  // namespace plugins
