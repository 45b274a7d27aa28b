// AiCommandTable: the operation of each card name, in the service's spellings, and
// ExecuteAiCommand, which runs a card through its row.
#pragma once

#include <string_view>

#include "ai/commands/AiActionCard.h"
#include "ai/commands/AiCommandExecutor.h"

namespace ai_commands {

using AiCommandFunction = int (AiCommandExecutor::*)(const AiActionCard& card);

struct AiCommandRow {
    const char* name;
    AiCommandFunction execute;
};

const AiCommandRow* AiCommandRows(int* count);
// The row of that exact name; null when none.
const AiCommandRow* FindCommandRow(std::string_view operation);
// Whether running a card of that operation can do anything in this program now.
bool IsCommandAvailable(std::string_view operation, const AiCommandHooks* hooks);

// Non-zero when done; 0 without executor, for an unknown operation, or when the operation
// refused (the executor's message says why).
int ExecuteAiCommand(AiCommandExecutor* executor, const AiActionCard& card);

}  // namespace ai_commands
