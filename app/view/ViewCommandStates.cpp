#include "view/ViewCommandStates.h"

#include <cstring>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/ToolCommands.h"
#include "view/ToolGroups.h"
#include "view/ZoomPresets.h"

namespace {

using namespace view_commands;

struct ToolCheck {
    int id;
    const char* tool;
};

constexpr ToolCheck kToolChecks[] = {
    {kAddImage, "AddImage"},
    {kRectLink, "RectLink"},
    {kNote, "Note"},
    {kHighlight, "Highlight"},
    {kUnderline, "Underline"},
    {kStrikeOut, "StrikeOut"},
    {12796, "Replace"},
    {kSquiggly, "Squiggly"},
    {kPencil, "Ink"},
    {kEraser, "Eraser"},
    {kStamp, "Stamp"},
    {kLine, "Line"},
    {kRectangle, "Rectangle"},
    {kEllipse, "Ellipse"},
    {kPolyline, "Polyline"},
    {kPolygon, "Polygon"},
    {kDistance, "Distance"},
    {kPerimeter, "Perimeter"},
    {kArea, "Area"},
    {kTextBox, "Textbox"},
    {kTypewriter, "TypeWriter"},
    {kCallout, "Callout"},
    {kHandTool, "Hand"},
    {kStripHandTool, "Hand"},
    {kPlaceSignature, "PlaceSign"},
};

// Permission bits of the document's security handler.
constexpr uint32_t kModifyContents = 0x08;
constexpr uint32_t kAnnotate = 0x20;
constexpr uint32_t kAssemble = 0x400;

bool Has(uint32_t permissions, uint32_t bits) { return (permissions & bits) == bits; }

// A tool button or menu item whose tool the program does not have, or a group button none of
// whose tools it has.
bool NamesAMissingTool(int id, const CommandContext& context) {
    if (!context.toolAvailable)
        return false;
    const ToolCommand* commands[] = {FindDocumentWindowToolCommand(id), FindPageViewToolCommand(id)};
    bool named = false;
    for (const ToolCommand* command : commands) {
        if (!command)
            continue;
        if (context.toolAvailable(command->tool))
            return false;
        named = true;
    }
    if (const ToolGroup* group = FindToolGroup(id)) {
        for (const ToolGroupRow& row : group->rows) {
            if (context.toolAvailable(row.tool))
                return false;
        }
        named = true;
    }
    return named;
}

CommandUpdate Enabled(bool enabled) {
    CommandUpdate update;
    update.enabled = enabled;
    return update;
}

// The states that do not depend on the current tool.
std::optional<CommandUpdate> DocumentStateUpdate(int id, const CommandContext& context) {
    if (NamesAMissingTool(id, context)) {
        CommandUpdate update = Enabled(false);
        update.reason = LoadLangString(strings::kNoToolYet);
        return update;
    }
    switch (id) {
    case kTranslateDocument: {
        CommandUpdate update = Enabled(context.canTranslate);
        if (!context.canTranslate)
            update.reason = LoadLangString(strings::kNoCompareYet);
        return update;
    }
    case kCmdEditUndo: return Enabled(context.canUndo);
    case kCmdEditRedo: return Enabled(context.canRedo);
    case kCmdFileSave: return Enabled(context.modified);
    case kEditDelete: return Enabled(context.annotationsSelected);
    case kEditPaste: return Enabled(context.canPaste);
    case kNavigationPanel: {
        // Checked while the panel is open, however it was opened or closed.
        CommandUpdate update;
        update.checked = context.navPanelShown;
        return update;
    }
    // A copy can be saved at any time, changed or not: that is how a file is saved elsewhere.
    case kCmdFileSaveAs: return Enabled(true);
    case kCmdZoomIn: return Enabled(!context.zoom || *context.zoom < kLargestPresetZoom);
    case kCmdZoomOut: return Enabled(!context.zoom || *context.zoom > kSmallestPresetZoom);
    default: return std::nullopt;
    }
}

}  // namespace

CommandUpdate DocumentWindowCommandUpdate(int id, const CommandContext& context) {
    if (std::optional<CommandUpdate> update = DocumentStateUpdate(id, context))
        return *update;
    CommandUpdate update;
    if (!context.toolName || !*context.toolName)
        return update;
    const auto isTool = [&](const char* name) { return std::strcmp(context.toolName, name) == 0; };
    if (const ToolGroup* group = FindToolGroup(id)) {
        update.checked = CurrentToolRow(*group, context.toolName) != nullptr;
        return update;
    }
    for (const ToolCheck& check : kToolChecks) {
        if (check.id == id) {
            update.checked = isTool(check.tool);
            return update;
        }
    }
    const bool assemble = Has(context.permissions, kAssemble);
    switch (id) {
    // The paragraph tool edits what is there, or places a new text box at the next click.
    case kEditAll: update.checked = isTool("EditPara") && context.toolSubMode == 0; break;
    case kAddText: update.checked = isTool("EditPara") && context.toolSubMode != 0; break;
    case kSelectTextTool: update.checked = isTool("SelectText") && !context.translationMode; break;
    case kTranslateTextTool:
        update.checked = isTool("SelectText") && context.translationMode;
        update.enabled = context.canTranslate;
        break;
    case 12804:
    case 12806:
    case 12807:
    case 33047:
    case 33057: update.enabled = assemble; break;
    case 12805: update.enabled = Has(context.permissions, kModifyContents | kAnnotate); break;
    case 12809: update.enabled = assemble && context.pageCount > 1; break;
    // Redacting changes the page content: a document that forbids it asks for the permission
    // password when the tool is chosen.
    case kRedaction: update.checked = isTool("Redact"); break;
    default: break;
    }
    return update;
}
