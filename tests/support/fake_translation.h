// The web service's text translation played on a loopback service: every "/translate"
// request is answered at once with the text in capitals, its markers ([P_n], [R_T_N], [NL])
// kept as they are, and the request is recorded. The answers go on after the fake is gone,
// for requests the program still sends while a test ends.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_service.h"

namespace pelcaro_test {

// The "translation" the fake answers: letters in capitals, markers unchanged.
std::string CapitalisedTranslation(const std::string& text);

class FakeTranslation {
public:
    explicit FakeTranslation(LoopbackService& service);

    // The "text" of every request so far, in order.
    std::vector<std::string> Texts() const;

private:
    struct Received {
        std::mutex mutex;
        std::vector<std::string> texts;
    };
    std::shared_ptr<Received> received_ = std::make_shared<Received>();
};

}  // namespace pelcaro_test
