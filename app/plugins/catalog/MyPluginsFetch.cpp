/*
 * Runs the process's one background fetch and turns the service's answer into plugin offers.
 * StartMyPluginsFetch decides under FetchState::lock whether a run may begin and gives RunFetch to
 * the job. On the worker thread, RunFetch refreshes the revocation list first, then passes the
 * plugin list through ParseMyPluginsList, which works under the separate install state lock, and
 * posts the offers back. RunFetch does not take FetchState::lock, so the wait and stop functions
 * can hold it until the worker ends.
 */
#include "plugins/catalog/MyPluginsFetch.h"

#include <memory>
#include <mutex>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include "base/jobs/BackgroundJob.h"
#include "cloud/HttpRequest.h"
#include "plugins/CertificateTime.h"
#include "plugins/CheckHelpers.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginFolders.h"
#include "plugins/PluginInstallState.h"
#include "plugins/PluginLog.h"
#include "plugins/PluginManifest.h"
#include "plugins/RevocationList.h"
#include "plugins/RunRequirements.h"
#include "plugins/sdk/pelcaro_plugin.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

// The name of the fetch's thread, as the system lists it.
constexpr char kThreadName[] = "my-plugins";

// The one fetch of the process: its job and when the last one started.
struct FetchState {
    std::mutex lock;
    // Tells a first start from a repeat. The steady clock may count from boot, so soon after boot
    // a default lastStart alone could look less than five minutes old.
    bool started = false;
    std::chrono::steady_clock::time_point lastStart;
    BackgroundJob job{kThreadName};
};

FetchState& State() {
    static FetchState state;
    return state;
}

// element must be an object or null, since jsoncpp refuses a name lookup on other types. A missing
// member reads as null and so, like a number, gives an empty string.
std::string Member(const Json::Value& element, const char* name) {
    const Json::Value& value = element[name];
    return value.isString() ? value.asString() : std::string();
}

std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// 1 to 64 ASCII letters, digits, "_" or "-", starting with a letter.
bool IsValidPluginName(const std::string& name) {
    return IsValidPluginId(name) && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

PluginOffer ReadOffer(const Json::Value& element) {
    PluginOffer offer;
    offer.name = Member(element, "name");
    offer.title = Member(element, "title");
    offer.explain = Member(element, "explain");
    offer.version = Member(element, "version");
    offer.packFile = Member(element, "pack_file");
    offer.packSha256 = Member(element, "pack_sha256");
    offer.packSignatureAlg = Member(element, "pack_signature_alg");
    offer.packSignature = Member(element, "pack_signature");
    offer.packDescriptor = element["pack_descriptor"].isObject() ? Compact(element["pack_descriptor"]) : std::string();
    offer.sha256 = Member(element, "sha256");
    offer.packSize =
        element["pack_size"].isIntegral() && element["pack_size"].isInt64() ? element["pack_size"].asInt64() : 0;
    return offer;
}

bool Fetch(const cloud::RequestContext& service, int resource, std::string& body) {
    cloud::ApiError error;
    int expired = 0;
    return cloud::ApiClient::FetchResource(service, resource, {}, body, &error, &expired) && !body.empty();
}

void RunFetch(const MyPluginsFetchSetting& setting, const OffersReady& ready, const BackgroundJob::Control& control) {
    // Must exist before the first request, so that a stop reaches whichever request is under way
    // on this thread.
    const cloud::ThreadAbortScope abortWhenStopped([&control] { return control.IsCancelled(); });
    if (setting.service.baseUrl.isEmpty() || setting.service.sessionToken.isEmpty()) {
        PluginLog("[plugin] my plugins: not signed in to the service, skipped");
        return;
    }
    // A revocation list that cannot be fetched or stored does not end the run; the plugin list is
    // fetched either way.
    std::string revocations;
    if (Fetch(setting.service, cloud::ApiClient::kPluginRevocations, revocations)) {
        std::string error;
        if (StoreRevocationList(setting.revocationList, revocations, setting.roots, error))
            PluginLog("[plugin] revocation list updated (takes effect at the next start)");
        else
            PluginLog("[plugin] revocation list from the service not stored: " + error);
    }
    std::string body;
    if (!Fetch(setting.service, cloud::ApiClient::kPluginsMine, body)) {
        PluginLog("[plugin] my plugins: could not be fetched (not signed in, or offline), skipped");
        return;
    }
    std::vector<PluginOffer> offers = ParseMyPluginsList(body, setting.filter);
    if (offers.empty())
        return;
    // Reaches the window on its own thread, unless the window is gone or the fetch stopped by then.
    control.Post([ready, offers = std::move(offers)] { ready(offers); });
}

}  // namespace

