// The card builders of the Smart Command's operations, one file per family: page marks,
// security, pages, navigation and text, files. Each takes the card list, its row of the card
// table and the step's payload (its "params" member holds the items) and answers whether the
// payload was usable.
#pragma once

#include <json/value.h>

#include "ai/commands/AiActionCard.h"

namespace ai_commands {

using CardBuilder = bool (*)(AiActionCardList& list, int row, const Json::Value& payload);

// Page marks.
bool BuildAddBackgroundCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildModifyBackgroundCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildRemoveBackgroundCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildAddWatermarkCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildModifyWatermarkCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildRemoveWatermarkCard(AiActionCardList& list, int row, const Json::Value& payload);
// Serves both addHeaderFooter and modifyHeaderFooter. The row number is what tells them apart, and
// the card's operation has to follow it, because ExecuteAiCommand picks AddHeaderFooter or
// ModifyHeaderFooter by that name.
bool BuildHeaderFooterCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildRemoveHeaderFooterCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildAddBatesNumberCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildRemoveBatesNumberCard(AiActionCardList& list, int row, const Json::Value& payload);

// Security.
bool BuildAddPasswordCard(AiActionCardList& list, int row, const Json::Value& payload);
// The command table sends modifyPassword to SetOpenPassword, the same method as addPassword.
bool BuildModifyPasswordCard(AiActionCardList& list, int row, const Json::Value& payload);
// Serves setPermission and modifyPermission. Both run SetPermissions, so the row changes the
// card's name but not the method reached.
bool BuildPermissionCard(AiActionCardList& list, int row, const Json::Value& payload);
// The command behind this card is RemoveSecurity, which has no variant for permissions alone in
// the command table.
bool BuildRemovePermissionCard(AiActionCardList& list, int row, const Json::Value& payload);
// The command row is NotAvailable, so IsCommandAvailable answers false for setCipherText whatever
// hooks are set.
bool BuildSetCipherTextCard(AiActionCardList& list, int row, const Json::Value& payload);

// Pages.
bool BuildAddBlankPageCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildDeletePageCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildExtractPageCard(AiActionCardList& list, int row, const Json::Value& payload);
// A movePage card can be built, but its command row is NotAvailable.
bool BuildMovePageCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildRotatePageCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildInsertPageCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildReplacePageCard(AiActionCardList& list, int row, const Json::Value& payload);
// As with removeImages below, the card has a builder while its command row is NotAvailable.
bool BuildExportImagesCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildRemoveImagesCard(AiActionCardList& list, int row, const Json::Value& payload);

// Navigation, search and text.
bool BuildOpenCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildSearchCard(AiActionCardList& list, int row, const Json::Value& payload);
// Runs through AdvancedSearch, which counts as available only while the advanced searcher hook is
// set; plain search has no such condition.
bool BuildAdvancedSearchCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildReplaceCard(AiActionCardList& list, int row, const Json::Value& payload);
// Has a builder of its own, yet edit and replace meet again in ReplaceText and depend on the same
// replacer hook.
bool BuildEditCard(AiActionCardList& list, int row, const Json::Value& payload);

// Files.
bool BuildConvertCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildSaveFileCard(AiActionCardList& list, int row, const Json::Value& payload);
// Leads to SaveCopy, whereas saveFile leads to Save.
bool BuildExportFileCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildSplitPdfCard(AiActionCardList& list, int row, const Json::Value& payload);
// Depends on the batch dialog hook, which it shares with convert.
bool BuildMergePdfCard(AiActionCardList& list, int row, const Json::Value& payload);
bool BuildTranslatePdfCard(AiActionCardList& list, int row, const Json::Value& payload);

}  // namespace ai_commands
