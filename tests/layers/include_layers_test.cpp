// Which way the source tree's includes run. Every folder of the program (app/) and of the
// engine (engine/) stands in a layer of the table below; a file includes only its own layer
// and those below it, and folders of one layer use each other only without a circle. The
// program reaches the engine only through engine/include; the engine includes nothing of the
// program or of platform/, and platform/ includes neither of them. app/README.md and
// engine/README.md say the same in words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

struct FolderLayer {
    std::string_view tree;
    std::string_view folder;
    int layer;
};

// Bottom first; app/README.md and engine/README.md say what each folder holds.
constexpr FolderLayer kLayers[] = {
    {"app", "base", 1},
    {"app", "ui", 2},
    {"app", "document", 3},
    {"app", "commands", 3},
    {"app", "dialogs", 3},
    {"app", "caption", 3},
    {"app", "cloud", 3},
    {"app", "plugins", 3},
    {"app", "security", 3},
    {"app", "view", 4},
    {"app", "annotations", 5},
    {"app", "ai", 5},
    {"app", "toolbars", 6},
    {"app", "panels", 6},
    {"app", "home", 6},
    {"app", "print-mail", 6},
    {"app", "pages", 6},
    {"app", "editing", 6},
    {"app", "page-design", 6},
    {"app", "scan-ocr", 6},
    {"app", "batch", 6},
    {"app", "translate-compare", 6},
    {"app", "frame", 7},

    {"engine", "include", 0},
    {"engine", "core", 1},
    {"engine", "pdf-extensions", 2},
    {"engine", "annotations", 2},
    {"engine", "paragraphs", 2},
    {"engine", "page-design", 2},
    {"engine", "document-tools", 2},
    {"engine", "invoice", 2},
    {"engine", "implementation", 3},

    // The feature libraries' loader, under the features that open their libraries with it.
    {"platform", "modules", 1},
    {"platform", "media", 2},
    {"platform", "ocr", 2},
    {"platform", "scanner", 2},
    {"platform", "playback", 2},
    {"platform", "sandbox", 2},
    // The secret store hands secrets out as the crypto layer's wiped texts.
    {"platform", "crypto", 0},
    {"platform", "secrets", 1},
};

// What a tree may include of another tree: one folder of it, or (empty) all of it. A tree
// includes nothing of a tree that has no row here.
struct TreeReach {
    std::string_view from;
    std::string_view to;
    std::string_view folder;
};

constexpr TreeReach kTreeReach[] = {
    {"app", "engine", "include"},
    {"app", "platform", ""},
};

// Where a quoted include of each tree is looked for after the including file's own folder,
// as the build's include paths give them.
const std::map<std::string, std::vector<std::string>> kSearchFolders = {
    {"app", {"app", "engine/include", "."}},
    {"engine", {"engine/include", "engine", "."}},
    {"platform", {"."}},
};

struct Place {
    std::string tree;
    std::string folder;  // empty for a file at the tree's top
};

Place PlaceOf(const fs::path& relative) {
    auto part = relative.begin();
    Place place{part->string(), {}};
    if (++part != relative.end() && std::next(part) != relative.end())
        place.folder = part->string();
    return place;
}

std::optional<int> LayerOf(const Place& place) {
    for (const FolderLayer& row : kLayers) {
        if (row.tree == place.tree && row.folder == place.folder)
            return row.layer;
    }
    return std::nullopt;
}

bool TreeMayReach(const Place& from, const Place& to) {
    return std::any_of(std::begin(kTreeReach), std::end(kTreeReach), [&](const TreeReach& reach) {
        return reach.from == from.tree && reach.to == to.tree && (reach.folder.empty() || reach.folder == to.folder);
    });
}

struct Include {
    fs::path from;  // both relative to the root
    fs::path to;
};

std::vector<std::string> QuotedIncludes(const fs::path& file) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_search(line, match, kInclude))
            names.push_back(match[1]);
    }
    return names;
}

// The includes of every source file of the trees, each resolved to the file it names;
// includes of files outside the root (or made by the build) are left out.
std::vector<Include> ReadIncludes(const fs::path& root) {
    std::vector<Include> includes;
    for (const auto& [tree, searched] : kSearchFolders) {
        if (!fs::is_directory(root / tree))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / tree)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".c"))
                continue;
            for (const std::string& name : QuotedIncludes(entry.path())) {
                std::vector<fs::path> candidates{entry.path().parent_path() / name};
                for (const std::string& folder : searched)
                    candidates.push_back(root / folder / name);
                const auto found = std::find_if(candidates.begin(), candidates.end(),
                                                [](const fs::path& p) { return fs::is_regular_file(p); });
                if (found != candidates.end())
                    includes.push_back(
                        {entry.path().lexically_relative(root), found->lexically_normal().lexically_relative(root)});
            }
        }
    }
    return includes;
}

std::string Name(const Place& place) { return place.tree + "/" + place.folder; }

