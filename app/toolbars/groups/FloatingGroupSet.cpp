/*
 * Creates the three floating group windows, decides which of them show, and arranges those the
 * user has not moved. UpdateGroup settles one window's existence, anchor and visibility from the
 * host's callbacks; ArrangeFloatingGroups then places the docked ones around the strip, the find
 * bar and the user-placed groups. Visibility has to be settled first, because only shown windows
 * count as docked. Both work on the shared slots in groups_, and the arrangement also fills
 * obstacles_ as it goes, so the order of placing decides who gets the better spot.
 */
#include "toolbars/groups/FloatingGroupSet.h"

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "toolbars/groups/FloatingGroupContent.h"

namespace {

constexpr int kFirstLineOffset = 28;  // the centre line without a strip, below the view's top

const setting::FloatBarSettings& SettingsOf(FloatingGroupSet::Group group) {
    switch (group) {
    case FloatingGroupSet::kFileGroup: return setting::kFileFloatBar;
    case FloatingGroupSet::kZoomGroup: return setting::kZoomFloatBar;
    default: return setting::kTabFloatBar;
    }
}

struct GroupMenuRow {
    FloatingGroupSet::Group group;
    unsigned text;
    int command;
};

// MenuEntries and HandleCommand both walk this table, so a row added here gets its menu entry and
// its command together.
constexpr GroupMenuRow kMenuRows[] = {
    {FloatingGroupSet::kFileGroup, 34883, FloatingGroupSet::kToggleFileCommand},  // "Floating file toolbar"
    {FloatingGroupSet::kZoomGroup, 34884, FloatingGroupSet::kToggleZoomCommand},  // "Floating zoom control"
    {FloatingGroupSet::kTabGroup, 34886, FloatingGroupSet::kToggleTabCommand},    // "Floating tool tabs"
};

// One past the last column, so that adding a gap gives the neighbour's left edge directly.
int Right(const QRect& rect) { return rect.x() + rect.width(); }

}  // namespace

FloatingGroupSet::FloatingGroupSet(Host host) : host_(std::move(host)) {}

FloatingGroupSet::~FloatingGroupSet() {
    // The windows' closed callbacks capture this set, so the windows must not outlive it. Deleting
    // a null pointer does nothing, so a group that never got a window needs no test.
    for (Slot& slot : groups_)
        delete slot.window.data();
}

void FloatingGroupSet::UpdateGroup(Group group) {
    QWidget* area = host_.windowArea ? host_.windowArea() : nullptr;
    if (!area)
        return;
    Slot& slot = groups_[group];
    // The window is made on first need and kept; later calls only update it. Without content
    // nothing is stored, and the next call tries again.
    if (!slot.window) {
        std::unique_ptr<FloatingGroupContent> content = host_.makeContent ? host_.makeContent(group) : nullptr;
        if (!content)
            return;
        slot.window = new FloatingToolGroup(SettingsOf(group), std::move(content), area);
        slot.window->SetShadowEnabled(shadowsEnabled_);
        slot.window->SetClosedCallback([this, group] { UpdateGroup(group); });
    }
    FloatingToolGroup* window = slot.window;
    QWidget* view = host_.activeView ? host_.activeView() : nullptr;
    if (view) {
        window->SetAnchor(view);
        window->SetMinimumGroupHeight(host_.stripRect ? host_.stripRect(view).height() : 0);
    } else {
        window->SetAnchor(area);
        window->SetMinimumGroupHeight(0);
    }
    // A missing floatEnabled callback counts as switched off.
    const bool enabled = host_.floatEnabled && host_.floatEnabled(group);
    // Turning the switch on again brings a closed group back.
    if (slot.evaluated && !slot.lastEnabled && enabled)
        window->SetDismissed(false);
    slot.lastEnabled = enabled;
    slot.evaluated = true;
    if (enabled && !window->IsDismissed() && view && host_.documentAreaShown && host_.documentAreaShown())
        window->Show();
    else
        window->Hide();
    if (window->IsShownFlag() != slot.lastShown) {
        // Stored before the callback runs, so if laying out the pane leads back here, the same
        // change is not reported twice.
        slot.lastShown = window->IsShownFlag();
        if (host_.layoutToolPane)
            host_.layoutToolPane();
    }
}

bool FloatingGroupSet::IsShown(Group group) const {
    const FloatingToolGroup* window = groups_[group].window;
    return window && window->IsShownFlag();
}

bool FloatingGroupSet::IsDismissed(Group group) const {
    FloatingToolGroup* window = groups_[group].window;
    return window && window->IsDismissed();
}

