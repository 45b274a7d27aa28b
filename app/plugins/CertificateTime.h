// The UTC time stamps of publisher certificates: "YYYY-MM-DDTHH:MM:SS.mmmZ", read strictly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plugins {

// Milliseconds since 1970-01-01T00:00:00.000Z, or nothing when the text is not exactly of
// the form above with a real calendar date and time of day.
std::optional<int64_t> ParseCertificateTime(const std::string& text);

// The system clock as milliseconds since 1970-01-01T00:00:00.000Z.
int64_t CurrentCertificateTime();

}  // namespace plugins
