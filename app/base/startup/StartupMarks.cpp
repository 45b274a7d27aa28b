#include "base/startup/StartupMarks.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace startup_marks {

void Mark(const char* variable) {
    static std::set<std::string> written;
    if (!written.insert(variable).second)
        return;
    const char* path = std::getenv(variable);
    if (!path || !*path)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(file);
    }
}

}  // namespace startup_marks
