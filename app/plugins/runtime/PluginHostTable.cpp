/*
 * Supplies the C functions a plugin calls the host through, and fills the host and services tables
 * with them. A function that needs state takes it from the host pointer it is given: hostContext
 * holds the PluginLoader, which leads to the environment, the registry and the services table.
 * Commands are registered through the loader, which notes the plugin they belong to; the other
 * surfaces go straight to the registry.
 */
#include "plugins/runtime/PluginHostTable.h"

#include <algorithm>
#include <string>

#include <QString>

#include "plugins/PluginLog.h"
#include "plugins/runtime/PluginLoader.h"

namespace plugins {

namespace {

// The cast holds only for a table filled by FillPluginHostTable, which stores a PluginLoader
// pointer there. Host must not be null.
PluginLoader& LoaderOf(const IPluginHost* host) { return *static_cast<PluginLoader*>(host->hostContext); }

int32_t GetApiVersion(const IPluginHost*) { return PELCARO_PLUGIN_ABI_VERSION; }

void GetHostVersion(const IPluginHost* host, char16_t* buffer, int32_t capacity) {
    if (!host || !buffer || capacity <= 0)
        return;
    const QString version = QString::fromStdString(LoaderOf(host).Environment().hostVersion);
    // Leaves room for the terminator and cuts what does not fit: with capacity 4, "1.2.10" arrives
    // as "1.2". Capacity 1 gives an empty string.
    const int count = std::min<int>(static_cast<int>(version.size()), capacity - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(version.utf16()), count, buffer);
    buffer[count] = u'\0';
}

const char16_t* GetEdition(const IPluginHost*) { return u"intl"; }

PluginWindow* GetMainWindow(const IPluginHost* host) {
    const auto& mainWindow = LoaderOf(host).Environment().mainWindow;
    // The environment may come without a main-window function; the plugin then gets null.
    return mainWindow ? mainWindow() : nullptr;
}

const PluginHostServices* GetHostServices(const IPluginHost* host) { return &LoaderOf(host).Services(); }

int32_t RegisterEntry(const IPluginHost* host, const PluginCommandDesc* desc) {
    return LoaderOf(host).RegisterEntry(desc);
}

// The loader keeps the id in its own list; when UnloadAll passes it to the registry again, nothing
// is found and nothing happens.
void UnregisterEntry(const IPluginHost* host, int32_t id) { LoaderOf(host).Registry().UnregisterById(id); }

// The text must end in a zero unit, as no length is passed. Null logs the prefix alone.
int32_t Log(const IPluginHost*, const char16_t* text) {
    PluginLog("[plugin] " + (text ? QString::fromUtf16(text).toStdString() : std::string()));
    return 0;
}

int32_t RegisterNavPanel(const IPluginHost* host, const PluginNavPanelDesc* desc) {
    return LoaderOf(host).Registry().RegisterNavPanel(desc);
}
// The panel's destroy callback runs inside this call, so the plugin must be ready for it before it
// returns.
int32_t UnregisterNavPanel(const IPluginHost* host, const char* key) {
    return LoaderOf(host).Registry().UnregisterByKey(key, EntrySurface::NavPanel);
}
int32_t RegisterRibbonButton(const IPluginHost* host, const PluginRibbonButtonDesc* desc) {
    return LoaderOf(host).Registry().RegisterRibbonButton(desc);
}
int32_t UnregisterRibbonButton(const IPluginHost* host, const char* key) {
    return LoaderOf(host).Registry().UnregisterByKey(key, EntrySurface::RibbonButton);
}
int32_t RegisterRibbonTab(const IPluginHost* host, const PluginRibbonTabDesc* desc) {
    return LoaderOf(host).Registry().RegisterRibbonTab(desc);
}
int32_t UnregisterRibbonTab(const IPluginHost* host, const char* key) {
    return LoaderOf(host).Registry().UnregisterByKey(key, EntrySurface::RibbonTab);
}
int32_t RegisterContextMenuItem(const IPluginHost* host, const PluginMenuItemDesc* desc) {
    return LoaderOf(host).Registry().RegisterContextMenuItem(desc);
}
int32_t UnregisterContextMenuItem(const IPluginHost* host, const char* key) {
    return LoaderOf(host).Registry().UnregisterByKey(key, EntrySurface::MenuItem);
}

}  // namespace

void FillPluginHostTable(PluginLoader& loader, IPluginHost& host, PluginHostServices& services) {
    host.size = sizeof(IPluginHost);
    // A bare pointer: the loader has to stay at this address for as long as a plugin may use the
    // table.
    host.hostContext = &loader;
    host.GetApiVersion = GetApiVersion;
    host.GetHostVersion = GetHostVersion;
    host.GetEdition = GetEdition;
    host.GetMainWindow = GetMainWindow;
    host.GetHostServices = GetHostServices;
    host.RegisterEntry = RegisterEntry;
    host.UnregisterEntry = UnregisterEntry;
    host.Log = Log;

    services.size = sizeof(PluginHostServices);
    services.RegisterNavPanel = RegisterNavPanel;
    services.UnregisterNavPanel = UnregisterNavPanel;
    services.RegisterRibbonButton = RegisterRibbonButton;
    services.UnregisterRibbonButton = UnregisterRibbonButton;
    services.RegisterRibbonTab = RegisterRibbonTab;
    services.UnregisterRibbonTab = UnregisterRibbonTab;
    services.RegisterContextMenuItem = RegisterContextMenuItem;
    services.UnregisterContextMenuItem = UnregisterContextMenuItem;
    // These three are copied once, so the loader's environment must be complete before this call;
    // a later change to it would not reach the table.
    const PluginHostEnvironment& environment = loader.Environment();
    services.FillPanelUiApi = environment.fillPanelUiApi;
    services.FillDrawApi = environment.fillDrawApi;
    services.SetPanelPainter = environment.setPanelPainter;
}

}  // namespace plugins
