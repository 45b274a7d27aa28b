// Joins the UTF-16 units of typed characters: a character outside the Basic Multilingual
// Plane arrives as a high and a low surrogate, one after the other, and is typed as one.
#pragma once

#include <cstdint>
#include <optional>

class SurrogateJoiner {
public:
    // The whole character once complete; nothing while half of a pair is held. A lone low
    // surrogate, or a high one not followed by its low half, is dropped.
    std::optional<char32_t> Feed(uint32_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
            return std::nullopt;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (high_ == 0)
                return std::nullopt;
            const char32_t joined = 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00);
            high_ = 0;
            return joined;
        }
        high_ = 0;
        return static_cast<char32_t>(unit);
    }
    void Clear() { high_ = 0; }

private:
    uint32_t high_ = 0;
};
