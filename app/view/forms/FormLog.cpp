/*
 * Formats the line into a fixed stack buffer, then opens, appends to and closes the file within
 * the same call, so no handle stays open between lines.
 */
#include "view/forms/FormLog.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr char kLogVariable[] = "PELCARO_FORMFILL_LOG";
constexpr size_t kLineLimit = 512;

// Not called for a null pointer, so a failed fopen needs no check.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void FormLog(const char* format, ...) {
    const char* path = std::getenv(kLogVariable);
    if (!path || !*path)
        return;
    char line[kLineLimit];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "a"));
    if (file)
        std::fprintf(file.get(), "%s\n", line);
}
