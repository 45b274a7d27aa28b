// FloatingGroupSet: the three floating tool groups of a main window: the file group, the zoom
// group and the tab group. The UI configuration's switches ("file_group_float",
// "zoom_group_float", "tab_group_float") decide which of them float; a floating group shows
// over the active page view while a document window is in front, unless the user closed it,
// and the tool pane then leaves out its own copy of that part.
//
// Groups are made on their first update and live as long as the set. The docked ones (shown,
// never dragged) are placed beside the page view's tab strip, or on the line below it when
// the view is too narrow (the layout case the strip's placement chooses). UI thread only.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include "toolbars/groups/FloatingToolGroup.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "toolbars/groups/FloatingGroupPlacement.h"

class FloatingGroupContent;
class QWidget;

class FloatingGroupSet {
public:
    enum Group { kFileGroup = 0, kZoomGroup = 1, kTabGroup = 2 };
    static constexpr int kGroupCount = 3;
    // The settings menu's commands that close or bring back a group.
    static constexpr int kToggleFileCommand = 34892;
    static constexpr int kToggleZoomCommand = 34893;
    static constexpr int kToggleTabCommand = 34894;

    struct Host {
        // The active document window's page view; null without one.
        std::function<QWidget*()> activeView;
        // The window's own area: where the groups wait while there is no page view; null
        // when there is no main window yet.
        std::function<QWidget*()> windowArea;
        // Whether a document window (not the home page) is in front.
        std::function<bool()> documentAreaShown;
        // The group's switch in the UI configuration.
        std::function<bool(Group)> floatEnabled;
        // Makes the group's content; its owner window is set by the group.
        std::function<std::unique_ptr<FloatingGroupContent>(Group)> makeContent;
        // The tool pane lays itself out again when a group comes or goes.
        std::function<void()> layoutToolPane;
        // The page view's tab strip and its buttons, in the view's coordinates; empty without.
        std::function<QRect(QWidget* view)> stripRect;
        std::function<QRect(QWidget* view)> stripButtonsRect;
        // The view's find bar, in the view's coordinates, while shown; empty otherwise.
        std::function<QRect(QWidget* view)> findBarRect;
    };

    // An entry of the settings menu.
    struct MenuEntry {
        int command;
        QString text;
        bool checked;
    };

    explicit FloatingGroupSet(Host host);
    ~FloatingGroupSet();
    FloatingGroupSet(const FloatingGroupSet&) = delete;
    FloatingGroupSet& operator=(const FloatingGroupSet&) = delete;

    // Makes the group on first call, anchors it to the active page view and shows or hides it.
    void UpdateGroup(Group group);
    bool IsShown(Group group) const;
    bool IsDismissed(Group group) const;
    // Stores the state, then updates the group.
    void SetDismissed(Group group, bool dismissed);
    FloatingToolGroup* GroupWindow(Group group) const { return groups_[group].window.data(); }

    // The zoom group shows the new zoom.
    void RefreshZoomGroup();
    // Every group updated, then the docked ones placed.
    void RepositionFloatingGroups();
    // Places the docked groups around the active view's tab strip; nothing when nothing moved
    // since the last time.
    void ArrangeFloatingGroups();
    // The window was activated (shadows shown) or deactivated (hidden).
    void SetShadowsEnabled(bool enabled);

    // 0, 1 or 2; any other value is 0.
    void SetLayoutCase(int layoutCase);
    int LayoutCase() const { return layoutCase_; }
    // The room the docked groups need on each side of the strip in that case.
    int GetInset(int layoutCase) const;

    // The settings menu's entries of the groups whose switch is on, checked unless closed.
    std::vector<MenuEntry> MenuEntries() const;
    // 34892 to 34894 close or bring back their group; false for other ids.
    bool HandleCommand(int id);

private:
    struct Slot {
        // A child of its anchor: a page view that closes takes it along, and the next
        // update makes it again.
        QPointer<FloatingToolGroup> window;
        bool lastEnabled = false;
        bool evaluated = false;
        bool lastShown = false;
    };
    struct Arrangement {
        int dockedMask = -1;
        int userPlaced = -1;
        int layoutCase = -1;
        const QWidget* viewWindow = nullptr;
        QRect view;
        QRect buttons;
        std::vector<QRect> userRects;
        // Where the docked groups are: a group made again (its view closed) is placed anew.
        std::vector<QRect> dockedRects;
        bool operator==(const Arrangement&) const = default;
    };

    void RecordArrangement(Arrangement arrangement);
    bool IsDocked(Group group) const;
    int DockedWidth(Group group) const;
    QRect Place(Group group, std::span<const GroupCandidate> candidates, int centreY, const QRect& view,
                bool skipFirstRow);

    Host host_;
    std::array<Slot, kGroupCount> groups_;
    int layoutCase_ = 0;
    std::vector<QRect> obstacles_;
    Arrangement lastArrangement_;
    bool shadowsEnabled_ = true;
};
