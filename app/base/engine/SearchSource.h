// SearchSource: the file a worker opens in place of the document a window shows, with the
// password that opens it.
#pragma once

#include <filesystem>
#include <string>

#include "base/engine/EngineHandle.h"

struct SearchSource {
    std::filesystem::path file;
    std::string password;  // empty for a file without one
};

// The file opened on the calling thread, with the password when it asks for one; null when
// it cannot be opened.
EngineDocument OpenSource(const SearchSource& source);
