// The form-filling diagnostic log: when the environment variable PELCARO_FORMFILL_LOG names
// a file, each line is appended to it; otherwise nothing is written.
#pragma once

#include <cstdarg>

// printf conventions; the line is cut rather than overflow.
void FormLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
