#include "base/startup/StartupMarks.h"

#include <QTimer>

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

void MarkOnceFrameIsDrawn(const char* variable) {
    // A frame is painted and handed to the display within one event; a timer of no delay
    // runs once that event is over.
    QTimer::singleShot(0, [variable] { Mark(variable); });
}

}  // namespace startup_marks
