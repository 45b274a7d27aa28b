// InstalledPluginsDlg: what Menu > Plugins... shows: every plugin installed beside the
// program and in the user's plugins folder, with its version and what the plugin checks
// found (verified, disabled, refused and why). The checks run when the window opens, so it
// tells the state of the files as they are now.
#pragma once

#include <filesystem>

#include "plugins/PluginChecks.h"
#include "ui/kit/CVktEdt_SkinnedDialog.h"

class QLabel;
class QTreeWidget;

class InstalledPluginsDlg : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    struct Sources {
        std::filesystem::path programPlugins;
        std::filesystem::path userPlugins;
        plugins::PluginCheckSetting checks;
    };

    explicit InstalledPluginsDlg(Sources sources, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    // "No plugins are installed." while the list is empty.
    QLabel* EmptyText() const { return empty_; }

private:
    QTreeWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
};

// The window over the program's own plugin folders and checks.
void ShowInstalledPlugins(QWidget* parent);
