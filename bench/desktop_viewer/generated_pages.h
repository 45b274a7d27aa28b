// PDF files of as many pages as asked, written for the benches: a flat page tree (every page a
// kid of the root, as `qpdf --pages` writes it), each page a few lines of Helvetica text.
#pragma once

#include <string>

namespace bench {

// The word every page holds once, in the middle of its text, and nowhere else.
inline constexpr char kGeneratedPagesWord[] = "quarterdeck";

// Writes the file; false when it could not be written.
bool WriteGeneratedPages(const std::string& path, int pages);

}  // namespace bench
