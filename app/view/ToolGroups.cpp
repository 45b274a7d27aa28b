/*
 * Describes the tool strip's group buttons as static tables and answers what such a button sends,
 * which icon it shows and what its menu holds. FindToolGroup gives the group for a button id, and
 * the other functions work on that group. The current tool's name and the remembered command come
 * from the caller with each call, as no state is kept here.
 */
#include "view/ToolGroups.h"

#include <cstring>

#include "base/host/AppHost.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;

constexpr int kSound = 33203;
constexpr int kVideo = 33204;

// Numbers of the annotation tool icons.
namespace tool_icon {
constexpr int kLine = 5;
constexpr int kArrow = 6;
constexpr int kRectangle = 7;
constexpr int kEllipse = 8;
constexpr int kPolygon = 9;
constexpr int kPolyline = 10;
constexpr int kText = 12;
constexpr int kTextBox = 13;
constexpr int kCallout = 14;
constexpr int kInk = 15;
constexpr int kMeasure = 16;
constexpr int kDistance = 17;
constexpr int kPerimeter = 18;
constexpr int kArea = 19;
constexpr int kMedia = 21;
constexpr int kEraser = 22;
}  // namespace tool_icon

// Row order is menu order. The last field must equal the tool's own name to the letter, because it
// is matched with strcmp and passed to the host's lookup; the text beside it is only for display,
// as in "Rubber" for "Eraser".
constexpr ToolGroupRow kDrawingRows[] = {
    {kPencil, "Pencil", tool_icon::kInk, "Ink"},
    {kEraser, "Rubber", tool_icon::kEraser, "Eraser"},
    {kLine, "Line", tool_icon::kLine, "Line"},
    {kRectangle, "Rectangle", tool_icon::kRectangle, "Rectangle"},
    {kEllipse, "Ellipse", tool_icon::kEllipse, "Ellipse"},
    {kPolyline, "Polyline", tool_icon::kPolyline, "Polyline"},
    {kPolygon, "Polygon", tool_icon::kPolygon, "Polygon"},
};
constexpr ToolGroupRow kTextBoxRows[] = {
    {kTypewriter, "Typewriter", tool_icon::kText, "TypeWriter"},
    {kTextBox, "Text box", tool_icon::kTextBox, "Textbox"},
    {kCallout, "Callout", tool_icon::kCallout, "Callout"},
};
constexpr ToolGroupRow kMeasuringRows[] = {
    {kDistance, "Distance", tool_icon::kDistance, "Distance"},
    {kPerimeter, "Perimeter", tool_icon::kPerimeter, "Perimeter"},
    {kArea, "Area", tool_icon::kArea, "Area"},
};
constexpr ToolGroupRow kMediaRows[] = {
    {kSound, "Sound", tool_icon::kMedia, "Sound"},
    {kVideo, "Video", tool_icon::kMedia, "Movie"},
};

// The default icon need not belong to a row: drawing tools start with kArrow and measuring tools
// with kMeasure, which no row uses, although their buttons would send kPencil and kDistance. The
// remembersLastTool flag is not consulted by the functions below, which go by the remembered
// command they are given.
const ToolGroup kGroups[] = {
    {tool_group_buttons::kDrawingTools, kDrawingRows, kPencil, tool_icon::kArrow, true},
    {tool_group_buttons::kTextBoxes, kTextBoxRows, kTypewriter, tool_icon::kText, true},
    {tool_group_buttons::kMeasuring, kMeasuringRows, kDistance, tool_icon::kMeasure, true},
    {tool_group_buttons::kMedia, kMediaRows, kSound, tool_icon::kMedia, false},
};

}  // namespace

const ToolGroup* FindToolGroup(int button) {
    for (const ToolGroup& group : kGroups) {
        if (group.button == button)
            return &group;
    }
    return nullptr;
}

// The result points into the group's static rows, so its address also identifies the row;
// FillToolGroupMenu relies on that.
const ToolGroupRow* CurrentToolRow(const ToolGroup& group, const char* currentTool) {
    if (!currentTool)
        return nullptr;
    for (const ToolGroupRow& row : group.rows) {
        if (std::strcmp(row.tool, currentTool) == 0)
            return &row;
    }
    return nullptr;
}

// With "Ink" current the drawing button sends kPencil whatever is remembered. With the Hand
// current and kEllipse remembered it sends kEllipse.
int ToolGroupButtonCommand(const ToolGroup& group, const char* currentTool, int remembered) {
    if (const ToolGroupRow* row = CurrentToolRow(group, currentTool))
        return row->command;
    // The remembered command is accepted only if a row has it, so a value from another group, or
    // one that stands for nothing remembered, falls through to the default.
    for (const ToolGroupRow& row : group.rows) {
        if (row.command == remembered)
            return remembered;
    }
    return group.firstDefault;
}

// Follows the same order of choice as ToolGroupButtonCommand; change both together, or the button
// would show one tool and start another.
int ToolGroupButtonIcon(const ToolGroup& group, const char* currentTool, int remembered) {
    if (const ToolGroupRow* row = CurrentToolRow(group, currentTool))
        return row->icon;
    for (const ToolGroupRow& row : group.rows) {
        if (row.command == remembered)
            return row.icon;
    }
    return group.defaultIcon;
}

void FillToolGroupMenu(PopupMenu& menu, const ToolGroup& group, AppHost& host, const char* currentTool) {
    const ToolGroupRow* current = CurrentToolRow(group, currentTool);
    ThemeManager& theme = *ThemeManager::GetInstance();
    for (const ToolGroupRow& row : group.rows) {
        // The item is appended first because its image, state and check mark are then set through
        // its command id.
        menu.AppendItem(QString::fromUtf8(row.text), row.command);
        // Without an icon in the theme the entry stays as text alone.
        if (const QImage* icon = theme.GetAnnotationToolIcon(row.icon))
            menu.SetItemImage(row.command, *icon);
        // A missing tool is greyed and gets no check mark. The check compares addresses, which
        // works because current points into these same rows.
        if (!host.GetToolByName(row.tool))
            menu.SetItemState(row.command, PopupMenu::kGrayed);
        else if (&row == current)
            menu.SetItemCheck(row.command, true);
    }
}
