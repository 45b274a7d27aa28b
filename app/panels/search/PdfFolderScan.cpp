/*
 * Walks a folder tree depth first and collects the PDF files in it. Both folders and files are
 * remembered by their canonical paths, which resolve links, while the list holds the paths as they
 * were met. The stop flag is read before every entry and every subfolder; what was found until
 * then is still returned.
 */
#include "panels/search/PdfFolderScan.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Seen {
    std::set<fs::path> folders;
    std::set<fs::path> files;
};

void Walk(const fs::path& folder, const std::atomic<bool>& stop, Seen& seen, std::vector<fs::path>& files) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    // The insert fails for a folder already entered, which ends the recursion when a link leads
    // back to a parent.
    if (error || !seen.folders.insert(real).second)
        return;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // Directory iteration has no set order; sorting makes the result repeatable, and also decides
    // which of several links to one file is listed.
    std::sort(entries.begin(), entries.end());
    std::vector<fs::path> folders;
    for (const fs::path& entry : entries) {
        if (stop.load())
            return;
        std::error_code statusError;
        const fs::file_status status = fs::status(entry, statusError);  // follows links
        if (statusError)
            continue;
        if (fs::is_directory(status)) {
            folders.push_back(entry);
            continue;
        }
        if (!fs::is_regular_file(status) || !HasPdfExtension(entry))
            continue;
        const fs::path realFile = fs::canonical(entry, statusError);
        if (!statusError && seen.files.insert(realFile).second)
            files.push_back(entry);
    }
    for (const fs::path& sub : folders) {
        if (stop.load())
            return;
        Walk(sub, stop, seen, files);
    }
}

}  // namespace

bool HasPdfExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".pdf";
}

std::vector<fs::path> PdfFilesUnder(const fs::path& folder, const std::atomic<bool>& stop) {
    std::vector<fs::path> files;
    Seen seen;
    if (!folder.empty())
        Walk(folder, stop, seen, files);
    return files;
}
