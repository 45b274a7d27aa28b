// SANE's test backend, and a sheet-fed scanner of the tests' own, as the scanners a test
// program sees.
#pragma once

#include <string>

namespace pelcaro_test {

// Writes the configuration folder that names the test backend, with testConf as the backend's
// own settings, and the tests' sheet-fed scanner, which shows no device until a test adds it,
// and points SANE at it. SANE finds its configuration folder once per process: every test
// writes the same folder, and the scanner library reads it again once no session holds it.
// The backend stays loaded until the process ends: its reader thread can be cancelled before it
// frees its buffer, and only a loaded library can be named in a leak report and suppressed there.
void UseSaneTestScanner(const std::string& testConf);
// Shows the tests' own sheet-fed scanner with a duplex feeder ("duplexfeed:sheetfeeder", after
// the test backend's devices) until the next UseSaneTestScanner. Its feeder holds three sheets
// each time it is opened.
void AddDuplexFeederScanner();
inline constexpr char kDuplexFeederName[] = "duplexfeed:sheetfeeder";

}  // namespace pelcaro_test
