// The signed-in user's own plugins: in the background, after the main window shows, the
// revocation list is refreshed (it takes effect at the next start) and the user's plugin
// list is fetched; the plugins that fit this build and are neither installed, declined nor
// held back after a failed install are handed to the main window to offer. One fetch runs at
// a time, and one at most every five minutes unless forced.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cloud/ApiClient.h"
#include "plugins/PublisherCertificate.h"
#include "plugins/install/PluginInstaller.h"

namespace plugins {

constexpr std::chrono::milliseconds kMyPluginsFetchInterval{300000};

// What decides whether an owned plugin is offered.
struct OfferFilter {
    std::filesystem::path programPlugins;  // <id>/<id>.so is the installed library
    std::filesystem::path stateFolder;     // plugins.state.json
    int64_t nowSeconds = 0;                // since 1970 UTC
};

// The offers of a "/client/plugins/mine" answer, in order; an entry without a title is
// titled by its id. Reads the install state under its lock.
std::vector<PluginOffer> ParseMyPluginsList(const std::string& text, const OfferFilter& filter);

struct MyPluginsFetchSetting {
    cloud::RequestContext service;
    OfferFilter filter;
    std::filesystem::path revocationList;  // where a fetched list is stored
    std::vector<RootKey> roots;            // what a fetched revocation list is checked against

    static MyPluginsFetchSetting Program();
};

using OffersReady = std::function<void(std::vector<PluginOffer> offers)>;

// Starts the fetch on a worker thread unless one runs or, when not forced, one started less
// than kMyPluginsFetchInterval ago. When there is something to offer, ready is called with it
// on window's thread, unless window is gone by then. True when a fetch was started.
bool StartMyPluginsFetch(QObject* window, bool force, const MyPluginsFetchSetting& setting, OffersReady ready);
bool StartMyPluginsFetch(QObject* window, bool force, OffersReady ready);

// Waits for a running fetch's worker to end (its result may still be on its way to the
// window's thread).
void WaitForMyPluginsFetch();

// Ends a running fetch at once, offering nothing (its exchange with the service is aborted),
// and waits for its worker, which then ends at once: the program's exit never waits on a
// silent service.
void StopMyPluginsFetch();

}  // namespace plugins
