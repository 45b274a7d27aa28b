// SANE's test backend, and a sheet-fed scanner of the tests' own, as the scanners a test
// program sees.
#pragma once

#include <filesystem>
#include <string>

namespace pelcaro_test {

// Writes a configuration folder that names the test backend, with testConf as the backend's
// own settings, and the tests' sheet-fed scanner, which shows no device until a test adds it,
// and points SANE at it.
// The backend stays loaded until the process ends: its reader thread can be cancelled before it
// frees its buffer, and only a loaded library can be named in a leak report and suppressed there.
void UseSaneTestScanner(const std::filesystem::path& configFolder, const std::string& testConf);
// Shows the tests' own sheet-fed scanner with a duplex feeder ("duplexfeed:sheetfeeder", after
// the test backend's devices) until the next UseSaneTestScanner. Its feeder holds three sheets
// each time it is opened.
void AddDuplexFeederScanner();
inline constexpr char kDuplexFeederName[] = "duplexfeed:sheetfeeder";

}  // namespace pelcaro_test
