/*
 * Supplies author and date for extracted documents, from the effective user's account entry and
 * the local clock.
 */
#include "implementation/organizer/extract_info.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "core/pdf_date.h"

namespace {

std::string UserName() {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    // The call also returns 0 when no entry matches; found then stays null.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return {};
}

}  // namespace

ExtractInfo CurrentExtractInfo() { return {UserName(), pdsdk::LocalPdfDate()}; }
