// Where the bookmarks and links of a saved PDF lead, read back with mutool.
#pragma once

#include <filesystem>
#include <string>

namespace organizer_test {

// `mutool show FILE outline`: each bookmark with the page it leads to.
std::string Bookmarks(const std::filesystem::path& path);
// One line per link: the page it stands on and where it leads ("#page=N..." inside the file).
std::string Links(const std::filesystem::path& path);

}  // namespace organizer_test
