/*
 * Turns command ids into tool choices. Two static tables pair an id with a tool name, an
 * activation number and the right it needs; the finders look a row up, and RunToolCommand carries
 * it out on the host. Nothing is remembered here: which tool is current, and in which sub-mode, is
 * asked of the host on each call.
 */
#include "view/ToolCommands.h"

#include <cstring>

#include "base/host/AppHost.h"
#include "base/host/ToolInterface.h"
#include "view/PageViewCommandIds.h"
#include "view/SignatureCommandIds.h"
#include "view/PermissionGate.h"

namespace {

using namespace view_commands;

constexpr char kHand[] = "Hand";
// Used both by the Hand rows and by the ways back to the Hand in RunToolCommand, so the tool
// starts the same way by either route.
constexpr int kHandActivation = 1;
// The content-editing tool's sub-mode while it places new text boxes.
constexpr int kAddTextSubMode = 1;

// Activation and sub-mode are separate numbers: Add Text passes 0 to Activate but is recognised by
// sub-mode 1, while Edit All passes 1 and is recognised by the default 0. Add Text also has
// toggles off, so choosing it again activates the tool once more instead of leaving for the Hand.
constexpr ToolCommand kPageViewTools[] = {
    {kNote, "Note", 0, ToolRight::Annotate},
    {kHighlight, "Highlight", 1, ToolRight::Annotate},
    {kUnderline, "Underline", 1, ToolRight::Annotate},
    {kStrikeOut, "StrikeOut", 1, ToolRight::Annotate},
    {kCaret, "Caret", 1, ToolRight::Annotate},
    {kSquiggly, "Squiggly", 1, ToolRight::Annotate},
    {kPencil, "Ink", 0, ToolRight::Annotate},
    {kEraser, "Eraser", 1, ToolRight::Annotate},
    {kStamp, "Stamp", 0, ToolRight::Annotate},
    {kLine, "Line", 0, ToolRight::Annotate},
    {kRectangle, "Rectangle", 0, ToolRight::Annotate},
    {kEllipse, "Ellipse", 0, ToolRight::Annotate},
    {kPolyline, "Polyline", 0, ToolRight::Annotate},
    {kPolygon, "Polygon", 0, ToolRight::Annotate},
    {kDistance, "Distance", 0, ToolRight::Annotate},
    {kPerimeter, "Perimeter", 0, ToolRight::Annotate},
    {kArea, "Area", 0, ToolRight::Annotate},
    {kTextBox, "Textbox", 0, ToolRight::Annotate},
    {kTypewriter, "TypeWriter", 0, ToolRight::Annotate},
    {kCallout, "Callout", 0, ToolRight::Annotate},
    {kInsertSound, "Sound", 0, ToolRight::Annotate},
    {kInsertVideo, "Movie", 0, ToolRight::Annotate},
    {kEditAll, "EditPara", 1, ToolRight::Modify},
    {kAddText, "EditPara", 0, ToolRight::Modify, false, kAddTextSubMode},
    {kPlaceSignature, "PlaceSign", 1, ToolRight::Modify},
    {kPlaceSignatureField, "Signature", 1, ToolRight::None},
    {kRedaction, "Redact", 1, ToolRight::Modify},
    {kAddImage, "AddImage", 0, ToolRight::Modify},
    {kRectLink, "RectLink", 0, ToolRight::Annotate},
    {kStripSelectTextTool, "SelectText", 1, ToolRight::None},
    {kStripHandTool, kHand, kHandActivation, ToolRight::None},
};

// Kept apart from the strip's table because the same id can need another activation here: kLine
// passes 0 from the strip and 1 from the document window. A change to one table does not reach the
// other.
constexpr ToolCommand kDocumentWindowTools[] = {
    {kHandTool, kHand, kHandActivation, ToolRight::None},
    {kSelectTextTool, "SelectText", 1, ToolRight::None},
    {kEditAll, "EditPara", 1, ToolRight::Modify},
    {kAddText, "EditPara", 0, ToolRight::Modify, false, kAddTextSubMode},
    {kAddImage, "AddImage", 0, ToolRight::Modify},
    {kRectLink, "RectLink", 0, ToolRight::Annotate},
    {kCaret, "Caret", 1, ToolRight::Annotate},
    {kEllipse, "Ellipse", 1, ToolRight::Annotate},
    {kEraser, "Eraser", 1, ToolRight::Annotate},
    {kHighlight, "Highlight", 1, ToolRight::Annotate},
    {kLine, "Line", 1, ToolRight::Annotate},
    {kPencil, "Ink", 1, ToolRight::Annotate},
    {kPolygon, "Polygon", 0, ToolRight::Annotate},
    {kPolyline, "Polyline", 1, ToolRight::Annotate},
    {kRectangle, "Rectangle", 1, ToolRight::Annotate},
    {kSquiggly, "Squiggly", 1, ToolRight::Annotate},
    {kNote, "Note", 0, ToolRight::Annotate},
    {kStrikeOut, "StrikeOut", 1, ToolRight::Annotate},
    {kUnderline, "Underline", 1, ToolRight::Annotate},
};

// The array size is deduced, so rows can be added without a count to update. The first row with
// the id wins, and the pointer leads into a static table, so callers may keep it.
template <size_t N>
const ToolCommand* Find(const ToolCommand (&table)[N], int id) {
    for (const ToolCommand& command : table) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

// Compares the characters, not the pointers, since the tool's name and the table's are separate
// strings. No current tool, or one without a name, counts as no match.
bool IsCurrent(AppHost& host, const char* name) {
    ToolInterface* tool = host.GetCurrentTool();
    return tool && tool->GetName() && std::strcmp(tool->GetName(), name) == 0;
}

// IsCurrent must come first: it establishes that there is a current tool before its sub-mode is
// read.
bool IsCurrentInMode(AppHost& host, const ToolCommand& command) {
    return IsCurrent(host, command.tool) && host.GetCurrentTool()->GetSubMode() == command.subMode;
}

}  // namespace

const ToolCommand* FindPageViewToolCommand(int id) { return Find(kPageViewTools, id); }

const ToolCommand* FindDocumentWindowToolCommand(int id) { return Find(kDocumentWindowTools, id); }

void RunToolCommand(const ToolCommand& command, AppHost& host, DocumentInterface* document, QWidget* parent) {
    // Toggling off comes before the checks below, so leaving a tool never asks for a permission
    // password.
    if (command.toggles && IsCurrentInMode(host, command)) {
        host.SetCurrentToolByName(kHand, kHandActivation);
        return;
    }
    // Checked before the right, so the user is not asked for a password for a tool that cannot be
    // chosen.
    if (!host.GetToolByName(command.tool))
        return;
    // The right is settled before the host is touched; going to the Hand first would lose the
    // current tool when the right is refused.
    switch (command.right) {
    case ToolRight::None: break;
    case ToolRight::Annotate:
        if (!EnsureDocumentRight(document, DocumentRight::AnnotateAndFill, parent))
            return;
        break;
    case ToolRight::Modify:
        if (!EnsureDocumentRight(document, DocumentRight::Modify, parent))
            return;
        break;
    }
    // The host keeps a current tool as it is, so a tool in another mode starts again.
    if (IsCurrent(host, command.tool) && !IsCurrentInMode(host, command))
        host.SetCurrentToolByName(kHand, kHandActivation);
    // From Edit All to Add Text, for example, EditPara is current with sub-mode 0 while 1 is
    // wanted, so the host has just gone to the Hand and this call activates EditPara afresh with
    // 0.
    host.SetCurrentToolByName(command.tool, command.activation);
}
