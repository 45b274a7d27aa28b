// Marks written in installed faces carry the part of the face they show: pdffonts lists the
// fonts of the marked file as embedded subsets, a reader without any installed font draws
// the marks as this computer does, and the texts read back.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "engine/page-design/mark_test_support.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace pelcaro_test;
using namespace save_test;
using mark_test::DesignerPtr;

namespace {

constexpr int kPages = 3;

// A font of pdffonts' list: its name and the embedded and subset columns.
struct ListedFont {
    std::string name;
    bool embedded = false;
    bool subset = false;
};

// The rows of pdffonts for the file; the type column may hold spaces, so the flags are
// counted from the end of a row (emb sub uni object generation).
std::vector<ListedFont> ListFonts(const std::filesystem::path& file) {
    std::string out;
    EXPECT_EQ(pelcaro_test::RunTool({"pdffonts", file.string()}, &out), 0);
    std::vector<ListedFont> fonts;
    std::istringstream lines(out);
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        if (row < 2 || fields.size() < 6)
            continue;
        const size_t n = fields.size();
        fonts.push_back({fields[0], fields[n - 5] == "yes", fields[n - 4] == "yes"});
    }
    return fonts;
}

// The first page drawn by pdftoppm in gray; without installed fonts, fontconfig is given a
// configuration that names no font folder.
std::string Drawn(const std::filesystem::path& file, bool installedFonts) {
    const std::filesystem::path folder = NewTempFolder("drawn");
    std::vector<std::string> command = {"env"};
    if (!installedFonts) {
        WriteFile(folder / "fonts.conf",
                  "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + folder.string() + "</cachedir></fontconfig>\n");
        command.push_back("FONTCONFIG_FILE=" + (folder / "fonts.conf").string());
    }
    const std::filesystem::path prefix = folder / "page";
    command.insert(command.end(), {"pdftoppm", "-q", "-gray", "-singlefile", "-r", "50", "-f", "1", "-l", "1",
                                   file.string(), prefix.string()});
    EXPECT_EQ(RunTool(command), 0);
    return ReadFile(prefix.string() + ".pgm");
}

IPDF_Font* InstalledFont(IPDF_Document* document, const std::u16string& face) {
    PDSDK_LogFontW logFont{};
    logFont.lfWeight = 400;
    std::memcpy(logFont.lfFaceName, face.c_str(), (face.size() + 1) * sizeof(char16_t));
    return document->AddSystemFontW(&logFont, 0, 1);
}

void ApplyToEveryPage(IPDF_Document* document, IPDF_PageDesigner* designer, int type) {
    for (int i = 0; i < document->GetPageCount(); ++i) {
        IPDF_Page* page = document->LoadPage(i);
        page->ParseContent();
        EXPECT_EQ(designer->AddToPage(page, i, type), 1) << "type " << type << " page " << i;
        page->GenerateContent();
        page->Release();
    }
}

struct FaceCase {
    const char16_t* face;
    const char* listedName;  // how pdffonts names the face, after the subset tag
};

class PageMarkFonts : public testing::TestWithParam<FaceCase> {};

TEST_P(PageMarkFonts, EveryMarkEmbedsASubsetOfItsFace) {
    const std::filesystem::path file = NewTempFolder("marked") / "marked.pdf";
    {
        DocumentPtr document(PDSDK_NewDocument());
        ASSERT_EQ(document->CreateNew(612, 792, kPages), 1);
        IPDF_Font* font = InstalledFont(document.get(), GetParam().face);
        ASSERT_TRUE(font);
        ASSERT_FALSE(font->IsEmbedded());
        DesignerPtr designer(document->CreatePageDesigner());
        for (const int type :
             {IPDF_PageDesigner::kHeaderFooter, IPDF_PageDesigner::kBates, IPDF_PageDesigner::kWatermark})
            designer->SetFont(type, font, GetParam().face, 14, 0, 0);
        designer->SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"Quarterly report", nullptr, nullptr);
        designer->SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, nullptr, u"Page <<1 of n>>", nullptr);
        designer->SetBatesNumbering(6, 100, u"ACME-", u"");
        designer->SetFooterTexts(IPDF_PageDesigner::kBates, nullptr, nullptr, u"<<Bates Number#6#100#ACME-#>>");
        designer->SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr,
                            0);
        for (const int type :
             {IPDF_PageDesigner::kHeaderFooter, IPDF_PageDesigner::kBates, IPDF_PageDesigner::kWatermark})
            ApplyToEveryPage(document.get(), designer.get(), type);
        ASSERT_EQ(Save(document.get(), file), 1);
    }
    EXPECT_EQ(QpdfCheck(file), 0);

    const std::vector<ListedFont> fonts = ListFonts(file);
    ASSERT_FALSE(fonts.empty());
    for (const ListedFont& font : fonts) {
        SCOPED_TRACE(font.name);
        EXPECT_TRUE(font.embedded);
        EXPECT_TRUE(font.subset);
        const size_t plus = font.name.find('+');
        EXPECT_EQ(plus, 6u);
        EXPECT_EQ(font.name.substr(plus + 1).rfind(GetParam().listedName, 0), 0u);
    }

    const std::string withoutFonts = Drawn(file, false);
    ASSERT_FALSE(withoutFonts.empty());
    EXPECT_TRUE(withoutFonts == Drawn(file, true)) << "the marks look different without installed fonts";
    const std::vector<std::string> texts = PageTexts(file);
    ASSERT_EQ(texts.size(), size_t{kPages});
    for (int i = 0; i < kPages; ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        for (const std::string& expected :
             {std::string("Quarterly report"), std::string("DRAFT"),
              "Page " + std::to_string(i + 1) + " of " + std::to_string(kPages), "ACME-000" + std::to_string(100 + i)})
            EXPECT_NE(texts[i].find(expected), std::string::npos) << expected << " in " << texts[i];
    }
}

// C059 has CFF outlines, DejaVu Sans TrueType ones.
INSTANTIATE_TEST_SUITE_P(InstalledFaces, PageMarkFonts,
                         testing::Values(FaceCase{u"C059", "C059"}, FaceCase{u"DejaVu Sans", "DejaVuSans"}),
                         [](const testing::TestParamInfo<FaceCase>& info) {
                             return info.index == 0 ? "Cff" : "TrueType";
                         });

}  // namespace
