/*
 * Reads the service's JSON answer and hands each step with a known operation to the card builder
 * of its table row. The function returns 0 before touching the list if the text doesn't parse or
 * lacks the intent object or steps array.
 */
#include "ai/commands/ParseAssistantAnswer.h"

#include <json/reader.h>

#include <memory>

#include "ai/commands/AiActionCardTable.h"
#include "ai/commands/AiCommandTexts.h"

namespace ai_commands {

int ParseAssistantAnswer(AiActionCardList& list, const std::string& answer) {
    if (answer.empty())
        return 0;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, &errors))
        return 0;
    if (!root.isObject() || !root["intent"].isObject() || !root["intent"]["steps"].isArray())
        return 0;
    // Each known step overwrites this, so a failed builder followed by a successful one gives 1;
    // skipped and unknown steps leave it alone.
    int result = 0;
    for (const Json::Value& step : root["intent"]["steps"]) {
        if (!step.isObject() || !step["operation"].isString())
            continue;
        const std::string operation = step["operation"].asString();
        if (operation.empty())
            continue;
        if (operation == "unknown") {
            list.messageText = ai_texts::AiText(ai_texts::kNoActionFound);
            continue;
        }
        const Json::Value& params = step["params"];
        // Missing or non-object params become an empty object, so a builder receives an object
        // here whatever the service sent.
        const Json::Value payload = params.isObject() ? params : Json::Value(Json::objectValue);
        const int row = FindCardRow(operation);
        if (row >= 0)
            result = BuildCards(&list, row, payload) ? 1 : 0;
    }
    return result;
}

}  // namespace ai_commands
