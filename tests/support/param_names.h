// Readable names for the cases of parameterised tests.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace pelcaro_test {

// A test name made from a description: letters and digits kept, every run of anything else
// one underscore.
inline std::string TestName(std::string_view description) {
    std::string name;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "unnamed" : name;
}

// The name generator for cases that carry a description in a member called name.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return TestName(info.param.name);
    }
};

}  // namespace pelcaro_test
