// A Unicode font cut down to the glyphs a text shows: the saved file is smaller than with the
// whole face, other readers list the font as an embedded subset, read the same text and draw
// the same letters as with the whole face.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "IPDF_Creator.h"
#include "IPDF_Page.h"
#include "font_test_support.h"
#include "pdsdk.h"
#include "pdsdk_unicode_fonts.h"
#include "support/engine_handles.h"
#include "support/param_names.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace font_test;
using pelcaro_test::Released;

namespace {

namespace fs = std::filesystem;

struct SubsetCase {
    const char* name;
    const char16_t* text;
    const char* utf8;
};

// A one-page document showing the text in DejaVu Sans, written as an Identity-H font with its
// program, cut down to the text's glyphs when subset is set; saved.
fs::path Saved(const fs::path& folder, const SubsetCase& c, bool subset) {
    DocumentPtr doc = NewDocument();
    IPDF_Font* font = PDSDK_AddUnicodeFont(doc.get(), kDejaVuSans, 0, 1);
    EXPECT_NE(font, nullptr);
    Released<IPDF_Page> page(doc->LoadPage(0));
    page->ParseContent();
    EXPECT_NE(page->AddTextObject(c.text, 72, 700, font, 24, 0), nullptr);
    page->GenerateContent();
    if (subset) {
        EXPECT_EQ(PDSDK_SubsetUnicodeFont(doc.get(), font, c.text), 1);
    }
    const fs::path path = folder / (std::string(c.name) + (subset ? "-subset.pdf" : "-whole.pdf"));
    Released<IPDF_Creator> creator(PDSDK_NewCreator());
    EXPECT_TRUE(creator->Attach(doc.get(), 0));
    EXPECT_EQ(creator->SaveToFile(path.c_str(), nullptr, nullptr), kSaveDone);
    return path;
}

using pelcaro_test::CheckedToolOutput;

// The page as poppler draws it, in grey levels.
std::string Drawn(const fs::path& pdf) { return CheckedToolOutput({"pdftoppm", "-r", "72", "-gray", pdf.string()}); }

class FontSubset : public testing::TestWithParam<SubsetCase> {};

TEST_P(FontSubset, KeepsTheTextAndItsLooksInASmallerFile) {
    const SubsetCase& c = GetParam();
    const fs::path folder = pelcaro_test::NewTempFolder("font-subset");
    const fs::path whole = Saved(folder, c, false);
    const fs::path subset = Saved(folder, c, true);

    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", subset.string()}), 0);
    const std::string fonts = CheckedToolOutput({"pdffonts", subset.string()});
    // A tagged name, then the columns emb, sub and uni.
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"([A-Z]{6}\+DejaVu Sans\s.*Identity-H\s+yes\s+yes\s+yes)")))
        << fonts;
    const std::string text = CheckedToolOutput({"pdftotext", subset.string(), "-"});
    EXPECT_EQ(text, CheckedToolOutput({"pdftotext", whole.string(), "-"}));
    EXPECT_NE(text.find(c.utf8), std::string::npos);
    EXPECT_EQ(Drawn(subset), Drawn(whole));
    EXPECT_LT(fs::file_size(subset), fs::file_size(whole) / 4);
}

// Accented capitals of DejaVu Sans are composite glyphs: their parts must stay in the subset.
INSTANTIATE_TEST_SUITE_P(Texts, FontSubset,
                         testing::Values(SubsetCase{"latin", u"Quick brown foxes", "Quick brown foxes"},
                                         SubsetCase{"composites", u"ÉÀÇÔ Ŵŷ", "ÉÀÇÔ Ŵŷ"},
                                         SubsetCase{"blank", u" ", ""}),
                         pelcaro_test::CaseName{});

}  // namespace
