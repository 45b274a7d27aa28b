// The PDF files of a folder such as the shared corpus, for benches that go through all of them.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Every .pdf file below the folder, sorted by path; none when the folder is missing.
std::vector<std::string> PdfFilesBelow(const std::string& folder);

}  // namespace bench
