/*
 * Pairs the effective user's account name, empty when the lookup fails, with the local time
 * written as a PDF date string.
 */
#include "sdk/organizer/extract_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

std::string UserName() {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return {};
}

std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // The struct counts years from 1900 and months from 0, so both are shifted to give calendar
    // values.
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace

ExtractInfo CurrentExtractInfo() { return {UserName(), LocalDate()}; }
