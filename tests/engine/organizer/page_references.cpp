#include "engine/organizer/page_references.h"

#include "engine/save/saved_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace organizer_test {
namespace {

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

}  // namespace organizer_test
