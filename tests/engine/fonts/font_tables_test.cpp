// The font tables and the pure pieces of the font writer: charset code pages, Chinese
// family names, W runs, collection faces and ToUnicode maps.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "font_test_support.h"
#include "pdf-extensions/font_program.h"
#include "pdf-extensions/font_to_unicode.h"
#include "pdf-extensions/font_widths.h"
#include "sdk/font_names.h"
#include "sdk/mupdf_guard.h"
#include "support/test_env.h"

using namespace pdsdk;

TEST(FontTables, CharsetCodePages) {
    const struct {
        int charset;
        int codePage;
    } cases[] = {{0, 1252}, {1, 0}, {2, 42}, {128, 932}, {134, 936}, {136, 950}, {129, 949}, {130, 1361},
                 {204, 1251}, {238, 1250}, {163, 1258}, {77, 10000}, {89, 10007}, {255, 850}, {3, 0}, {200, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CharsetToCodePage(c.charset), c.codePage) << "charset " << c.charset;
}

TEST(FontTables, ChineseFamilyNames) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"\xB7\xC2\xCB\xCE_GB2312", "FangSong"},                        // 仿宋_GB2312 in GBK
        {"\xCB\xCE\xCC\xE5", "SimSun"},                                 // 宋体 in GBK
        {"\xE5\xAE\x8B\xE4\xBD\x93", "SimSun"},                         // 宋体 in UTF-8
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA Light", "Microsoft YaHei Light"},
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", "Microsoft YaHei"},        // before the 黑 of SimHei
        {"\xBF\xAC\xCC\xE5", "KaiTi"},                                  // 楷体
        {"\xBA\xDA\xCC\xE5", "SimHei"},                                 // 黑体
        {"\xB5\xC8\xCF\xDF", "DengXian"},
        {"\xD3\xD7\xD4\xB2", "YouYuan"},
        {"Arial", "Arial"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapChineseFamilyName(c.name), c.expected) << c.name;
}

TEST(FontTables, CidWidthRuns) {
    const struct {
        std::vector<int> widths;
        int expectedDefault;
        std::vector<std::string> expected;  // "first-last=w" or "first[w,w]"
    } cases[] = {
        {{1000, 1000, 1000}, 1000, {}},
        {{500, 1000, 1000, 1000}, 1000, {"0[500]"}},
        {{1000, 500, 500, 500, 1000, 1000, 1000}, 1000, {"1-3=500"}},
        {{1000, 300, 400, 1000, 1000, 1000}, 1000, {"1[300,400]"}},
        {{600, 600, 700, 800, 800, 1000, 1000, 1000, 1000}, 1000, {"0-1=600", "2[700]", "3-4=800"}},
    };
    for (const auto& c : cases) {
        const int dw = DefaultCidWidth(c.widths);
        EXPECT_EQ(dw, c.expectedDefault);
        std::vector<std::string> got;
        for (const CidWidthRun& run : CidWidthRuns(c.widths, dw)) {
            std::string text = std::to_string(run.first);
            if (run.uniform) {
                text += "-" + std::to_string(run.last) + "=" + std::to_string(run.widths.front());
            } else {
                text += "[";
                for (size_t i = 0; i < run.widths.size(); ++i)
                    text += (i ? "," : "") + std::to_string(run.widths[i]);
                text += "]";
                EXPECT_EQ(run.last, run.first + static_cast<int>(run.widths.size()) - 1);
            }
            got.push_back(text);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(FontTables, CollectionFaceIsAStandAloneFont) {
    const std::string collection = pelcaro_test::ReadFile(font_test::kNotoSansCjk);
    ASSERT_FALSE(collection.empty());
    const std::string program = ExtractCollectionFace(collection, 2);
    ASSERT_FALSE(program.empty());
    EXPECT_LT(program.size(), collection.size());

    fz_context* ctx = Ctx();
    fz_font* font = nullptr;
    ASSERT_TRUE(TryMu(ctx, [&] {
        font = fz_new_font_from_memory(ctx, nullptr, reinterpret_cast<const unsigned char*>(program.data()),
                                       static_cast<int>(program.size()), 0, 0);
    }));
    const auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "Noto Sans CJK SC");
    EXPECT_GT(fz_encode_character(ctx, font, 0x4E2D), 0);
    fz_drop_font(ctx, font);
}

TEST(FontTables, MalformedCollectionsGiveNoFace) {
    const std::string collection = pelcaro_test::ReadFile(font_test::kNotoSansCjk);
    std::string badOffset = collection;
    badOffset[12] = '\x7F';  // the first face's offset now points far beyond the file
    const struct {
        std::string data;
        int index;
    } cases[] = {
        {collection, 10},                   // no such face
        {collection, -1},
        {collection.substr(0, 11), 0},      // header cut short
        {collection.substr(0, 40), 0},      // table records cut short
        {collection.substr(0, 4096), 0},    // tables beyond the end
        {badOffset, 0},
        {"OTTO" + collection.substr(4), 0}, // not a collection
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ExtractCollectionFace(c.data, c.index).empty()) << c.data.size() << " " << c.index;
}

TEST(FontTables, ToUnicodeMapReadsBack) {
    std::vector<char32_t> unicodes(0x300, 0);
    for (int code = 0x20; code < 0x7F; ++code)
        unicodes[code] = static_cast<char32_t>(code);   // one run
    unicodes[0xF0] = 0x4E2D;
    unicodes[0xFF] = 0x4E00;                            // a run may not cross into the next high byte
    unicodes[0x100] = 0x4E01;
    unicodes[0x101] = 0x1F600;                          // outside the BMP
    const std::string text = TwoByteToUnicodeCMap(unicodes);

    fz_context* ctx = Ctx();
    pdf_cmap* cmap = nullptr;
    ASSERT_TRUE(TryMu(ctx, [&] {
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        fz_try(ctx) { cmap = pdf_load_cmap(ctx, stream); }
        fz_always(ctx) { fz_drop_stream(ctx, stream); }
        fz_catch(ctx) { fz_rethrow(ctx); }
    }));
    const struct {
        unsigned code;
        std::vector<int> expected;
    } cases[] = {{0x20, {0x20}}, {0x41, {0x41}}, {0x7E, {0x7E}}, {0xF0, {0x4E2D}}, {0xFF, {0x4E00}},
                 {0x100, {0x4E01}}, {0x101, {0x1F600}}, {0x10, {}}};
    for (const auto& c : cases) {
        int out[8] = {};
        const int n = pdf_lookup_cmap_full(cmap, c.code, out);
        EXPECT_EQ(std::vector<int>(out, out + std::max(n, 0)), c.expected) << std::hex << c.code;
    }
    pdf_drop_cmap(ctx, cmap);
}
