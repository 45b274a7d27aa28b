// Fonts loaded from files travel with the saved document: other readers list them as embedded
// and draw the same letters as with the font file itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_Page.h"
#include "font_test_support.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/param_names.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace font_test;
using pelcaro_test::Released;

namespace {

namespace fs = std::filesystem;

const char* kNimbusSansType1 = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

uint32_t Big32(const std::string& s, size_t at) {
    return uint32_t{static_cast<uint8_t>(s[at])} << 24 | uint32_t{static_cast<uint8_t>(s[at + 1])} << 16 |
           uint32_t{static_cast<uint8_t>(s[at + 2])} << 8 | static_cast<uint8_t>(s[at + 3]);
}

void PutBig32(std::string& s, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// A font collection of the faces: its header, then each face's table directory followed by
// its tables, with offsets from the start of the collection.
std::string Collection(const std::vector<std::string>& faces) {
    std::string out = "ttcf";
    out += std::string("\0\1\0\0", 4) + std::string(4 + 4 * faces.size(), '\0');
    PutBig32(out, 8, static_cast<uint32_t>(faces.size()));
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::string& face = faces[f];
        const size_t tables = static_cast<uint8_t>(face[4]) << 8 | static_cast<uint8_t>(face[5]);
        const size_t directory = 12 + 16 * tables;
        PutBig32(out, 12 + 4 * f, static_cast<uint32_t>(out.size()));
        const size_t start = out.size();
        out += face.substr(0, directory);
        for (size_t t = 0; t < tables; ++t) {
            const size_t record = 12 + 16 * t;
            PutBig32(out, start + record + 8, static_cast<uint32_t>(out.size()));
            out += face.substr(Big32(face, record + 8), Big32(face, record + 12));
            out.resize((out.size() + 3) & ~size_t{3}, '\0');
        }
    }
    return out;
}

// A one-page document showing "Hello" in the font of the file with the charset, saved.
fs::path SavedWithFont(const fs::path& folder, const std::string& name, const std::string& fontFile, int charset) {
    DocumentPtr doc = NewDocument();
    IPDF_Font* font = doc->LoadFontFromFile(fontFile.c_str(), charset, 0);
    EXPECT_NE(font, nullptr) << fontFile;
    Released<IPDF_Page> page(doc->LoadPage(0));
    page->ParseContent();
    EXPECT_NE(page->AddTextObject(u"Hello", 72, 700, font, 24, 0), nullptr);
    page->GenerateContent();
    const fs::path path = folder / (name + ".pdf");
    Released<IPDF_Creator> creator(PDSDK_NewCreator());
    creator->Attach(doc.get(), 12);
    EXPECT_EQ(creator->SaveToFile(path.c_str(), nullptr, nullptr), kSaveDone);
    return path;
}

// The "emb" column of pdffonts for the file's one font.
std::string EmbeddedColumn(const fs::path& path) {
    std::string output;
    pelcaro_test::RunTool({"pdffonts", path.string()}, &output);
    std::istringstream lines(output);
    std::string line;
    for (int i = 0; i < 3; ++i)
        std::getline(lines, line);  // the third line names the font
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;)
        words.push_back(word);
    return words.size() >= 6 ? words[words.size() - 5] : std::string();
}

// The page as poppler draws it, grey.
std::string Drawn(const fs::path& path) {
    const std::string out = path.string() + ".pgm";
    pelcaro_test::RunTool({"pdftoppm", "-r", "72", "-gray", "-singlefile", path.string(), path.string()});
    return pelcaro_test::ReadFile(out);
}

}  // namespace

TEST(FontEmbedding, FontFilesTravelWithTheDocument) {
    const fs::path folder = pelcaro_test::NewTempFolder("embedding");
    const fs::path collection = folder / "dejavu.ttc";
    pelcaro_test::WriteFile(collection,
                            Collection({pelcaro_test::ReadFile(kDejaVuSans), pelcaro_test::ReadFile(kDejaVuSansBold)}));
    const fs::path plain = SavedWithFont(folder, "plain", kDejaVuSans, 0);
    ASSERT_EQ(EmbeddedColumn(plain), "yes");
    const std::string plainDrawing = Drawn(plain);
    ASSERT_FALSE(plainDrawing.empty());

    const struct {
        const char* name;
        std::string file;
        int charset;
        bool drawnAsPlain;  // the same glyphs at the same places as the plain TrueType font
    } cases[] = {
        {"first face of a collection", collection.string(), 0, true},
        {"TrueType outlines written for Chinese text", kDejaVuSans, 134, true},
        {"CFF outlines in an OpenType file", kInter, 0, false},
        {"Type 1 program", kNimbusSansType1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path saved = SavedWithFont(folder, pelcaro_test::TestName(c.name), c.file, c.charset);
        EXPECT_EQ(EmbeddedColumn(saved), "yes");
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", saved.string()}), 0);
        if (c.drawnAsPlain) {
            EXPECT_TRUE(Drawn(saved) == plainDrawing) << "drawn otherwise than the font file itself";
        }
    }
}

// CFF outlines keyed by their own character collection (Noto CJK) answer to no code of a
// simple font nor to the collections the engine writes Chinese, Japanese and Korean text in:
// such fonts stay outside the file, and readers show their own face for the name.
TEST(FontEmbedding, CidKeyedCffFacesStayOutside) {
    const fs::path folder = pelcaro_test::NewTempFolder("outside");
    for (const int charset : {0, 134})
        EXPECT_EQ(EmbeddedColumn(SavedWithFont(folder, "noto" + std::to_string(charset), kNotoSansCjk, charset)), "no");
}
