#include "view/ToolGroups.h"

#include <cstring>

#include "base/host/iVktEdt_AppHost.h"
#include "ui/kit/CVktEdt_PopupMenu.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;

constexpr int kSound = 33203;
constexpr int kVideo = 33204;

constexpr ToolGroupRow kDrawingRows[] = {
    {kPencil, "Pencil", "Ink"},          {kEraser, "Rubber", "Eraser"},      {kLine, "Line", "Line"},
    {kRectangle, "Rectangle", "Rectangle"}, {kEllipse, "Ellipse", "Ellipse"}, {kPolyline, "Polyline", "Polyline"},
    {kPolygon, "Polygon", "Polygon"},
};
constexpr ToolGroupRow kTextBoxRows[] = {
    {kTypewriter, "Typewriter", "TypeWriter"},
    {kTextBox, "Text box", "Textbox"},
    {kCallout, "Callout", "Callout"},
};
constexpr ToolGroupRow kMeasuringRows[] = {
    {kDistance, "Distance", "Distance"},
    {kPerimeter, "Perimeter", "Perimeter"},
    {kArea, "Area", "Area"},
};
constexpr ToolGroupRow kMediaRows[] = {
    {kSound, "Sound", "Sound"},
    {kVideo, "Video", "Movie"},
};

const ToolGroup kGroups[] = {
    {tool_group_buttons::kDrawingTools, kDrawingRows, kPencil, true},
    {tool_group_buttons::kTextBoxes, kTextBoxRows, kTypewriter, true},
    {tool_group_buttons::kMeasuring, kMeasuringRows, kDistance, true},
    {tool_group_buttons::kMedia, kMediaRows, kSound, false},
};

}  // namespace

const ToolGroup* FindToolGroup(int button) {
    for (const ToolGroup& group : kGroups) {
        if (group.button == button)
            return &group;
    }
    return nullptr;
}

const ToolGroupRow* CurrentToolRow(const ToolGroup& group, const char* currentTool) {
    if (!currentTool)
        return nullptr;
    for (const ToolGroupRow& row : group.rows) {
        if (std::strcmp(row.tool, currentTool) == 0)
            return &row;
    }
    return nullptr;
}

int ToolGroupButtonCommand(const ToolGroup& group, const char* currentTool, int remembered) {
    if (const ToolGroupRow* row = CurrentToolRow(group, currentTool))
        return row->command;
    for (const ToolGroupRow& row : group.rows) {
        if (row.command == remembered)
            return remembered;
    }
    return group.firstDefault;
}

void FillToolGroupMenu(CVktEdt_PopupMenu& menu, const ToolGroup& group, iVktEdt_AppHost& host,
                       const char* currentTool) {
    const ToolGroupRow* current = CurrentToolRow(group, currentTool);
    for (const ToolGroupRow& row : group.rows) {
        menu.AppendItem(QString::fromUtf8(row.text), row.command);
        if (!host.GetToolByName(row.tool))
            menu.SetItemState(row.command, CVktEdt_PopupMenu::kGrayed);
        else if (&row == current)
            menu.SetItemCheck(row.command, true);
    }
}
