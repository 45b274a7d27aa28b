/*
 * Carries a plugin pack from an offer to an installed plugin across two processes. The main run
 * downloads and verifies the pack, records it as pending in the state file and, on closing, starts
 * the install run with its own process id and the waiting plugin ids. The install run waits for
 * that process to end, installs the packs and starts the program again. CheckLastInstallResult
 * then settles each pending record by looking at what is on disk. The runs share the state file,
 * the packs folder and a small text file per failed plugin.
 */
#include "plugins/install/PluginInstaller.h"

#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include <json/writer.h>

#include "cloud/HttpRequest.h"
#include "plugins/CanonicalJson.h"
#include "plugins/CheckHelpers.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginManifest.h"
#include "plugins/PluginPack.h"
#include "plugins/SamePublisher.h"
#include "plugins/catalog/PluginCatalog.h"
#include "plugins/install/PackInstall.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr auto kParentWait = std::chrono::seconds(60);
// With a look every 100 ms and a limit of 60 s, the install run asks about 600 times at most.
constexpr auto kParentPoll = std::chrono::milliseconds(100);
constexpr size_t kResultLimit = 4096;

void RemoveFile(const fs::path& path) {
    std::error_code error;
    // The entry itself is examined, so a link is removed and not its target, and a folder is left
    // alone. Errors are dropped: a file that is already gone is the wanted result.
    if (!path.empty() && !fs::is_directory(fs::symlink_status(path, error)))
        fs::remove(path, error);
}

bool WriteTextFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream buffers, so a full disk may show only on flushing; the result is taken after
    // that.
    return static_cast<bool>(out.flush());
}

