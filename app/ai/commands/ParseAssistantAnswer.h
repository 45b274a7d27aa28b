// ParseAssistantAnswer: the body of the service's "/ai/commands" reply, {"intent": {"steps":
// [{"operation", "params"}, ...]}}, turned into action cards, step by step in order. A step
// the service could not place ("unknown") leaves its message in the list.
#pragma once

#include <string>

#include "ai/commands/AiActionCard.h"

namespace ai_commands {

// The result of the last builder called; 0 when none was or the answer is unusable.
int ParseAssistantAnswer(AiActionCardList& list, const std::string& answer);

}  // namespace ai_commands
