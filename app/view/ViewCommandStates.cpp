#include "view/ViewCommandStates.h"

#include <cstring>

namespace {

struct ToolCommand {
    int id;
    const char* tool;
};

constexpr ToolCommand kToolCommands[] = {
    {12782, "EditPara"},  {12784, "AddImage"},  {12787, "RectLink"}, {12792, "Note"},     {12793, "Highlight"},
    {12794, "Underline"}, {12795, "StrikeOut"}, {12796, "Replace"},  {12800, "Ink"},      {12801, "Eraser"},
    {32979, "Line"},      {32981, "Rectangle"}, {32982, "Ellipse"},  {32983, "Polyline"}, {32984, "Polygon"},
    {33071, "Hand"},      {12816, "PlaceSign"},
};

// Permission bits of the document's security handler.
constexpr uint32_t kModifyContents = 0x08;
constexpr uint32_t kAnnotate = 0x20;
constexpr uint32_t kFillForms = 0x100;
constexpr uint32_t kAssemble = 0x400;

bool Has(uint32_t permissions, uint32_t bits) { return (permissions & bits) == bits; }

}  // namespace

CommandUpdate DocumentWindowCommandUpdate(int id, const CommandContext& context) {
    CommandUpdate update;
    if (!context.toolName || !*context.toolName)
        return update;
    const auto isTool = [&](const char* name) { return std::strcmp(context.toolName, name) == 0; };
    for (const ToolCommand& command : kToolCommands) {
        if (command.id == id) {
            update.checked = isTool(command.tool);
            return update;
        }
    }
    const bool assemble = Has(context.permissions, kAssemble);
    const bool fillAndAnnotate = Has(context.permissions, kFillForms | kAnnotate);
    switch (id) {
    case 33072: update.checked = isTool("SelectText") && !context.translationMode; break;
    case 34238: update.checked = isTool("SelectText") && context.translationMode; break;
    case 12804:
    case 12806:
    case 12807:
    case 33047:
    case 33057: update.enabled = assemble; break;
    case 12805:
    case 12810: update.enabled = Has(context.permissions, kModifyContents | kAnnotate); break;
    case 12809: update.enabled = assemble && context.pageCount > 1; break;
    case 12820:
        update.enabled = fillAndAnnotate;
        update.checked = isTool("Redact");
        break;
    case 12821:
        update.enabled = fillAndAnnotate;
        update.checked = isTool("Signature");
        break;
    default: break;
    }
    return update;
}
