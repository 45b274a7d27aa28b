/*
 * Runs command-line PDF tools on a saved file and turns what they print into values a test can
 * compare. Link targets take two steps: a script run by mutool prints one line per link, and those
 * lines are then parsed into page pairs. Named destinations are parsed from pdfinfo's listing,
 * while bookmarks come back as plain text.
 */
#include "engine/organizer/page_references.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/save/saved_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace organizer_test {
namespace {

// LinkTargets parses this output, so the two must change together. The script counts pages from 0
// and prints them from 1.
constexpr char kLinksScript[] =
    "var doc = new PDFDocument(scriptArgs[0]);\n"
    "for (var p = 0; p < doc.countPages(); ++p) {\n"
    "  var links = doc.loadPage(p).getLinks();\n"
    "  for (var i = 0; i < links.length; ++i)\n"
    "    print('page ' + (p + 1) + ': ' + links[i].uri);\n"
    "}\n";

}  // namespace

std::string Bookmarks(const std::filesystem::path& path) {
    std::string outline;
    pelcaro_test::RunTool({"mutool", "show", path.string(), "outline"}, &outline);
    return outline;
}

std::string Links(const std::filesystem::path& path) {
    const std::filesystem::path script = pelcaro_test::TempDir() / "links.js";
    pelcaro_test::WriteFile(script, kLinksScript);
    std::string links;
    pelcaro_test::RunTool({"mutool", "run", script.string(), path.string()}, &links);
    return links;
}

// A line "page 1: #page=3&view=Fit" becomes {1, 3}.
std::vector<LinkPages> LinkTargets(const std::filesystem::path& path) {
    std::vector<LinkPages> links;
    std::istringstream lines(Links(path));
    std::string line;
    while (std::getline(lines, line)) {
        LinkPages link;
        if (std::sscanf(line.c_str(), "page %d:", &link.page) != 1)
            continue;
        // Without this marker the target stays 0. Otherwise the number starts 6 characters on,
        // past the marker itself.
        const size_t target = line.find("#page=");
        if (target != std::string::npos)
            link.target = std::atoi(line.c_str() + target + 6);
        links.push_back(link);
    }
    return links;
}

std::vector<NamedPage> NamedDestinations(const std::filesystem::path& path) {
    std::vector<NamedPage> names;
    std::istringstream lines(pelcaro_test::CheckedToolOutput({"pdfinfo", "-dests", path.string()}));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        NamedPage named;
        // Lines without quotes, such as a heading, give the same position twice and are skipped.
        // In '3 "two_2"' the quotes are at 2 and 8, so 5 characters from 3 are the name.
        if (open != close && std::sscanf(line.c_str(), "%d", &named.page) == 1) {
            named.name = line.substr(open + 1, close - open - 1);
            names.push_back(named);
        }
    }
    return names;
}

}  // namespace organizer_test
