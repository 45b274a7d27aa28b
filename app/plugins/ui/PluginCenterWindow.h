// The Plugin Center: the plugins that can be installed, from the public catalog (signed by
// the platform), the user's private plugins and the team's, filtered by a search over their
// names and descriptions. Each list is fetched by a background job whose end fills the
// window; switching lists and refreshing wait for a running fetch, closing cancels it (its
// exchange ends at once, so the window never waits on a silent service). Installing
// a portable task plugin puts it in the user's plugins folder at once; installing any other
// plugin downloads and checks its pack, to be installed when the program restarts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/jobs/BackgroundJob.h"
#include "cloud/ApiClient.h"
#include "plugins/PluginChecks.h"
#include "plugins/catalog/PluginCatalog.h"
#include "plugins/install/PluginInstaller.h"
#include "plugins/ui/PluginPopupWindow.h"
#include "plugins/ui/PluginPromptLines.h"

class PushButton;
class QLabel;
class QLineEdit;
class QTreeWidget;

struct PluginCenterPlaces {
    plugins::InstallerPlaces installer;
    plugins::PluginCheckSetting checks;
    cloud::RequestContext service;
};

// What the Plugin Center asks of the user; the program's unless a caller gives its own.
struct PluginCenterPrompts {
    std::function<bool(const QString& question)> ask;
    std::function<void(const QString& message)> tell;
    // The install prompt in a mode, and the user's answer.
    std::function<PromptAnswer(PromptMode mode, const std::vector<MyPluginEntry>& entries)> prompt;
    // Ends the program so that its exit installs the ready packs.
    std::function<void()> closeProgram;

    static PluginCenterPrompts Program(QWidget* window);
};

class PluginCenterWindow : public PluginPopupWindow {
    Q_OBJECT
public:
    enum Tab { kPublic = 0, kPrivate = 1, kTeam = 2 };
    enum Column { kPluginColumn, kVersionColumn, kTypeColumn, kPermissionsColumn };
    static constexpr int kWidth = 780;
    // The name of the fetch's thread, as the system lists it.
    static constexpr char kFetchThreadName[] = "plugin-catalog";

    PluginCenterWindow(PluginCenterPlaces places, QWidget* parent = nullptr, PluginCenterPrompts prompts = {});
    ~PluginCenterWindow() override;

    QLabel* Status() const { return status_; }
    QLineEdit* Search() const { return search_; }
    QTreeWidget* List() const { return list_; }
    PushButton* TabButton(Tab tab) const { return tabs_[tab]; }
    PushButton* InstallButton() const { return install_; }
    PushButton* RefreshButton() const { return refresh_; }
    int CurrentTab() const { return tab_; }
    // True while a fetch runs (its outcome is not taken yet).
    bool IsLoading() const { return !handled_; }

    void ShowTab(int tab);
    void Refresh();
    void InstallSelected();
    // The plugins whose packs wait for a restart to be installed.
    const std::vector<std::string>& PackReadyIds() const { return packReadyIds_; }

    void OnCloseRequest() override;

private:
    void StartCatalogLoad();
    // Takes the outcome of a fetch, unless it was cancelled.
    void ShowCatalog(const BackgroundJob::Outcome& outcome, plugins::CatalogResult result);
    void FillCatalogList();
    const plugins::CatalogEntry* SelectedEntry() const;
    bool Installable(const plugins::CatalogEntry& entry) const;
    void InstallPortable(const plugins::CatalogEntry& entry);
    void InstallPack(const plugins::CatalogEntry& entry);
    // Tells that the plugin of entry could not be installed, and why.
    void TellInstallFailed(const plugins::CatalogEntry& entry, const std::string& error);

    PluginCenterPlaces places_;
    PluginCenterPrompts prompts_;
    bool handled_ = true;
    int tab_ = kPublic;
    plugins::CatalogResult catalog_;
    std::vector<std::string> packReadyIds_;
    QLabel* status_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTreeWidget* list_ = nullptr;
    PushButton* tabs_[3] = {};
    PushButton* install_ = nullptr;
    PushButton* refresh_ = nullptr;
    // Last, so that it goes first: a running fetch is cancelled and waited for.
    BackgroundJob fetch_{kFetchThreadName};
};

// The Plugin Center over parent; the ids whose packs wait for the restart.
std::vector<std::string> OpenPluginCenter(QWidget* parent, const PluginCenterPlaces& places);