void FloatingGroupSet::SetDismissed(Group group, bool dismissed) {
    if (FloatingToolGroup* window = groups_[group].window) {
        // The visibility is brought up to date before arranging, so the other groups can close the
        // gap or make room.
        window->SetDismissed(dismissed);
        UpdateGroup(group);
        ArrangeFloatingGroups();
    }
}

void FloatingGroupSet::RefreshZoomGroup() {
    if (IsShown(kZoomGroup))
        groups_[kZoomGroup].window->RefreshPlacement();
}

void FloatingGroupSet::RepositionFloatingGroups() {
    // All three are updated before the one arrangement, since each group's place depends on which
    // others are docked.
    UpdateGroup(kFileGroup);
    UpdateGroup(kZoomGroup);
    UpdateGroup(kTabGroup);
    ArrangeFloatingGroups();
}

bool FloatingGroupSet::IsDocked(Group group) const {
    FloatingToolGroup* window = groups_[group].window;
    // Docked means shown and not placed by the user; Place moves no other windows.
    return window && window->IsShownFlag() && !window->IsUserPlaced();
}

int FloatingGroupSet::DockedWidth(Group group) const {
    return IsDocked(group) ? groups_[group].window->GetGroupSize().width() : 0;
}

QRect FloatingGroupSet::Place(Group group, std::span<const GroupCandidate> candidates, int centreY, const QRect& view,
                              bool skipFirstRow) {
    FloatingToolGroup* window = groups_[group].window;
    if (!IsDocked(group))
        return {};
    // The rectangle found joins the obstacles below, so groups placed later keep clear of it. An
    // undocked group returns an empty rectangle, which the callers take as "no neighbour".
    const QRect placed = PlaceGroupRect(window->GetGroupSize(), candidates, centreY, view, skipFirstRow, obstacles_);
    if (placed.isEmpty())
        return {};
    window->MoveTo(placed.topLeft());
    if (static_cast<int>(obstacles_.size()) < kMaxGroupObstacles)
        obstacles_.push_back(placed);
    return placed;
}

void FloatingGroupSet::ArrangeFloatingGroups() {
    QWidget* view = host_.activeView ? host_.activeView() : nullptr;
    if (!view || !host_.windowArea || !host_.windowArea())
        return;
    const QRect bounds = view->rect();
    const QRect strip = host_.stripRect ? host_.stripRect(view) : QRect();
    const QRect buttons = host_.stripButtonsRect ? host_.stripButtonsRect(view) : QRect();
    // The groups line up with the strip's buttons if there are any, else with the strip's middle,
    // else 28 pixels below the view's top.
    int centreY = 0;
    if (!buttons.isEmpty())
        centreY = buttons.y() + buttons.height() / 2;
    else if (strip.isEmpty())
        centreY = bounds.y() + kFirstLineOffset;
    else
        centreY = strip.y() + strip.height() / 2;

    obstacles_.clear();
    const auto addObstacle = [this](const QRect& rect) {
        if (!rect.isEmpty() && static_cast<int>(obstacles_.size()) < kMaxGroupObstacles)
            obstacles_.push_back(rect);
    };
    addObstacle(strip);
    addObstacle(host_.findBarRect ? host_.findBarRect(view) : QRect());
    Arrangement arrangement;
    arrangement.userPlaced = 0;
    for (const Group group : {kFileGroup, kTabGroup, kZoomGroup}) {
        FloatingToolGroup* window = groups_[group].window;
        // Groups the user has placed stay where they are and become obstacles for the docked ones.
        if (window && window->IsShownFlag() && window->IsUserPlaced()) {
            addObstacle(window->geometry());
            arrangement.userRects.push_back(window->geometry());
            ++arrangement.userPlaced;
        }
    }
    // One bit for each group: file and zoom docked without the tab group give 1 + 4 = 5.
    arrangement.dockedMask =
        (IsDocked(kFileGroup) ? 1 : 0) + (IsDocked(kTabGroup) ? 2 : 0) + (IsDocked(kZoomGroup) ? 4 : 0);
    arrangement.layoutCase = layoutCase_;
    arrangement.viewWindow = view;
    for (const Group group : {kFileGroup, kTabGroup, kZoomGroup}) {
        if (IsDocked(group))
            arrangement.dockedRects.push_back(groups_[group].window->geometry());
    }
    arrangement.view = bounds;
    arrangement.buttons = buttons;
    // An arrangement equal to the recorded one ends here, before any window is moved.
    if (arrangement == lastArrangement_)
        return;

    const int left = bounds.x() + kGroupEdgeGap;
    // All groups go on the lower row. In a view 800 wide from x 0, a file group 60 wide sits at
    // 12, the tab group follows at 12 + 60 + 22 = 94, and the zoom group's right edge is at 788.
    if (layoutCase_ == 2) {
        const GroupCandidate file[] = {{left, false}};
        const QRect filePlaced = Place(kFileGroup, file, centreY, bounds, true);
        const GroupCandidate tab[] = {{filePlaced.isEmpty() ? left : Right(filePlaced) + kGroupGap, false}};
        Place(kTabGroup, tab, centreY, bounds, true);
        const GroupCandidate zoom[] = {{Right(bounds) - kGroupEdgeGap, true}};
        Place(kZoomGroup, zoom, centreY, bounds, true);
        RecordArrangement(std::move(arrangement));
        return;
    }
    const int fileWidth = DockedWidth(kFileGroup);
    // The tab group is placed first but leaves room for the file group on its left: with a file
    // width of 60 it starts at 94.
    const int tabX = layoutCase_ == 0 && fileWidth > 0 ? left + fileWidth + kGroupGap : left;
    // Without a strip the second candidate lies left of the bounds, and PlaceGroupRect pulls it
    // back to the left edge.
    const GroupCandidate tab[] = {
        {tabX, false}, strip.isEmpty() ? GroupCandidate{left, true} : GroupCandidate{strip.x() - kGroupGap, true}};
    const QRect tabPlaced = Place(kTabGroup, tab, centreY, bounds, false);
    const int t = tabPlaced.isEmpty() ? left : tabPlaced.x();
    // With the tab group at 94 the file group's right edge is 72, so a width of 60 starts at 12.
    // In case 1 the tab group starts at 12 itself; the file group is then pulled back onto it and
    // moves to the lower row.
    std::vector<GroupCandidate> file{{t - kGroupGap, true}};
    if (layoutCase_ == 0)
        file.push_back({t, false});
    Place(kFileGroup, file, centreY, bounds, false);
    int zoomX = Right(bounds) - DockedWidth(kZoomGroup) - kGroupEdgeGap;
    // In a view 800 wide, a zoom group 80 wide wants x 708. A strip ending at 720 pushes that to
    // 742, PlaceGroupRect pulls it back to 708, and where it then meets the strip the lower row is
    // used.
    if (!strip.isEmpty())
        zoomX = std::max(zoomX, Right(strip) + kGroupGap);
    const GroupCandidate zoom[] = {{zoomX, false}, {strip.isEmpty() ? zoomX : Right(strip) + kGroupGap, false}};
    Place(kZoomGroup, zoom, centreY, bounds, false);
    RecordArrangement(std::move(arrangement));
}

