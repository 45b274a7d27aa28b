#include "plugins/ui/PluginInstallTexts.h"

#include "base/resources/FeatureTexts.h"

namespace plugin_install_texts {

namespace {

// Sorted by number.
constexpr EnglishText kTexts[] = {
    {kInstallFailed, "These plugins could not be installed:\n%1"},
    {kCenterPublic, "Public"},
    {kCenterPrivate, "Private"},
    {kCenterTeam, "Team"},
    {kCenterSearch, "Search plugins"},
    {kCenterInstall, "Install"},
    {kCenterLoading, "Loading the list..."},
    {kCenterEmpty, "No plugins are offered here."},
    {kCenterInstalling, "Installing %1..."},
    {kCenterInstalled, "%1 is installed and ready to run."},
    {kCenterPackReady, "%1 is downloaded and checked; it is installed when Pelcaro restarts."},
};

}  // namespace

QString Text(unsigned id) {
    return FeatureText(id, kTexts);
}

}  // namespace plugin_install_texts
