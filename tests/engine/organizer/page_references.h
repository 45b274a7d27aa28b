// Where the bookmarks, links and named destinations of a saved PDF lead, read back with
// mutool and poppler.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace organizer_test {

// `mutool show FILE outline`: each bookmark with the page it leads to.
std::string Bookmarks(const std::filesystem::path& path);
// One line per link: the page it stands on and where it leads ("#page=N..." inside the file).
std::string Links(const std::filesystem::path& path);

// Each link as mutool reads it: the number of the page it stands on and of the page it leads
// to, 0 when it leads to no page of the file.
struct LinkPages {
    int page = 0;
    int target = 0;
    bool operator==(const LinkPages&) const = default;
};
std::vector<LinkPages> LinkTargets(const std::filesystem::path& path);

// The named destinations as `pdfinfo -dests` lists them: the page number and the name.
struct NamedPage {
    int page = 0;
    std::string name;
    bool operator==(const NamedPage&) const = default;
};
std::vector<NamedPage> NamedDestinations(const std::filesystem::path& path);

}  // namespace organizer_test