// Each entry is checked for its fields, its id and its fit with this host before the installed
// library is hashed and the recorded answers are looked up, so an entry that cannot run here costs
// no file read. An entry that fails is dropped and the rest of the list goes on.
std::vector<PluginOffer> ParseMyPluginsList(const std::string& text, const OfferFilter& filter) {
    const std::lock_guard<std::mutex> hold(InstallStateLock());
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject()) {
        PluginLog("[plugin] my plugins: the list is not valid JSON, skipped");
        return {};
    }
    if (!root["plugins"].isArray()) {
        PluginLog("[plugin] my plugins: the list has no plugins array, skipped");
        return {};
    }
    PluginInstallState state;
    if (!filter.stateFolder.empty())
        state.Load(filter.stateFolder / "plugins.state.json");
    int total = 0, installed = 0, mismatched = 0, asked = 0;
    std::vector<PluginOffer> offers;
    for (const Json::Value& element : root["plugins"]) {
        ++total;
        PluginOffer offer = element.isObject() ? ReadOffer(element) : PluginOffer{};
        if (offer.name.empty() || offer.sha256.empty() || offer.packFile.empty() || offer.packSha256.empty()) {
            PluginLog("[plugin] my plugins: an entry lacks a field (or is not packed yet), skipped");
            continue;
        }
        // The id must pass before it is used below as a folder and file name.
        if (!IsValidPluginName(offer.name)) {
            PluginLog("[plugin] my plugins: id not valid, skipped: " + offer.name);
            continue;
        }
        const Json::Value& abi = element["abi"];
        const int abiValue = abi.isIntegral() && abi.isInt() ? abi.asInt() : 0;
        const std::string signature = Member(element, "build_signature");
        if (abiValue != PELCARO_PLUGIN_ABI_VERSION || signature != kHostBuildSignature) {
            PluginLog("[plugin] my plugins: " + offer.name + " does not fit this host (abi=" +
                      std::to_string(abiValue) + " signature=" + signature + " / host " +
                      std::to_string(PELCARO_PLUGIN_ABI_VERSION) + " " + kHostBuildSignature + "), skipped");
            ++mismatched;
            continue;
        }
        const fs::path library = filter.programPlugins / offer.name / (offer.name + ".so");
        // The library's digest decides, not its version. A digest that comes back empty cannot
        // match, as offer.sha256 was checked above.
        if (AsciiLower(FileSha256Hex(library)) == AsciiLower(offer.sha256)) {
            ++installed;
            continue;
        }
        const auto record = state.Records().find(offer.name);
        // A decline holds for one build: an offer with another sha256 is shown again. retryAfter
        // holds back any build until that second: with 1000 recorded, the offer is skipped at 999
        // and passes at 1000.
        if (record != state.Records().end() && (AsciiLower(record->second.declinedSha) == AsciiLower(offer.sha256) ||
                                                filter.nowSeconds < record->second.retryAfter)) {
            ++asked;
            continue;
        }
        if (offer.title.empty())
            offer.title = offer.name;
        offers.push_back(std::move(offer));
    }
    // Entries dropped for a field or an id count only in the total, so the other numbers need not
    // add up to it.
    PluginLog("[plugin] my plugins: " + std::to_string(total) + " in all, " + std::to_string(offers.size()) +
              " to offer (installed " + std::to_string(installed) + " / not fitting " + std::to_string(mismatched) +
              " / asked before " + std::to_string(asked) + ")");
    return offers;
}

// The certificate clock counts milliseconds while OfferFilter wants seconds, hence the division.
MyPluginsFetchSetting MyPluginsFetchSetting::Program() {
    return {cloud::ApiClient::Instance().Context(),
            {GetProgramPluginsFolder(), GetPluginStateFolder(), CurrentCertificateTime() / 1000},
            RevocationListPath(),
            PlatformRootKeys()};
}

bool StartMyPluginsFetch(QObject* window, bool force, const MyPluginsFetchSetting& setting, OffersReady ready) {
    if (!window)
        return false;
    FetchState& state = State();
    const std::lock_guard<std::mutex> hold(state.lock);
    const auto now = std::chrono::steady_clock::now();
    // A start 299 s after the last one is refused, one at 300 s goes on. force lifts only this
    // limit, not the rule of one run at a time below.
    if (!force && state.started && now - state.lastStart < kMyPluginsFetchInterval)
        return false;
    if (state.job.IsRunning())
        return false;
    // Set only once nothing refuses the start, so a refused call does not push the interval on.
    // The time counts from the start, so a run that fails uses up its interval too.
    state.started = true;
    state.lastStart = now;
    state.job.Start(window, [setting, ready = std::move(ready)](const BackgroundJob::Control& control) {
        RunFetch(setting, ready, control);
    });
    return true;
}

bool StartMyPluginsFetch(QObject* window, bool force, OffersReady ready) {
    return StartMyPluginsFetch(window, force, MyPluginsFetchSetting::Program(), std::move(ready));
}

// Holding the lock keeps a new fetch from starting during the wait; a call to start one blocks
// until then.
void WaitForMyPluginsFetch() {
    FetchState& state = State();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.job.Wait();
}

// Cancel comes before Wait: the abort scope in RunFetch watches for it, so the worker need not sit
// out its request.
void StopMyPluginsFetch() {
    FetchState& state = State();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.job.Cancel();
    state.job.Wait();
}

}  // namespace plugins
