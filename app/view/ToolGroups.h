// Tool groups of the page view's tool strip: one button stands for several tools. Its menu
// lists them with their icons and the current one checked; the button itself chooses the
// group's current tool again (which toggles back to the Hand), else the tool last chosen from
// the group, else the group's first tool, and shows the icon of the tool it would choose.
#pragma once

#include <span>

class PopupMenu;
class AppHost;

namespace tool_group_buttons {

enum : int {
    kDrawingTools = 33109,
    kTextBoxes = 33200,
    kMeasuring = 33201,
    kMedia = 33202,
};

}  // namespace tool_group_buttons

// Icons are numbers in the annotation tool icons of the theme (counted from 1).
struct ToolGroupRow {
    int command;
    const char* text;
    int icon;
    const char* tool;
};

struct ToolGroup {
    int button;
    std::span<const ToolGroupRow> rows;
    int firstDefault;
    int defaultIcon;  // shown while neither a tool of the group is current nor one remembered
    bool remembersLastTool;
};

// Null for other ids.
const ToolGroup* FindToolGroup(int button);
// The row whose tool is current; null when none (or no tool is current).
const ToolGroupRow* CurrentToolRow(const ToolGroup& group, const char* currentTool);
// What the button sends: the current tool's row, else the remembered command when it is one
// of the group's, else the group's first tool.
int ToolGroupButtonCommand(const ToolGroup& group, const char* currentTool, int remembered);
// The icon the button shows: the current tool's, else the remembered tool's, else the
// group's own.
int ToolGroupButtonIcon(const ToolGroup& group, const char* currentTool, int remembered);
// Fills the group's drop-down: its tools in order, the current one checked, and those the
// program does not have greyed, so that no entry is offered that would do nothing.
void FillToolGroupMenu(PopupMenu& menu, const ToolGroup& group, AppHost& host, const char* currentTool);
