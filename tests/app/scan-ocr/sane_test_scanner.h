// SANE's test backend as the only scanner a test program sees.
#pragma once

#include <filesystem>
#include <string>

namespace pelcaro_test {

// Writes a configuration folder that names the test backend alone, with testConf as the
// backend's own settings, and points SANE at it.
// The backend stays loaded until the process ends: its reader thread can be cancelled before it
// frees its buffer, and only a loaded library can be named in a leak report and suppressed there.
void UseSaneTestScanner(const std::filesystem::path& configFolder, const std::string& testConf);
// Adds the tests' own sheet-fed scanner with a duplex feeder ("duplexfeed:sheetfeeder", after
// the test backend's devices) to a folder written by UseSaneTestScanner. Its feeder holds three
// sheets each time it is opened.
void AddDuplexFeederScanner(const std::filesystem::path& configFolder);
inline constexpr char kDuplexFeederName[] = "duplexfeed:sheetfeeder";

}  // namespace pelcaro_test
