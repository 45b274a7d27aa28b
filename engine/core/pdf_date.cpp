/*
 * Formats the current local time as a PDF date; std::tm counts years from 1900 and months from 0,
 * hence the offsets.
 */
#include "core/pdf_date.h"

#include <cstdio>
#include <ctime>

namespace pdsdk {

std::string LocalPdfDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace pdsdk
