// AiActionCardTable: the operations a Smart Command answer may name, each with the builder of
// its cards, in the service's spellings. "remvoePassword" and "removePassword" build no card.
#pragma once

#include <json/value.h>

#include <string_view>

#include "ai/commands/AiActionCard.h"
#include "ai/commands/CardBuilders.h"

namespace ai_commands {

struct AiActionCardRow {
    const char* name;
    CardBuilder builder;  // null: no card
};

// The rows in table order.
const AiActionCardRow* AiActionCardRows(int* count);
// The row of that exact (case-sensitive) name; -1 when none.
int FindCardRow(std::string_view operation);
// Builds the row's cards; false for a row without builder, an unknown row or no list.
bool BuildCards(AiActionCardList* list, int row, const Json::Value& payload);

}  // namespace ai_commands
