/*
 * Maps an operation name from an answer to the function that builds its cards. FindCardRow turns
 * the name into a row number, and BuildCards checks that number and calls the row's builder with
 * it. Builders can turn the number back into the name through CardRowName, which is how one
 * builder can serve two operations. The table is constant, so lookups share no changing state.
 */
#include "ai/commands/AiActionCardTable.h"

#include <iterator>

namespace ai_commands {

namespace {

constexpr AiActionCardRow kRows[] = {
    {"open", BuildOpenCard},
    {"search", BuildSearchCard},
    {"advancedSearch", BuildAdvancedSearchCard},
    {"replace", BuildReplaceCard},
    {"edit", BuildEditCard},
    {"addBlankPage", BuildAddBlankPageCard},
    {"convert", BuildConvertCard},
    {"deletePage", BuildDeletePageCard},
    {"extractPage", BuildExtractPageCard},
    {"movePage", BuildMovePageCard},
    {"rotatePage", BuildRotatePageCard},
    {"insertPage", BuildInsertPageCard},
    {"replacePage", BuildReplacePageCard},
    {"addBackground", BuildAddBackgroundCard},
    {"modifyBackground", BuildModifyBackgroundCard},
    {"removeBackground", BuildRemoveBackgroundCard},
    {"addWatermark", BuildAddWatermarkCard},
    {"modifyWatermark", BuildModifyWatermarkCard},
    {"removeWatermark", BuildRemoveWatermarkCard},
    {"addHeaderFooter", BuildHeaderFooterCard},
    {"modifyHeaderFooter", BuildHeaderFooterCard},
    {"removeHeaderFooter", BuildRemoveHeaderFooterCard},
    {"addBatesNumber", BuildAddBatesNumberCard},
    {"removeBatesNumber", BuildRemoveBatesNumberCard},
    {"addPassword", BuildAddPasswordCard},
    {"remvoePassword", nullptr},
    {"modifyPassword", BuildModifyPasswordCard},
    {"setPermission", BuildPermissionCard},
    {"modifyPermission", BuildPermissionCard},
    {"removePermission", BuildRemovePermissionCard},
    {"removePassword", nullptr},
    {"setCipherText", BuildSetCipherTextCard},
    {"saveFile", BuildSaveFileCard},
    {"exportFile", BuildExportFileCard},
    {"splitPDF", BuildSplitPdfCard},
    {"mergePDF", BuildMergePdfCard},
    {"exportImages", BuildExportImagesCard},
    {"removeImages", BuildRemoveImagesCard},
    {"translatePDF", BuildTranslatePdfCard},
};

// Signed, so that a row of -1 compares correctly in the range checks.
constexpr int kRowCount = static_cast<int>(std::size(kRows));

}  // namespace

const AiActionCardRow* AiActionCardRows(int* count) {
    if (count)
        *count = kRowCount;
    return kRows;
}

// An unknown row gives an empty string, not null, because StartCard assigns the result to a
// std::string.
const char* CardRowName(int row) { return row >= 0 && row < kRowCount ? kRows[row].name : ""; }

int FindCardRow(std::string_view operation) {
    for (int row = 0; row < kRowCount; ++row) {
        if (operation == kRows[row].name)
            return row;
    }
    // BuildCards refuses -1, so a caller may pass this result on unchecked.
    return -1;
}

// The range tests must stand before the builder test, which already indexes the table.
bool BuildCards(AiActionCardList* list, int row, const Json::Value& payload) {
    if (!list || row < 0 || row >= kRowCount || !kRows[row].builder)
        return false;
    return kRows[row].builder(*list, row, payload);
}

}  // namespace ai_commands
