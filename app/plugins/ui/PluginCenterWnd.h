// The Plugin Center: the plugins that can be installed, from the public catalog (signed by
// the platform), the user's private plugins and the team's, with a search over their names
// and descriptions. Each list is fetched on a worker thread; installing a task plugin puts it
// in the user's plugins folder at once, installing any other plugin downloads its pack to be
// installed when the program restarts.
#pragma once

#include <QDialog>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cloud/ApiClient.h"
#include "plugins/PluginChecks.h"
#include "plugins/catalog/PluginCatalog.h"
#include "plugins/install/PluginInstaller.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTimer;

struct PluginCenterPlaces {
    plugins::InstallerPlaces installer;
    plugins::PluginCheckSetting checks;
    cloud::RequestContext service;
};

class PluginCenterWnd : public QDialog {
    Q_OBJECT
public:
    PluginCenterWnd(PluginCenterPlaces places, QWidget* parent = nullptr);
    ~PluginCenterWnd() override;

    QTabBar* Tabs() const { return tabs_; }
    QListWidget* List() const { return list_; }
    QLineEdit* Search() const { return search_; }
    QPushButton* InstallButton() const { return install_; }
    QLabel* Status() const { return status_; }

    // Fetches the list of the tab (CatalogList order) on a worker thread.
    void ShowList(int list);
    // Installs the selected entry; true when it was installed or its pack is ready.
    bool InstallSelected();
    // The plugins whose packs wait for a restart to be installed.
    const std::vector<std::string>& PackReadyIds() const { return packReadyIds_; }
    // True once a plugin was installed into the user's folder.
    bool InstalledAny() const { return installedAny_; }

private:
    struct Fetch {
        std::atomic<bool> done{false};
        plugins::CatalogResult result;
        std::thread worker;
    };

    void PollFetch();
    void FillList();
    const plugins::CatalogEntry* SelectedEntry() const;

    PluginCenterPlaces places_;
    std::unique_ptr<Fetch> fetch_;
    std::vector<std::unique_ptr<Fetch>> finished_;
    std::vector<plugins::CatalogEntry> entries_;
    std::vector<std::string> packReadyIds_;
    bool installedAny_ = false;
    QTabBar* tabs_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* install_ = nullptr;
    QTimer* poll_ = nullptr;
};