void FloatingGroupSet::RecordArrangement(Arrangement arrangement) {
    // The docked groups as they were placed.
    arrangement.dockedRects.clear();
    for (const Group group : {kFileGroup, kTabGroup, kZoomGroup}) {
        if (IsDocked(group))
            arrangement.dockedRects.push_back(groups_[group].window->geometry());
    }
    lastArrangement_ = std::move(arrangement);
}

void FloatingGroupSet::SetShadowsEnabled(bool enabled) {
    // Kept for windows that UpdateGroup makes later.
    shadowsEnabled_ = enabled;
    for (const Group group : {kFileGroup, kZoomGroup, kTabGroup}) {
        if (FloatingToolGroup* window = groups_[group].window) {
            window->SetShadowEnabled(enabled);
            if (enabled)
                UpdateGroup(group);
        }
    }
}

void FloatingGroupSet::SetLayoutCase(int layoutCase) {
    // Values outside 0 to 2 become 0. This only stores the case; the groups move at the next
    // ArrangeFloatingGroups.
    layoutCase_ = layoutCase >= 0 && layoutCase <= 2 ? layoutCase : 0;
}

int FloatingGroupSet::GetInset(int layoutCase) const {
    // Works from the case passed in, not the stored one, so a caller can compare cases before
    // setting one.
    return FloatingGroupsInset(layoutCase, DockedWidth(kFileGroup), DockedWidth(kTabGroup), DockedWidth(kZoomGroup));
}

std::vector<FloatingGroupSet::MenuEntry> FloatingGroupSet::MenuEntries() const {
    std::vector<MenuEntry> entries;
    for (const GroupMenuRow& row : kMenuRows) {
        // Switched-off groups get no entry. A group without a window counts as not dismissed and
        // so appears checked.
        if (host_.floatEnabled && host_.floatEnabled(row.group))
            entries.push_back({row.command, LoadLangString(row.text), !IsDismissed(row.group)});
    }
    return entries;
}

bool FloatingGroupSet::HandleCommand(int id) {
    for (const GroupMenuRow& row : kMenuRows) {
        if (row.command == id) {
            SetDismissed(row.group, !IsDismissed(row.group));
            return true;
        }
    }
    // False tells the caller that the id belongs to none of the groups.
    return false;
}
