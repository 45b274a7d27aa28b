// Case folding and search in names the engine compares as bytes: font families and styles,
// action names, addresses.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace pdsdk {

// The text with each byte lowered as std::tolower lowers it.
inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace pdsdk
