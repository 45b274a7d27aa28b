/*
 * Walks a folder tree for names ending in exactly .pdf and sorts them, as the walk itself has no
 * fixed order.
 */
#include "support/corpus_files.h"

#include <algorithm>
#include <filesystem>

namespace bench {

std::vector<std::string> PdfFilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace bench
