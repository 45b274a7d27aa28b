/*
 * Maps a card's operation name to the executor method that carries it out. ExecuteAiCommand finds
 * the row by the name stored in the card and calls its method on the given executor.
 * IsCommandAvailable answers beforehand whether that method has what it depends on, judging by the
 * method and the hooks set at that moment.
 */
#include "ai/commands/AiCommandTable.h"

#include <iterator>

namespace ai_commands {

namespace {

using E = AiCommandExecutor;

// An operation without an implementation points to NotAvailable instead of null, so a row that was
// found can be called without a further check.
constexpr AiCommandRow kRows[] = {
    {"open", &E::Open},
    {"search", &E::Search},
    {"advancedSearch", &E::AdvancedSearch},
    {"replace", &E::ReplaceText},
    {"edit", &E::ReplaceText},
    {"addBlankPage", &E::AddBlankPages},
    {"convert", &E::Convert},
    {"deletePage", &E::DeletePages},
    {"extractPage", &E::ExtractPages},
    {"movePage", &E::NotAvailable},
    {"rotatePage", &E::RotatePages},
    {"insertPage", &E::InsertPages},
    {"replacePage", &E::ReplacePages},
    {"addBackground", &E::AddBackground},
    {"modifyBackground", &E::ModifyBackground},
    {"removeBackground", &E::RemoveBackground},
    {"addWatermark", &E::AddWatermark},
    {"modifyWatermark", &E::ModifyWatermark},
    {"removeWatermark", &E::RemoveWatermark},
    {"addHeaderFooter", &E::AddHeaderFooter},
    {"modifyHeaderFooter", &E::ModifyHeaderFooter},
    {"removeHeaderFooter", &E::RemoveHeaderFooter},
    {"addBatesNumber", &E::AddBatesNumber},
    {"removeBatesNumber", &E::RemoveBatesNumber},
    {"addPassword", &E::SetOpenPassword},
    {"remvoePassword", &E::RemoveSecurity},
    {"modifyPassword", &E::SetOpenPassword},
    {"setPermission", &E::SetPermissions},
    {"modifyPermission", &E::SetPermissions},
    {"removePermission", &E::RemoveSecurity},
    {"setCipherText", &E::NotAvailable},
    {"saveFile", &E::Save},
    {"exportFile", &E::SaveCopy},
    {"splitPDF", &E::SplitDocument},
    {"mergePDF", &E::MergeFiles},
    {"exportImages", &E::NotAvailable},
    {"removeImages", &E::NotAvailable},
    {"translatePDF", &E::TranslateDocument},
};

}  // namespace

const AiCommandRow* AiCommandRows(int* count) {
    if (count)
        *count = static_cast<int>(std::size(kRows));
    return kRows;
}

const AiCommandRow* FindCommandRow(std::string_view operation) {
    // The loop variable must stay a reference: the address returned is that of the table's row,
    // and a copy would be gone after the return.
    for (const AiCommandRow& row : kRows) {
        if (operation == row.name)
            return &row;
    }
    return nullptr;
}

// The tests compare methods, not names, so "replace" and "edit" share one test. A new operation
// that depends on a hook needs its own branch here, or it falls through to true. With null hooks
// "convert" gives false and "rotatePage" gives true.
bool IsCommandAvailable(std::string_view operation, const AiCommandHooks* hooks) {
    const AiCommandRow* row = FindCommandRow(operation);
    if (!row || row->execute == &E::NotAvailable)
        return false;
    if (row->execute == &E::Convert || row->execute == &E::MergeFiles)
        return hooks && hooks->BatchDialog();
    if (row->execute == &E::TranslateDocument)
        return hooks && hooks->Translator();
    if (row->execute == &E::SplitDocument)
        return hooks && hooks->Splitter();
    if (row->execute == &E::ReplaceText)
        return hooks && hooks->Replacer();
    if (row->execute == &E::AdvancedSearch)
        return hooks && hooks->AdvancedSearch();
    return true;
}

int ExecuteAiCommand(AiCommandExecutor* executor, const AiActionCard& card) {
    if (!executor)
        return 0;
    const AiCommandRow* row = FindCommandRow(card.operation);
    // IsCommandAvailable is not consulted here, so a card with an unset hook still reaches its
    // method, which has to answer for that itself.
    return row ? (executor->*(row->execute))(card) : 0;
}

}  // namespace ai_commands
