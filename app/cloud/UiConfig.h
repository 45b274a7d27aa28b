// The web service's UI configuration: its cached copy ("ui-config.json" in the per-user data
// folder), the layout lists read out of it, and the state the toolbar, panels and view ask.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

// <per-user data folder>/session.dat; the data folder is the part before the last "/".
QString GetSessionFilePath();
// <per-user data folder>/ui-config.json; empty when there is no data folder.
QString GetUiConfigCachePath();

// The whole cached text; false (and empty) when it is missing, empty or over 64 KiB.
bool LoadUiConfigCache(std::string& text);
// Replaces the cache through a temporary file beside it; an empty text is refused.
bool SaveUiConfigCache(const std::string& text);
bool DeleteUiConfigCache();

struct UiLayoutConfig {
    QStringList hiddenIds;           // "toolbar_hidden", then "sidebar_hidden"
    QStringList homeHiddenIds;       // "home_hidden"
    QStringList sidebarDefaultOpen;  // "sidebar_default_open"
    int sidebarExpanded = 0;         // +1 true, -1 false, 0 absent
    int fileGroupRight = -1;         // 1 true, 0 false, -1 absent
};

// Reads config.layout of the document; a missing or non-object "config" or "layout" reads
// as empty. False for empty text or text that does not parse.
bool ParseUiLayoutConfig(const std::string& text, UiLayoutConfig& layout);

// What the program applies of a configuration.
class UiConfigState {
public:
    // Takes the lists and the sidebar value; the file-group flag only when the document had one.
    void Apply(const UiLayoutConfig& layout);
    void Clear() { *this = UiConfigState{}; }

    const QStringList& GetHiddenIds() const { return hiddenIds_; }
    bool HasHiddenItems() const { return !hiddenIds_.isEmpty() || !homeHiddenIds_.isEmpty(); }
    // Compared without regard to letter case; the home-page list is not consulted.
    bool IsIdHidden(const QString& id) const;
    const QStringList& GetSidebarDefaultOpen() const { return sidebarDefaultOpen_; }
    int GetSidebarExpanded() const { return sidebarExpanded_; }
    int GetFileGroupRight() const { return fileGroupRight_; }

private:
    QStringList hiddenIds_;
    QStringList homeHiddenIds_;
    QStringList sidebarDefaultOpen_;
    int sidebarExpanded_ = 0;
    int fileGroupRight_ = 0;
};