// The circles among folders of one layer, each written from its smallest folder.
std::set<std::string> SameLayerCircles(const std::map<std::string, std::set<std::string>>& uses) {
    std::set<std::string> circles;
    std::vector<std::string> path;
    const std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        const auto seen = std::find(path.begin(), path.end(), folder);
        if (seen != path.end()) {
            std::vector<std::string> circle(seen, path.end());
            std::rotate(circle.begin(), std::min_element(circle.begin(), circle.end()), circle.end());
            std::string text;
            for (const std::string& step : circle)
                text += step + " -> ";
            circles.insert(text + circle.front());
            return;
        }
        const auto next = uses.find(folder);
        if (next == uses.end())
            return;
        path.push_back(folder);
        for (const std::string& used : next->second)
            walk(used);
        path.pop_back();
    };
    for (const auto& [folder, used] : uses)
        walk(folder);
    return circles;
}

// Every break of the rules in the tree under root, one line each, sorted.
std::vector<std::string> IncludeProblems(const fs::path& root) {
    std::set<std::string> problems;
    std::map<std::string, std::set<std::string>> sameLayerUses;
    for (const Include& include : ReadIncludes(root)) {
        const Place from = PlaceOf(include.from);
        const Place to = PlaceOf(include.to);
        const std::string line = include.from.generic_string() + " includes " + include.to.generic_string();
        if (from.tree != to.tree) {
            if (!TreeMayReach(from, to))
                problems.insert(line + ": " + from.tree + "/ may not reach " + Name(to));
            continue;
        }
        if (from.folder.empty() || to.folder.empty() || from.folder == to.folder)
            continue;
        const std::optional<int> fromLayer = LayerOf(from);
        const std::optional<int> toLayer = LayerOf(to);
        if (!fromLayer || !toLayer) {
            problems.insert((fromLayer ? Name(to) : Name(from)) + " stands in no layer of the table");
            continue;
        }
        if (*toLayer > *fromLayer)
            problems.insert(line + ": layer " + std::to_string(*toLayer) + " is above layer " +
                            std::to_string(*fromLayer));
        else if (*toLayer == *fromLayer)
            sameLayerUses[Name(from)].insert(Name(to));
    }
    for (const std::string& circle : SameLayerCircles(sameLayerUses))
        problems.insert("folders of one layer in a circle: " + circle);
    return {problems.begin(), problems.end()};
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

TEST(IncludeLayers, NoIncludeOfTheSourceTreeBreaksTheRules) {
    const std::vector<std::string> problems = IncludeProblems(pelcaro_test::SourceDir());
    EXPECT_TRUE(problems.empty()) << "Where the include rules are broken:" << Joined(problems);
}

// The rules themselves, on a small tree with one break of each kind beside includes that
// keep them.
TEST(IncludeLayers, EachKindOfBreakIsFound) {
    const fs::path root = pelcaro_test::NewTempFolder("layers");
    const std::map<std::string, std::string> files = {
        {"app/view/Page.cpp",
         "#include \"view/Page.h\"\n#include \"base/Settings.h\"\n#include \"IPDF_Page.h\"\n"
         "  #  include \"toolbars/Strip.h\"\n#include \"engine/core/guard.h\"\n#include \"generated.moc\"\n"},
        {"app/view/Page.h", "#include <QWidget>\n"},
        {"app/base/Settings.h", "#include \"platform/File.h\"\n"},
        {"app/toolbars/Strip.h", "#include \"panels/Panel.h\"\n#include \"view/Page.h\"\n"},
        {"app/panels/Panel.h", "#include \"toolbars/Strip.h\"\n"},
        {"app/drafts/Editor.cpp", "#include \"view/Page.h\"\n"},
        {"engine/include/IPDF_Page.h", ""},
        {"engine/core/guard.h", "#include \"implementation/document.h\"\n#include \"IPDF_Page.h\"\n"},
        {"engine/implementation/document.h", "#include \"core/guard.h\"\n#include \"app/base/Settings.h\"\n"},
        {"platform/File.h", "#include \"app/base/Settings.h\"\n"},
    };
    for (const auto& [path, text] : files) {
        fs::create_directories((root / path).parent_path());
        pelcaro_test::WriteFile(root / path, text);
    }
    const std::vector<std::string> expected = {
        "app/drafts stands in no layer of the table",
        "app/view/Page.cpp includes app/toolbars/Strip.h: layer 6 is above layer 4",
        "app/view/Page.cpp includes engine/core/guard.h: app/ may not reach engine/core",
        "engine/core/guard.h includes engine/implementation/document.h: layer 3 is above layer 1",
        "engine/implementation/document.h includes app/base/Settings.h: engine/ may not reach app/base",
        "folders of one layer in a circle: app/panels -> app/toolbars -> app/panels",
        "platform/File.h includes app/base/Settings.h: platform/ may not reach app/base",
    };
    const std::vector<std::string> found = IncludeProblems(root);
    EXPECT_EQ(found, expected) << Joined(found);
}

}  // namespace
