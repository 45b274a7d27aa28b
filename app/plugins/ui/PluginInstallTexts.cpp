/*
 * Supplies the window texts by number, handing FeatureText a table of English defaults to search.
 * An entry added to the enum needs its row here too, at its place in the number order.
 */
#include "plugins/ui/PluginInstallTexts.h"

#include "base/resources/FeatureTexts.h"

namespace plugin_install_texts {

namespace {

// Sorted by number.
constexpr EnglishText kTexts[] = {
    {kCenterLoading, "Loading plugin catalog..."},
    {kCenterEmpty, "No plugins in the catalog yet."},
    {kCenterInstall, "Install"},
    {kCenterRefresh, "Refresh"},
    {kCenterSearch, "Search plugins..."},
    {kCenterNotInstallable, "\u201C%1\u201D cannot be installed yet: its package is not ready."},
    {kCenterLoadFailed, "Failed to load catalog: %1"},
    {kCenterColumnPlugin, "Plugin"},
    {kCenterColumnVersion, "Version"},
    {kCenterColumnType, "Type"},
    {kCenterColumnPermissions, "Permissions"},
    {kCenterPortableQuestion,
     "Install B-class plugin %1 to your user folder?\n\nNo admin rights needed; it will appear in Plugin Manager "
     "immediately."},
    {kCenterInstalled,
     "\u201C%1\u201D is installed. B-class plugins run in the sandbox host on demand; no client restart is needed."},
    {kCenterPublic, "Public"},
    {kCenterPrivate, "My private"},
    {kCenterTeam, "Team"},
    {kCenterInstalling, "Installing %1..."},
    {kInstallFailed, "These plugins could not be installed:\n%1"},
    {kPromptNotNow, "Not now"},
    {kCenterInstallFailed, "\u201C%1\u201D could not be installed. %2"},
};

}  // namespace

// The text comes back with its %1 and %2 still in place; the caller fills them with arg, as
// PluginCenterWnd does with the plugin's title.
QString Text(unsigned id) { return FeatureText(id, kTexts, true); }

// The span points at the constant table itself, so it stays valid for as long as the program runs.
std::span<const EnglishText> EnglishTexts() { return kTexts; }

}  // namespace plugin_install_texts
