// The font tables and the pure pieces of the font writer: charset code pages, Chinese
// family names and the forms of W runs.
#include <gtest/gtest.h>

#include "font_test_support.h"
#include "pdf-extensions/font_widths.h"
#include "core/fonts/font_names.h"
#include "core/mupdf_guard.h"
#include "support/test_env.h"

using namespace pdsdk;

TEST(FontTables, CharsetCodePages) {
    const struct {
        int charset;
        int codePage;
    } cases[] = {{0, 1252},   {1, 0},      {2, 42},     {128, 932},  {134, 936},  {136, 950}, {129, 949}, {130, 1361},
                 {204, 1251}, {238, 1250}, {163, 1258}, {77, 10000}, {89, 10007}, {255, 850}, {3, 0},     {200, 0}};
    // Charset 1 and the numbers 3 and 200 have no code page and give 0.
    for (const auto& c : cases)
        EXPECT_EQ(CharsetToCodePage(c.charset), c.codePage) << "charset " << c.charset;
}

// A Chinese name is recognised by its GBK or UTF-8 bytes. What follows it is kept in one case,
// Light after Microsoft YaHei, and dropped in another, _GB2312 after FangSong; a name with nothing
// to map, even an empty one, comes back unchanged.
TEST(FontTables, ChineseFamilyNames) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"\xB7\xC2\xCB\xCE_GB2312", "FangSong"},  // 仿宋_GB2312 in GBK
        {"\xCB\xCE\xCC\xE5", "SimSun"},           // 宋体 in GBK
        {"\xE5\xAE\x8B\xE4\xBD\x93", "SimSun"},   // 宋体 in UTF-8
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA Light", "Microsoft YaHei Light"},
        {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", "Microsoft YaHei"},  // before the 黑 of SimHei
        {"\xBF\xAC\xCC\xE5", "KaiTi"},                            // 楷体
        {"\xBA\xDA\xCC\xE5", "SimHei"},                           // 黑体
        {"\xB5\xC8\xCF\xDF", "DengXian"},
        {"\xD3\xD7\xD4\xB2", "YouYuan"},
        {"Arial", "Arial"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapChineseFamilyName(c.name), c.expected) << c.name;
}

// A run is a first CID and the widths from there on. Equal widths become first, last and width:
// three from 814 end at 814 + 3 - 1 = 816. Differing widths go into an array after the first CID,
// and an empty run adds nothing.
TEST(FontTables, CidWidthRunForms) {
    const struct {
        CidWidthRun run;
        const char* expected;
    } cases[] = {
        {{7716, {278}}, "[7716 7716 278]"},
        {{814, {500, 500, 500}}, "[814 816 500]"},
        {{1, {300, 400, 300}}, "[1[300 400 300]]"},
        {{5, {}}, "[]"},
    };
    fz_context* ctx = Ctx();
    for (const auto& c : cases) {
        char text[128] = {};
        ASSERT_TRUE(TryMu(ctx, [&] {
            // Created before fz_try, so fz_always still has the pointer when a call in between
            // throws.
            pdf_obj* w = pdf_new_array(ctx, nullptr, 4);
            fz_try(ctx) {
                AppendCidWidthRun(ctx, w, c.run);
                size_t length = 0;
                // One byte is held back for the terminator set below.
                pdf_sprint_obj(ctx, text, sizeof text - 1, &length, w, 1, 0);
                text[length] = 0;
            }
            fz_always(ctx) { pdf_drop_obj(ctx, w); }
            fz_catch(ctx) { fz_rethrow(ctx); }
        }));
        EXPECT_STREQ(text, c.expected);
    }
}