std::string ReadShortText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(kResultLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was really read. A missing file gives an empty text, which
    // CheckLastInstallResult takes as "no reason known", and a text over 4096 bytes is cut.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The request file the install run verifies the pack against again.
std::string RequestText(const PluginOffer& offer, const fs::path& pack) {
    Json::Value request(Json::objectValue);
    request["name"] = offer.name;
    request["version"] = offer.version;
    request["alg"] = offer.packSignatureAlg;
    request["signature"] = offer.packSignature;
    request["pack_sha256"] = offer.packSha256;
    request["pack"] = pack.string();
    Json::Value descriptor;
    std::string error;
    // A descriptor that does not parse is left out instead of failing here. DownloadInstallerPack
    // calls this only after the pack has passed verification with the same descriptor.
    if (ParseSignedJson(offer.packDescriptor, descriptor, error))
        request["descriptor"] = descriptor;
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    return Json::writeString(writer, request);
}

// Signal 0 sends nothing and only tests whether the process exists. EPERM means that it exists but
// belongs to someone else. Zero and negative numbers would address process groups, so they count
// as not alive.
bool IsProcessAlive(int64_t pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

// One lock for the whole process, guarding each load, change and save of the state file. It is not
// recursive, so a method that holds it must not call another that takes it. It does not reach the
// install run, which is a process of its own and waits for the main run to end.
std::mutex& InstallStateLock() {
    static std::mutex lock;
    return lock;
}

InstallerPlaces InstallerPlaces::Program() {
    // The values are matched by position: state folder, packs folder, program plugins, user
    // plugins.
    return {GetPluginStateFolder(), GetPluginPacksFolder(), GetProgramPluginsFolder(), GetUserPluginsFolder()};
}

PluginInstaller::PluginInstaller(InstallerPlaces places, PluginCheckSetting setting)
    : places_(std::move(places)), setting_(std::move(setting)) {}

fs::path PluginInstaller::StatePath() const { return places_.stateFolder / "plugins.state.json"; }

// InstallPendingPacks writes the reason for a failure here, and CheckLastInstallResult reads and
// removes it in a later run.
fs::path PluginInstaller::ResultPath(const std::string& id) const { return places_.packsFolder / (id + ".failed.txt"); }

void PluginInstaller::DeletePack(const std::string& id) const {
    // Only files this installer put in the packs folder, whatever the state file says.
    if (IsValidPluginId(id)) {
        RemoveFile(PackPathFor(places_.packsFolder, id));
        RemoveFile(PackRequestPathFor(places_.packsFolder, id));
    }
}

// Refuses when the catalog cannot be read or when it names only other publishers for the id. An id
// for which the catalog names no publisher passes. The result decides a first install only;
// updates are compared with the installed copy.
bool PluginInstaller::IsPublisherTheCatalogNames(const std::string& id, const std::string& keyId,
                                                 const cloud::RequestContext& service, const DownloadControl& control,
                                                 std::string& message) const {
    // The catalog fetch takes no DownloadControl, so cancelling reaches it through this object,
    // which has to live until the fetch is over.
    const cloud::ThreadAbortScope abortWhenCancelled([&control] { return control.cancelled && control.cancelled(); });
    const CatalogResult catalog =
        FetchCatalogList(service, CatalogList::Public, setting_.roots, setting_.catalogKeyId, setting_.now);
    if (!catalog.ok)
        return Fail(message, "The plugin catalog could not be read to confirm who publishes this plugin (" +
                                 catalog.error + ")");
    std::vector<std::string> named;
    for (const CatalogEntry& entry : catalog.entries) {
        const std::string publisher = PackPublisherKeyId(entry.packDescriptor);
        // Names are compared without regard to ASCII case, so an entry "Demo" also speaks for the
        // id "demo". Several entries may name several keys, and matching one of them is enough.
        if (AsciiLower(entry.name) == AsciiLower(id) && !publisher.empty())
            named.push_back(publisher);
    }
    if (named.empty() || std::find(named.begin(), named.end(), keyId) != named.end())
        return true;
    return Fail(message, "The plugin catalog names another publisher for this plugin (key " + named.front() +
                             "); it must come from that publisher, not from " + keyId);
}

// Runs its checks from cheap to costly: name and folders, address, transfer, hash, signature,
// publisher. Only then are the request file and the pending record written, so a pending record
// stands for a pack that passed them all. The state lock is held for the whole download, so other
// methods that take it wait until it ends.
bool PluginInstaller::DownloadInstallerPack(const PluginOffer& offer, const cloud::RequestContext& service,
                                            const DownloadControl& control, std::string& error) {
    const std::lock_guard<std::mutex> hold(InstallStateLock());
    error.clear();
    if (!IsValidPluginId(offer.name))
        return Fail(error, "The plugin's name is not valid; it was not installed.");
    if (places_.packsFolder.empty() || places_.stateFolder.empty())
        return Fail(error, "The folder for this user's program data is unknown; the plugin cannot be installed.");
    std::error_code ignored;
    fs::create_directories(places_.packsFolder, ignored);
    const fs::path pack = PackPathFor(places_.packsFolder, offer.name);
    // The old pack and request go before anything new is fetched. A pending record may still name
    // this path if the download then fails, but PendingPackIds leaves out records whose pack file
    // is gone.
    RemoveFile(pack);
    RemoveFile(PackRequestPathFor(places_.packsFolder, offer.name));
    const std::string baseUrl = service.baseUrl.toStdString();
    if (baseUrl.empty())
        return Fail(error, "The service address is not set; the plugin cannot be installed.");
    const std::optional<std::string> url = PackDownloadUrl(baseUrl, offer.packFile);
    if (!url) {
        PluginLog("[plugin] installer pack address leaves the service, refused: " + offer.name);
        return Fail(error, "The offer points to a download outside the service; nothing was downloaded.");
    }
    PluginLog("[plugin] downloading the installer pack: " + offer.name);
    std::string transfer;
    // Outcomes other than Done leave no file behind, so these cases have nothing to delete; the
    // checks further down must remove the pack themselves.
    switch (DownloadToFile(*url, pack, kPackByteLimit, control, transfer)) {
    case DownloadOutcome::Done: break;
    case DownloadOutcome::Cancelled: return Fail(error, "The download was cancelled.");
    case DownloadOutcome::TooLarge:
        PluginLog("[plugin] installer pack larger than allowed, refused: " + offer.name);
        return Fail(error, "The installer pack failed its check and was deleted (it is never run).");
    case DownloadOutcome::Failed:
        return Fail(error, "The installer pack could not be downloaded (" + transfer + "); try again later.");
    }
    const std::string digest = FileSha256Hex(pack);
    // An empty digest means that the file could not be read, and must not equal an empty hash in
    // the offer. The offered hash is put in lower case first, so "AB12" and "ab12" count as the
    // same.
    if (digest.empty() || digest != AsciiLower(offer.packSha256)) {
        PluginLog("[plugin] installer pack sha256 does not match, deleted (not run): " + offer.name);
        RemoveFile(pack);
        return Fail(error, "The installer pack failed its check and was deleted (it is never run).");
    }
    const PackRequest request{offer.name,          offer.version,       offer.packSha256, offer.packSignatureAlg,
                              offer.packSignature, offer.packDescriptor};
    std::string reason;
    if (!VerifyPluginPack(request, pack, setting_.roots, setting_.now, reason)) {
        PluginLog("[plugin] installer pack signature check failed, deleted (not run): " + offer.name + " / " + reason);
        RemoveFile(pack);
        return Fail(error, "The installer pack's signature check failed and it was deleted: " + reason);
    }
    // An update comes from the installed plugin's publisher; a first install from the one the
    // platform's catalog names for the plugin, so that no other publisher takes its id.
    const fs::path installed = ResolvePluginFolder(offer.name, places_.programPlugins, places_.userPlugins);
    const std::string packKeyId = PackPublisherKeyId(offer.packDescriptor);
    // An empty key id for the installed folder is treated as a first install and asks the catalog;
    // otherwise the installed key decides, with no catalog request.
    const bool publisherBound = InstalledPublisherKeyId(installed).empty()
                                    ? IsPublisherTheCatalogNames(offer.name, packKeyId, service, control, reason)
                                    : IsSamePublisherAsInstalled(installed, packKeyId, reason);
    if (!publisherBound) {
        RemoveFile(pack);
        // Cancelling during the catalog fetch also ends up here, and should be reported as
        // cancelled and not as a wrong publisher.
        if (control.cancelled && control.cancelled())
            return Fail(error, "The download was cancelled.");
        PluginLog("[plugin] installer pack not from the plugin's publisher, deleted (not run): " + offer.name + " / " +
                  reason);
        return Fail(error, reason + ". The installer pack was deleted.");
    }
    if (!WriteTextFile(PackRequestPathFor(places_.packsFolder, offer.name), RequestText(offer, pack))) {
        RemoveFile(pack);
        return Fail(error, "The installer pack could not be stored; the plugin cannot be installed.");
    }
    PluginInstallState state;
    state.Load(StatePath());
    PendingInstall& pending = state.Get(offer.name).pending;
    // The leading false is the launched mark: the install run has not been started yet.
    // offer.sha256 is the hash of the plugin's library, looked for after the install, while
    // offer.packSha256 belongs to the downloaded pack.
    pending = PendingInstall{false, offer.sha256, pack.string(), offer.packSha256, offer.version, offer.title};
    // Without a saved record no later run would pick the pack up, so its files are removed again.
    if (!state.Save(StatePath())) {
        DeletePack(offer.name);
        return Fail(error, "The install state could not be written; the plugin cannot be installed.");
    }
    PluginLog("[plugin] installer pack ready (verified); it is installed once the program closes: " + offer.name);
    return true;
}

// Drops the prepared packs and clears their pending records, but leaves declinedSha alone, which
// is what sets "Later" apart from "Not now".
void PluginInstaller::DeferPendingInstall(const std::vector<PluginOffer>& offers) {
    const std::lock_guard<std::mutex> hold(InstallStateLock());
    PluginInstallState state;
    state.Load(StatePath());
    for (const PluginOffer& offer : offers) {
        PluginStateRecord& record = state.Get(offer.name);
        if (!record.pending.packPath.empty())
            DeletePack(offer.name);
        record.pending = PendingInstall();
    }
    state.Save(StatePath());
    PluginLog("[plugin] the user chose \"Later\": nothing installed this time; asked again at the next sign-in");
}

void PluginInstaller::SnoozePendingInstall(const std::vector<PluginOffer>& offers) {
    const std::lock_guard<std::mutex> hold(InstallStateLock());
    PluginInstallState state;
    state.Load(StatePath());
    // The refusal is tied to the hash of this offer, so an offer with another hash is not covered
    // by it. A pack that is already pending is not touched.
    for (const PluginOffer& offer : offers)
        state.Get(offer.name).declinedSha = offer.sha256;
    state.Save(StatePath());
    PluginLog("[plugin] the user chose \"Not now\": this version is not offered again");
}

// Takes no lock itself, because LaunchRelauncher reaches it through RelauncherArguments while
// holding the lock.
std::vector<std::string> PluginInstaller::PendingPackIds() const {
    PluginInstallState state;
    state.Load(StatePath());
    std::vector<std::string> ids;
    for (const auto& [id, record] : state.Records()) {
        if (!IsValidPluginId(id) || record.pending.packPath.empty())
            continue;
        const fs::path pack = PackPathFor(places_.packsFolder, id);
        std::error_code error;
        // The path in the state file must be the very one derived from the id, and a regular file
        // and not a link; a record that says otherwise is passed over.
        if (fs::path(record.pending.packPath) == pack && fs::is_regular_file(fs::symlink_status(pack, error)))
            ids.push_back(id);
    }
    return ids;
}

std::vector<std::string> PluginInstaller::RelauncherArguments(int64_t parentPid) const {
    // For process 4242 with the plugins "a" and "b" waiting, the list is the switch, "4242", "a",
    // "b".
    std::vector<std::string> arguments{kPluginInstallSwitch, std::to_string(parentPid)};
    for (std::string& id : PendingPackIds())
        arguments.push_back(std::move(id));
    return arguments;
}

bool PluginInstaller::LaunchRelauncher(const std::string& program, int64_t parentPid) {
    const std::lock_guard<std::mutex> hold(InstallStateLock());
    const std::vector<std::string> arguments = RelauncherArguments(parentPid);
    // The switch and the process id are present in any case, so two entries or fewer mean that no
    // pack is waiting and no run is needed.
    if (arguments.size() <= 2 || program.empty())
        return false;
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // Started before the records are marked as launched, so that a run that never began is not
    // counted as a failed install. The new process first waits for parentPid, which leaves time to
    // save the state below.
    if (!QProcess::startDetached(QString::fromStdString(program), list)) {
        PluginLog("[plugin] the install run could not be started (nothing is installed)");
        return false;
    }
    PluginInstallState state;
    state.Load(StatePath());
    for (const auto& [id, record] : state.Records())
        if (!record.pending.packPath.empty())
            state.Get(id).pending.launched = true;
    state.Save(StatePath());
    PluginLog("[plugin] install run started: it installs the packs and starts the program again");
    return true;
}

// Runs in the install process. It reads the state file but does not change it: pending records
// stay for CheckLastInstallResult, and only the text files carry news of failures. Ids that are
// not valid are skipped and not counted as failures.
int PluginInstaller::InstallPendingPacks(const std::vector<std::string>& ids) {
    const std::lock_guard<std::mutex> hold(InstallStateLock());
    PluginInstallState state;
    state.Load(StatePath());
    int failures = 0;
    for (const std::string& id : ids) {
        if (!IsValidPluginId(id))
            continue;
        // A text left from an earlier attempt would otherwise be reported as the reason for this
        // one.
        RemoveFile(ResultPath(id));
        const auto found = state.Records().find(id);
        std::string message;
        bool installed = false;
        // The ids come from the command line, so each needs a pending record whose path is the one
        // derived from the id. The same path is used for the install, never the text of the
        // record.
        if (found == state.Records().end() ||
            fs::path(found->second.pending.packPath) != PackPathFor(places_.packsFolder, id))
            message = "No pack of this plugin is waiting to be installed";
        else
            installed = InstallPluginPack(id, places_.packsFolder, places_.programPlugins, setting_, message);
        if (installed) {
            PluginLog("[plugin] installed from its pack: " + id);
            continue;
        }
        ++failures;
        PluginLog("[plugin] install from the pack failed: " + id + " / " + message);
        // This process ends soon, so the reason is stored for the next start of the program to
        // show.
        WriteTextFile(ResultPath(id), message);
    }
    return failures;
}

// Settles each pending record in one of three ways: the plugin is in place, the install run was
// started but the plugin is not there, or the run never started. Success is judged from the files
// on disk and not from what the install run reported. The returned texts cover only the second
// case.
std::vector<std::string> PluginInstaller::CheckLastInstallResult(int64_t now) {
    const std::lock_guard<std::mutex> hold(InstallStateLock());
    PluginInstallState state;
    state.Load(StatePath());
    std::vector<std::string> failures;
    bool any = false;
    for (const auto& [id, stored] : state.Records()) {
        if (!stored.pending.IsPending())
            continue;
        any = true;
        PluginStateRecord& record = state.Get(id);
        const PendingInstall pending = record.pending;
        // The library whose hash the offer named, or a plugin folder of the pending version
        // whose entry file is in place.
        const std::string librarySha = FileSha256Hex(places_.programPlugins / id / (id + ".so"));
        // Both hashes must be non-empty, or a missing library and an offer without a hash would
        // match as two empty texts.
        bool succeeded = !librarySha.empty() && !pending.dllSha.empty() && librarySha == AsciiLower(pending.dllSha);
        if (!succeeded && IsValidPluginId(id)) {
            PluginManifest manifest;
            std::string ignored;
            const fs::path folder = ResolvePluginFolder(id, places_.programPlugins, places_.userPlugins);
            // Without a library match, the version decides: with 1.4 pending and a manifest that
            // still says 1.3, the old copy is in place and the install did not succeed. The
            // version must not be empty, and the manifest must name an entry file.
            if (!folder.empty() && ReadManifest(folder, manifest, ignored) && !pending.version.empty() &&
                pending.version == manifest.version && !manifest.EntryPath().empty()) {
                const std::optional<fs::path> entry = ManifestPathInFolder(folder, manifest.EntryPath());
                std::error_code error;
                // A manifest alone is not enough: its entry file must exist as a regular file, and
                // a link does not count.
                succeeded = entry && fs::is_regular_file(fs::symlink_status(*entry, error));
            }
        }
        if (succeeded) {
            PluginLog("[plugin] installed: " + id + " v" + pending.version);
            // Success ends the series of failures, so a later failure starts again with the first
            // delay.
            record.failCount = 0;
            record.retryAfter = 0;
            record.installedVersion = pending.version;
            record.installedTitle = pending.title;
        } else if (pending.launched) {
            // A negative count from the state file is raised to 0 before the cast, where it would
            // become a huge number, and high counts stay on the last row. With three delays, the
            // counts 0, 1, 2 and 7 pick rows 0, 1, 2 and 2.
            const size_t row = std::min<size_t>(static_cast<size_t>(std::max(record.failCount, 0)),
                                                std::size(kInstallRetryDelays) - 1);
            record.retryAfter = now + kInstallRetryDelays[row];
            // Raised only after the row was chosen, so the first failure uses row 0 and is logged
            // as attempt 1.
            ++record.failCount;
            std::string reason = ReadShortText(ResultPath(id));
            // The install run may have ended before it could write a reason, so a general one
            // stands in.
            if (reason.empty())
                reason = "the installed files did not appear";
            PluginLog("[plugin] install failed: " + id + " (attempt " + std::to_string(record.failCount) + ") / " +
                      reason);
            failures.push_back((pending.title.empty() ? id : pending.title) + ": " + reason);
        } else {
            // Nothing was tried, so this adds no failure, sets no delay and tells the user
            // nothing.
            PluginLog("[plugin] the prepared install did not run (the program was closed without it): " + id);
        }
        // Done for all three outcomes: the pack and its request are used up, and another attempt
        // needs a new download.
        RemoveFile(ResultPath(id));
        DeletePack(id);
        record.pending = PendingInstall();
    }
    // With nothing pending the state file is left unwritten.
    if (any)
        state.Save(StatePath());
    return failures;
}

int RunPluginInstallJob(const std::string& arguments) {
    std::istringstream words(arguments);
    int64_t parent = 0;
    // The text "4242 a b" means process 4242 and the plugins "a" and "b". If the first word is not
    // a number, the stream fails, parent stays 0 and no ids are read, so there is neither a wait
    // nor an install.
    words >> parent;
    std::vector<std::string> ids;
    for (std::string id; words >> id;)
        ids.push_back(id);
    // The steady clock is not moved by changes to the system time. Once the time is up, the
    // install goes ahead even if the parent is still running.
    const auto deadline = std::chrono::steady_clock::now() + kParentWait;
    while (IsProcessAlive(parent) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kParentPoll);
    PluginInstaller installer(InstallerPlaces::Program(), PluginChecks::ProgramSetting());
    const int failures = installer.InstallPendingPacks(ids);
    // The program is started again for the user who closed it to install these packs.
    const QString program = QCoreApplication::applicationFilePath();
    // The program also starts again after failed installs, since the user closed it for this run;
    // without ids there was nothing to come back from.
    if (!ids.empty() && !program.isEmpty())
        QProcess::startDetached(program, {});
    // One failed pack is enough for exit code 1, even if others were installed.
    return failures == 0 ? 0 : 1;
}

}  // namespace plugins
