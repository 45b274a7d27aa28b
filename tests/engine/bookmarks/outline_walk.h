// Reading an outline back: through the engine's bookmark tree, through mutool, and
// checking that its links and counts agree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Bookmark.h"
#include "engine/save/saved_pdf.h"
#include "implementation/document.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/engine_handles.h"

namespace outline_test {

using BookmarkPtr = pelcaro_test::Released<IPDF_Bookmark>;
using TreePtr = pelcaro_test::Released<IPDF_BookmarkTree>;

// Every item as its depth in tabs followed by its title, in reading order.
inline void WalkTree(IPDF_BookmarkTree* tree, IPDF_Bookmark* parent, int depth, std::vector<std::string>& out) {
    for (BookmarkPtr item(tree->GetFirstChild(parent)); item; item.reset(tree->GetNextSibling(item.get()))) {
        out.push_back(std::string(depth, '\t') + item->GetTitleUtf8());
        WalkTree(tree, item.get(), depth + 1, out);
    }
}

inline std::vector<std::string> EngineOutline(IPDF_Document* document) {
    TreePtr tree(document->CreateBookmarkTree());
    std::vector<std::string> items;
    WalkTree(tree.get(), nullptr, 0, items);
    return items;
}

// The same listing from `mutool show FILE outline`.
inline std::vector<std::string> MutoolOutline(const std::filesystem::path& path) {
    std::string output;
    pelcaro_test::RunTool({"mutool", "show", path.string(), "outline"}, &output);
    std::vector<std::string> items;
    size_t at = 0;
    while (at < output.size()) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? output.size() : end + 1;
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (open == std::string::npos || close <= open)
            continue;
        const size_t tabs = open - 1;  // a marker, then one tab per level
        items.push_back(std::string(tabs - 1, '\t') + line.substr(open + 1, close - open - 1));
    }
    return items;
}

// The first broken rule of the outline's links and counts, or empty when it is sound.
std::string OutlineFault(IPDF_Document* document);

}  // namespace outline_test
