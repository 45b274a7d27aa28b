// PluginManagerDialog: what Menu > Plugins... shows: every installed plugin with whether it is
// enabled, its kind and where it lies, its version and what its checks found now; and what
// the user does with them: enable, disable, uninstall, run a task plugin, import a task plugin
// from a folder, open a plugin's folder. Every action names the plugin by id on a list read afresh, and the
// list is read again after it. Changes that take effect at the next start are remembered, so
// that closing the window can offer a restart.
#pragma once

#include <string>
#include <vector>

#include "plugins/PluginChecks.h"
#include "plugins/install/PluginManagerActions.h"
#include "plugins/ui/PluginManagerPrompts.h"
#include "ui/kit/SkinnedDialog.h"

class PushButton;
class QLabel;
class QTreeWidget;

class PluginManagerDialog : public SkinnedDialog {
    Q_OBJECT
public:
    enum ContextCommand { kImportCommand = 1, kRunCommand = 2, kOpenFolderCommand = 3, kRefreshCommand = 4 };
    enum Column { kTitleColumn, kStatusColumn, kVersionColumn, kChecksColumn };

    // Without prompts (no ask), the program's, owned by this window.
    PluginManagerDialog(plugins::PluginPlaces places, plugins::PluginCheckSetting checks, PluginManagerPrompts prompts,
                        QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    // "No plugins are installed." while the list is empty.
    QLabel* EmptyText() const { return empty_; }
    PushButton* EnableButton() const { return enable_; }
    PushButton* DisableButton() const { return disable_; }
    PushButton* UninstallButton() const { return uninstall_; }
    PushButton* RunButton() const { return run_; }
    PushButton* CenterButton() const { return center_; }
    // Imports a task plugin from a folder the user picks (also in the list's context menu).
    PushButton* ImportButton() const { return import_; }

    // The id of the selected row; empty when none is selected.
    std::string SelectedId() const;
    void SelectId(const std::string& id);

    void EnableSelected();
    void DisableSelected();
    void UninstallSelected();
    // Runs the selected task plugin on files the user picks.
    void RunSelected();
    void RunContextCommand(int command);
    void RefreshInstalledList();
    // The Plugin Center over these folders and checks; the list is read again after it.
    void OpenPluginCenter();

    // The plugins whose changes need a restart, each once, in the order first changed: plugins
    // loaded into the program, and any plugin whose removal waits for the next start.
    const std::vector<std::string>& ChangedIds() const { return changedIds_; }
    bool RestartNeeded() const { return !changedIds_.empty(); }

private:
    void ShowContextMenu(const QPoint& at);
    // Enable and Disable follow the selected plugin's state.
    void UpdateButtons();
    void SetSelectedEnabled(bool enable);
    // Remembers, once, that a change of the plugin takes effect at the next start.
    void NeedRestartFor(const std::string& id);

    plugins::PluginPlaces places_;
    plugins::PluginCheckSetting checks_;
    PluginManagerPrompts prompts_;
    std::vector<std::string> changedIds_;
    QTreeWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
    PushButton* enable_ = nullptr;
    PushButton* disable_ = nullptr;
    PushButton* uninstall_ = nullptr;
    PushButton* run_ = nullptr;
    PushButton* center_ = nullptr;
    PushButton* import_ = nullptr;
};

// Menu > Plugins...: the window over the program's plugin folders and checks, then the
// restart offer when a change needs one. True when the user chose to restart now.
bool ShowPluginManager(QWidget* parent);
