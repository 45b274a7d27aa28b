/*
 * Translates font identifiers through constant tables and fixed comparisons: charset numbers to
 * code pages, CID orderings to charsets, and Chinese family names to English ones. The functions
 * keep no state, and in both tables the first matching row decides, so row order is part of the
 * result.
 */
#include "core/fonts/font_names.h"
#include "core/name_text.h"

#include <array>
#include <utility>

namespace pdsdk {
namespace {

struct CharsetCodePage {
    int charset;
    int codePage;
};

// Searched in this order; the first match wins.
constexpr std::array<CharsetCodePage, 31> kCharsetCodePages{{
    {1, 0},      {2, 42},     {254, 437},  {255, 850},  {222, 874},  {128, 932},  {134, 936},  {129, 949},
    {136, 950},  {238, 1250}, {204, 1251}, {0, 1252},   {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256},
    {186, 1257}, {163, 1258}, {130, 1361}, {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002},
    {83, 10005}, {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029}, {89, 10007},
}};

// One family in both byte forms, so a name can be searched as it comes, without finding out its
// encoding first.
struct ChineseFamily {
    std::string_view gbk;
    std::string_view utf8;
    std::string_view english;
};

// Tested in this order: the more specific names come before the single characters they contain.
constexpr std::array<ChineseFamily, 7> kChineseFamilies{{
    {"\xBF\xAC", "\xE6\xA5\xB7", "KaiTi"},                         // 楷
    {"\xB7\xC2\xCB\xCE", "\xE4\xBB\xBF\xE5\xAE\x8B", "FangSong"},  // 仿宋
    {"\xCB\xCE", "\xE5\xAE\x8B", "SimSun"},                        // 宋
    {"\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91",
     "Microsoft YaHei"},                                           // 微软雅黑
    {"\xB5\xC8\xCF\xDF", "\xE7\xAD\x89\xE7\xBA\xBF", "DengXian"},  // 等线
    {"\xD3\xD7\xD4\xB2", "\xE5\xB9\xBC\xE5\x9C\x86", "YouYuan"},   // 幼圆
    {"\xBA\xDA", "\xE9\xBB\x91", "SimHei"},                        // 黑
}};

}  // namespace

int CharsetToCodePage(int charset) {
    for (const auto& entry : kCharsetCodePages)
        if (entry.charset == charset)
            return entry.codePage;
    // Charset 1 also maps to 0 in the table, so a caller cannot tell it from an unknown charset.
    return 0;
}

int CharsetOfCidOrdering(std::string_view ordering) {
    if (ordering == "GB1")
        return 134;
    if (ordering == "CNS1")
        return 136;
    if (ordering == "Japan1")
        return 128;
    if (ordering == "Korea1")
        return 129;
    return 0;
}

std::string MapChineseFamilyName(std::string_view name) {
    // The whole name is replaced, not just the matching part: "仿宋_GB2312" stops at the second row
    // and becomes "FangSong", without reaching the row for 宋.
    for (const auto& family : kChineseFamilies) {
        if (!Contains(name, family.gbk) && !Contains(name, family.utf8))
            continue;
        std::string english(family.english);
        // Only this family keeps its light weight in the name: "微软雅黑 Light" becomes "Microsoft
        // YaHei Light".
        if (english == "Microsoft YaHei" && Contains(name, "Light"))
            english += " Light";
        return english;
    }
    return std::string(name);
}

}  // namespace pdsdk
