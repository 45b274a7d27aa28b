// The one form the program shows a file's size in: bytes under a kilobyte, whole kilobytes
// (rounded) under a megabyte, megabytes with one decimal, whole megabytes from 100 MB.
#pragma once

#include <QString>

#include <cstdint>

// A size below zero shows as "0 B".
QString FileSizeText(int64_t bytes);
