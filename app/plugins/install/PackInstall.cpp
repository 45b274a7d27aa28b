/*
 * Takes a stored pack and its request file through to an installed plugin folder.
 * InstallPluginPack works in a staging folder under the plugins folder: it copies the pack there,
 * verifies that copy, unpacks it next to the copy, and has CheckStagedPlugin judge the result
 * before the swap. The order matters, since the archive is opened only after its signature check
 * and the destination is touched only by the last step. The path helpers define where packs and
 * requests lie, and PluginInstaller uses the same ones.
 */
#include "plugins/install/PackInstall.h"

#include <system_error>

#include "plugins/CheckHelpers.h"
#include "plugins/PackageCheck.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginPack.h"
#include "plugins/SamePublisher.h"
#include "plugins/install/StagedFolder.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStagedPackName = "pack";

// The unpacked folder must pass every check an installed plugin passes, be the version the
// pack was offered as and come from the publisher who signed the pack, who must be the
// publisher of the copy it replaces.
bool CheckStagedPlugin(const fs::path& staged, const fs::path& destination, const PackRequest& request,
                       const PluginCheckSetting& setting, std::string& message) {
    // Both kinds of plugin are welcome here: Ready and TaskPlugin pass, and any other verdict is a
    // refusal.
    const PluginVerdict verdict = PluginChecks(setting).Verify(staged);
    if (verdict.kind != PluginVerdict::Kind::Ready && verdict.kind != PluginVerdict::Kind::TaskPlugin)
        return Fail(message, "The unpacked plugin fails its check: " + verdict.message);
    const PluginManifest& manifest = verdict.manifest;
    std::string packageMessage;
    if (!CheckPackageFiles(staged, manifest, packageMessage) || !CheckPackageTree(staged, manifest, packageMessage))
        return Fail(message, "The unpacked plugin is not the package its manifest lists: " + packageMessage);
    // The offer binds the version: a pack offered as 2.0 that unpacks to 1.9 is refused, even if
    // that plugin passes its own checks.
    if (manifest.version != request.version)
        return Fail(message,
                    "The unpacked plugin is version " + manifest.version + ", not the offered " + request.version);
    const std::string packKeyId = PackPublisherKeyId(request.descriptor);
    // An empty key id is refused by itself, since otherwise a manifest without a key would equal a
    // pack without one.
    if (packKeyId.empty() || manifest.publisherKeyId != packKeyId)
        return Fail(message, "The unpacked plugin comes from another publisher than the one who signed the pack");
    return IsSamePublisherAsInstalled(destination, packKeyId, message);
}

}  // namespace

fs::path GetPluginPacksFolder() { return PacksFolderIn(GetPluginStateFolder()); }

fs::path PacksFolderIn(const fs::path& stateFolder) {
    // An empty state folder must stay empty; joined, it would become a relative "plugin-packs"
    // under the current folder.
    return stateFolder.empty() ? fs::path() : stateFolder / "plugin-packs";
}

// The id goes into the file name as it is, so callers check it with IsValidPluginId first.
fs::path PackPathFor(const fs::path& packsFolder, const std::string& id) { return packsFolder / (id + ".pack"); }

fs::path PackRequestPathFor(const fs::path& packsFolder, const std::string& id) {
    return packsFolder / (id + ".request.json");
}

bool InstallPluginPack(const std::string& id, const fs::path& packsFolder, const fs::path& pluginsFolder,
                       const PluginCheckSetting& setting, std::string& message, const PackLimits& limits) {
    message.clear();
    if (!IsValidPluginId(id))
        return Fail(message, "The plugin id is not valid");
    const fs::path destination = pluginsFolder / id;
    // With an empty plugins folder the destination would be a path relative to the current folder.
    if (pluginsFolder.empty() || !IsDirectChild(pluginsFolder, destination))
        return Fail(message, "The plugin id does not name a folder in the plugins folder");
    PackRequest request;
    fs::path namedPack;
    if (!ReadPackRequest(PackRequestPathFor(packsFolder, id), request, namedPack, message))
        return false;
    // The file was found by the id in its name; the name inside it must agree, or one plugin's
    // pack could be installed under another's id.
    if (request.name != id)
        return Fail(message, "The stored offer is for another plugin");

    std::error_code error;
    // The result is not looked at, because a folder that could not be made shows up as a failed
    // staging folder just below.
    fs::create_directories(pluginsFolder, error);
    const fs::path staging = MakeStagingFolder(pluginsFolder, "install", id);
    if (staging.empty())
        return Fail(message, "Cannot write to the plugins folder " + pluginsFolder.string() +
                                 ": the plugin needs a plugins folder this user may change");
    // From here on staging exists, so refusals go through this helper, which removes it.
    const auto failWith = [&](const std::string& text) {
        RemoveStagingFolder(staging);
        return Fail(message, text);
    };
    // What is verified is the staged copy, which is also what gets unpacked.
    const fs::path pack = staging / kStagedPackName;
    if (!fs::copy_file(PackPathFor(packsFolder, id), pack, error) || error)
        return failWith("Cannot read the stored installer pack");
    std::string check;
    if (!VerifyPluginPack(request, pack, setting.roots, setting.now, check))
        return failWith("The installer pack fails its check: " + check);
    const fs::path staged = staging / id;
    // False without an error means the name already exists. That is refused too, since the
    // unpacking needs a new, empty folder.
    if (!fs::create_directory(staged, error) || error)
        return failWith("Cannot make a staging folder in " + pluginsFolder.string());
    if (!ExtractPluginPack(pack, staged, limits, check))
        return failWith(check);
    if (!CheckStagedPlugin(staged, destination, request, setting, check))
        return failWith(check);
    return SwapStagedFolder(staging, staged, destination, message);
}

}  // namespace plugins
