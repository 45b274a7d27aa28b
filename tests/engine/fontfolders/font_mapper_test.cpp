// The external font mapper: the names it looks faces up under, and the faces MuPDF gets.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "font_folder_fixture.h"
#include "font_loading.h"
#include "pdsdk.h"
#include "core/engine_context.h"
#include "core/fonts/external_font_mapper.h"
#include "core/fonts/system_font_loader.h"
#include "support/test_env.h"

namespace {

struct LookupCase {
    std::string requested;
    bool bold;
    std::string expected;
};

TEST(ExternalFontMapper, LooksFacesUpUnderNormalisedNames) {
    const LookupCase cases[] = {
        {"\xB7\xC2\xCB\xCE_GB2312", false, "fangsong"},                              // 仿宋 in GBK
        {"\xE4\xBB\xBF\xE5\xAE\x8B", false, "fangsong"},                             // 仿宋 in UTF-8
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA light", false, "microsoftyaheiuilight"},  // 微软雅黑
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", true, "microsoftyaheibold"},
        {"\xB5\xC8\xCF\xDF Bold", false, "dengxianbold"},  // 等线
        {"\xBA\xDA\xCC\xE5", false, "simhei"},             // 黑体
        {"Arial", true, "arialbold"},
        {"Arial,Bold", true, "arialbold"},
        {"Times New Roman", false, "timesnewroman"},
        {"Helvetica-Oblique", false, "helveticaoblique"},
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(ExternalFontMapper::LookupName(c.requested, c.bold), c.expected) << c.requested;
}

std::string TrueTypeFont(const std::string& baseFont, int flags) {
    return "<< /Type /Font /Subtype /TrueType /BaseFont /" + baseFont +
           " /Encoding /WinAnsiEncoding /FontDescriptor << /Type /FontDescriptor /FontName /" + baseFont + " /Flags " +
           std::to_string(flags) +
           " /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >> >>";
}

TEST(ExternalFontMapper, AnswersMuPdfBeforeItsOwnFonts) {
    constexpr int kNonSymbolic = 32;
    constexpr int kForceBold = 1 << 18;
    // The folder's faces carry a family name no installed face has, so only the mapper can
    // answer with them.
    const auto folder = pelcaro_test::NewTempFolder("mapper");
    WriteWithNameReplaced(kDejaVuSans, folder / "sans.ttf", "DejaVu", "Mapped");
    WriteWithNameReplaced(kDejaVuSansBold, folder / "bold" / "sans-bold.ttf", "DejaVu", "Mapped");
    const std::string pdf = PdfWithFonts(
        {TrueTypeFont("MappedSans,Bold", kNonSymbolic), TrueTypeFont("MappedSans", kNonSymbolic | kForceBold),
         TrueTypeFont("NoSuchFace", kNonSymbolic), TrueTypeFont("DejaVuSans,Bold", kNonSymbolic)});
    EXPECT_NE(LoadedFaceName(pdf, 4), "Mapped Sans Bold");
    EXPECT_NE(LoadedFaceName(pdf, 5), "Mapped Sans Bold");
    // Without a mapper a font that is not embedded gets the installed face of its family.
    EXPECT_EQ(LoadedFaceName(pdf, 7), "DejaVu Sans Bold");

    ASSERT_NE(PDSDK_SetExtFontMapper(folder.c_str()), nullptr);
    EXPECT_EQ(LoadedFaceName(pdf, 4), "Mapped Sans Bold");
    EXPECT_EQ(LoadedFaceName(pdf, 5), "Mapped Sans Bold");  // bold through the descriptor flags
    EXPECT_FALSE(LoadedFaceName(pdf, 6).empty());           // not in the folder: MuPDF's own face
    EXPECT_NE(LoadedFaceName(pdf, 6), "Mapped Sans Bold");
    EXPECT_EQ(LoadedFaceName(pdf, 7), "DejaVu Sans Bold");
    // A worker on a context of its own gets the same faces, read for it.
    std::thread([&] {
        ASSERT_TRUE(pdsdk::UseOwnThreadContext());
        EXPECT_EQ(LoadedFaceName(pdf, 4), "Mapped Sans Bold");
        EXPECT_EQ(LoadedFaceName(pdf, 5), "Mapped Sans Bold");
        EXPECT_NE(LoadedFaceName(pdf, 6), "Mapped Sans Bold");
    }).join();
    pdsdk::fonts::ReleaseExternalFontMapper();
}

TEST(SystemFontLoader, OnlyTheStandardFontsKeepMuPdfsFacesWithoutASearch) {
    struct NameCase {
        const char* name;
        bool standard;
    };
    const NameCase cases[] = {
        {"Helvetica", true},
        {"Helvetica-BoldOblique", true},
        {"Times-Roman", true},
        {"Courier-Oblique", true},
        {"Symbol", true},
        {"ZapfDingbats", true},
        // Aliases and look-alikes find their installed faces.
        {"Arial", false},
        {"Helvetica,Bold", false},
        {"TimesNewRoman", false},
        {"Times", false},
        {"helvetica", false},
        {"ABCDEF+Helvetica", false},
        {"", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(pdsdk::IsStandardFontName(c.name), c.standard) << c.name;
}

}  // namespace
