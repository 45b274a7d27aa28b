/*
 * Looks up the running user's entry in the user database and takes a display name from it, or an
 * empty string when the lookup fails.
 */
#include "annotations/tools/AccountName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr long kFallbackBufferSize = 16384;

}  // namespace

QString AccountDisplayName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // The strings of the entry point into this buffer, so it must outlive their conversion below.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : kFallbackBufferSize));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    const QString fullName =
        QString::fromLocal8Bit(found->pw_gecos ? found->pw_gecos : "").section(u',', 0, 0).trimmed();
    return fullName.isEmpty() ? QString::fromLocal8Bit(found->pw_name ? found->pw_name : "") : fullName;
}
