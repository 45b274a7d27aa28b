// Dates as PDF writes them.
#pragma once

#include <string>

namespace pdsdk {

// The local time now as "D:YYYYMMDDHHmmSS", without a time zone.
std::string LocalPdfDate();

}  // namespace pdsdk
