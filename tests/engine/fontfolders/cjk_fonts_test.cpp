// The Chinese face preferences, and the faces MuPDF gets for Simplified-Chinese fonts that
// are not embedded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_loading.h"
#include "core/fonts/chinese_font_preference.h"
#include "support/test_env.h"

namespace {

// One row of the table: a requested face name, given as ASCII, GBK or UTF-8 bytes, with its weight
// and family byte, and the face name that Choose must return for them.
struct PreferenceCase {
    std::string requested;
    int weight;
    // 0x10 is the roman (serif) family of a Windows LOGFONT. With an empty name and weight 700 it
    // turns the answer from SimHei into SimSun.
    int pitchAndFamily;
    std::string expected;
};

TEST(ChineseFacePreference, ChoosesTheFaceToAskFor) {
    const std::string yaHei = std::string(pdsdk::kFaceYaHei);
    const PreferenceCase cases[] = {
        {"", 700, 0, "SimHei"},
        {"", 700, 0x10, "SimSun"},
        {"", 400, 0, "SimSun"},
        {"Microsoft YaHei UI", 400, 0, yaHei},
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", 400, 0, yaHei},  // 微软雅黑 in GBK
        {"DengXian Light", 400, 0, "DengXian"},
        {"MySimSunExtra", 700, 0, "SimSun"},
        {"\xBA\xDA\xCC\xE5", 400, 0, "SimHei"},           // 黑体 in GBK
        {"\xE5\xB9\xBC\xE5\x9C\x86", 400, 0, "YouYuan"},  // 幼圆 in UTF-8
        {"Unknown", 700, 0, "SimHei"},
        {"Unknown", 400, 0, "SimSun"},
        {"KaiTi_GB2312", 400, 0, "AR PL KaiTi"},
        {"\xBF\xAC\xCC\xE5", 400, 0, "AR PL KaiTi"},  // 楷体 in GBK: the face found before
        {"FangSong", 400, 0, "SimSun"},               // no FangSong face installed
    };
    int searches = 0;
    // Stands in for the search among installed faces: KaiTi is found under another name, and an
    // empty string means not found, which leaves FangSong with the weight's default, SimSun.
    pdsdk::ChineseFacePreference preference([&](std::string_view english, std::string_view) {
        ++searches;
        return english == "KaiTi" ? std::string("AR PL KaiTi") : std::string();
    });
    for (const PreferenceCase& c : cases)
        EXPECT_EQ(preference.Choose(c.requested, c.weight, c.pitchAndFamily), c.expected) << c.requested;
    // One preference object has to serve the whole table, because the count depends on what it
    // remembers: KaiTi is requested by two rows, in ASCII and in GBK, yet reaches the callback
    // once.
    EXPECT_EQ(searches, 2);  // KaiTi and FangSong are each searched once
}

// Descendant and descriptor are written inline, so each font takes exactly one object number.
// There is no font program, which forces a substitute face. baseFont goes in as it stands, so
// bytes outside ASCII must already be written as #xx escapes.
std::string ChineseFont(const std::string& baseFont, int flags) {
    return "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
           " /Encoding /UniGB-UCS2-H /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + baseFont +
           " /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> /FontDescriptor << /Type "
           "/FontDescriptor /FontName /" +
           baseFont + " /Flags " + std::to_string(flags) +
           " /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >> >>] >>";
}

TEST(ChineseFaces, NotEmbeddedSimplifiedChineseFontsGetInstalledFaces) {
    constexpr int kSymbolic = 4;
    constexpr int kSerif = 2;
    const std::string pdf = PdfWithFonts({ChineseFont("SimSun", kSymbolic | kSerif), ChineseFont("SimHei", kSymbolic),
                                          ChineseFont("#CB#CE#CC#E5", kSymbolic),  // 宋体 in GBK
                                          ChineseFont("SimHei,Bold", kSymbolic)});
    // The fonts are objects 4 to 7 in the order given. Object 6 has no serif flag and still gets
    // the serif face, so its GBK name decides.
    EXPECT_EQ(LoadedFaceName(pdf, 4), "Noto Serif CJK SC Regular");
    EXPECT_EQ(LoadedFaceName(pdf, 5), "Noto Sans CJK SC Regular");
    EXPECT_EQ(LoadedFaceName(pdf, 6), "Noto Serif CJK SC Regular");
    EXPECT_EQ(LoadedFaceName(pdf, 7), "Noto Sans CJK SC Bold");
}

}  // namespace
