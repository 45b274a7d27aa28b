// PdfView: the drop-down menus of its tool strip: the display modes and the tool
// groups, and the group buttons themselves.
#include <cstring>

#include "IPDF_Viewer.h"
#include "base/host/AppHostCore.h"
#include "base/host/ToolInterface.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"
#include "view/ToolGroups.h"
#include "view/ViewContextMenu.h"

namespace {

using namespace view_context_commands;

// Drop-down menus open below their button, centred on the point.
constexpr int kDropDownFlags = PopupMenu::kCenterAlign;

// The id serves both as the menu item's id and as the command passed to RunContextCommand, so a
// chosen row needs no translation.
struct DisplayModeRow {
    int id;
    const char* text;
};

// Rows appear in the menu in this order. RunDisplayModeChoice accepts exactly these ids, so a row
// added here is both offered and accepted.
constexpr DisplayModeRow kDisplayModes[] = {
    {kSinglePage, "Single Page"},
    {kSinglePageScrolling, "Single Page Scrolling"},
    {kTwoPage, "Two Page"},
    {kTwoPageScrolling, "Two Page Scrolling"},
    {kSeparateCoverPage, "Separate Cover Page"},
};

}  // namespace

// Turns the viewer's layout and cover setting into the id of the menu row to tick, with 0 meaning
// that no row is ticked. The layout alone is not enough: kLayoutContinuousFacing gives
// kSeparateCoverPage when the cover mode is nonzero and kTwoPageScrolling when it is 0.
int PdfView::CheckedDisplayMode() {
    if (!viewer_)
        return 0;
    int layout = 0;
    int columns = 0;
    viewer_->GetPageLayout(&layout, &columns);
    const bool cover = viewer_->GetCoverPageMode() != 0;
    switch (layout) {
    case kLayoutSinglePage: return kSinglePage;
    case kLayoutContinuous: return kSinglePageScrolling;
    case kLayoutFacing: return kTwoPage;
    case kLayoutContinuousFacing: return cover ? kSeparateCoverPage : kTwoPageScrolling;
    default: return cover ? kSeparateCoverPage : 0;
    }
}

int PdfView::ShowDisplayModeMenu(QPoint global) {
    PopupMenu menu(this);
    for (const DisplayModeRow& row : kDisplayModes)
        menu.AppendItem(QString::fromUtf8(row.text), row.id);
    if (const int checked = CheckedDisplayMode())
        menu.SetItemCheck(checked, true);
    const int chosen = menu.TrackPopup(kDropDownFlags, global.x(), global.y());
    RunDisplayModeChoice(chosen);
    return chosen;
}

// An id that is not in the table returns before the viewer option is touched, so a menu result
// that names no row leaves the view as it was.
void PdfView::RunDisplayModeChoice(int id) {
    bool known = false;
    for (const DisplayModeRow& row : kDisplayModes)
        known = known || row.id == id;
    if (!known)
        return;
    // A cover page stays only while it is chosen.
    SetViewerOption(0);
    RunContextCommand(id);
}

// The result is looked up among the group's own rows, so OnCommand runs only for a command this
// group offers. The return value is the command that ran, or 0 for an unknown button or when no
// row matched.
int PdfView::ShowToolGroupMenu(int button, QPoint global) {
    const ToolGroup* group = FindToolGroup(button);
    if (!group)
        return 0;
    ToolInterface* tool = CurrentTool();
    PopupMenu menu(this);
    FillToolGroupMenu(menu, *group, host_, tool ? tool->GetName() : nullptr);
    const int chosen = menu.TrackPopup(kDropDownFlags, global.x(), global.y());
    for (const ToolGroupRow& row : group->rows) {
        if (row.command == chosen) {
            OnCommand(chosen);
            return chosen;
        }
    }
    return 0;
}

// False means that no command was issued: the button has no group, or its group does not remember
// a tool. Otherwise the command is worked out from the current tool's name and the tool remembered
// for this button.
bool PdfView::OnToolGroupButton(int button) {
    const ToolGroup* group = FindToolGroup(button);
    if (!group || !group->remembersLastTool)
        return false;
    ToolInterface* tool = CurrentTool();
    OnCommand(ToolGroupButtonCommand(*group, tool ? tool->GetName() : nullptr, rememberedGroupTools_[button]));
    return true;
}

// This is more than a query: when the current tool belongs to a remembering group, its command is
// stored before the icon is picked, so the icon is chosen from the up-to-date value.
int PdfView::ToolGroupIcon(int button) {
    const ToolGroup* group = FindToolGroup(button);
    if (!group)
        return 0;
    ToolInterface* tool = CurrentTool();
    const char* toolName = tool ? tool->GetName() : nullptr;
    if (const ToolGroupRow* row = CurrentToolRow(*group, toolName); row && group->remembersLastTool)
        rememberedGroupTools_[button] = row->command;
    return ToolGroupButtonIcon(*group, toolName, rememberedGroupTools_[button]);
}

// A group that does not contain the current tool keeps what it remembered before. The result of
// FindToolGroup is dereferenced directly, so each button listed here must have a group.
void PdfView::RememberGroupTool() {
    ToolInterface* tool = CurrentTool();
    for (const int button :
         {tool_group_buttons::kDrawingTools, tool_group_buttons::kTextBoxes, tool_group_buttons::kMeasuring}) {
        if (const ToolGroupRow* row = CurrentToolRow(*FindToolGroup(button), tool ? tool->GetName() : nullptr))
            rememberedGroupTools_[button] = row->command;
    }
}
