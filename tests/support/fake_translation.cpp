/*
 * Answers translation requests with capitalised text. The route handler parses the JSON body,
 * records its text and replies with what CapitalisedTranslation makes of it. It captures a share
 * of received_ instead of this, which keeps the mutex and the list alive as long as the route
 * needs them.
 */
#include "support/fake_translation.h"

#include <json/json.h>

#include <regex>

namespace pelcaro_test {

std::string CapitalisedTranslation(const std::string& text) {
    static const std::regex marker(R"(\[P_\d+\]|\[R_T_N\]|\[NL\])");
    std::string out;
    size_t at = 0;
    // Each round capitalises the gap before a marker and copies the marker: "ab[NL]c" gives "AB",
    // then "[NL]", and the loop further down adds the "C".
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it) {
        for (size_t i = at; i < static_cast<size_t>(it->position()); ++i)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        out += it->str();
        at = static_cast<size_t>(it->position() + it->length());
    }
    for (size_t i = at; i < text.size(); ++i)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return out;
}

FakeTranslation::FakeTranslation(LoopbackService& service) {
    service.Handle("POST", "/api/v1/translate", [received = received_](const RecordedRequest& request) {
        Json::Value body;
        Json::Reader().parse(request.body, body);
        const std::string text = body["text"].asString();
        {
            std::lock_guard lock(received->mutex);
            received->texts.push_back(text);
        }
        Json::Value reply(Json::objectValue);
        reply["translated"] = CapitalisedTranslation(text);
        return Reply{200, "application/json", Json::FastWriter().write(reply)};
    });
}

std::vector<std::string> FakeTranslation::Texts() const {
    std::lock_guard lock(received_->mutex);
    return received_->texts;
}

}  // namespace pelcaro_test
