/*
 * Turns font names found in PDF files into names the program can look for, using fixed tables and
 * no state, so the functions can be called in any order. The standard-font pair works in two
 * steps: an alias gives a number, and the number gives the one base name, so "ArialMT,BoldItalic"
 * gives 6 and 6 gives "Helvetica-BoldOblique". The CJK and Adobe lookups go straight from a name
 * to a face name. A name that no table knows yields -1 or an empty string, which callers must test
 * for.
 */
#include "base/fonts/FontNameTables.h"

#include <iterator>

namespace {

// One accepted spelling of a standard font. Several rows may share a number, but a spelling should
// stand in one row only, because the search stops at the first hit.
struct StandardAlias {
    // Compared through QLatin1String, so it has to stay within Latin-1.
    const char* name;
    // Index into kStandardNames.
    int number;
};

// Names are compared whole, so row order has no effect here: "Arial,BoldItalic" passes by the
// "Arial,Bold" row and gets 6. Style runs the same way in the first three families: plain, bold,
// bold italic, italic, hence 4, 5, 6, 7 for Arial.
constexpr StandardAlias kStandardAliases[] = {
    {"Courier", 0},
    {"CourierNew", 0},
    {"CourierNewPSMT", 0},
    {"CourierStd", 0},
    {"Courier,Bold", 1},
    {"Courier-Bold", 1},
    {"CourierBold", 1},
    {"CourierNew,Bold", 1},
    {"CourierNew-Bold", 1},
    {"CourierNewBold", 1},
    {"CourierNewPS-BoldMT", 1},
    {"CourierStd-Bold", 1},
    {"Courier,BoldItalic", 2},
    {"Courier-BoldOblique", 2},
    {"CourierBoldItalic", 2},
    {"CourierNew,BoldItalic", 2},
    {"CourierNew-BoldItalic", 2},
    {"CourierNewBoldItalic", 2},
    {"CourierNewPS-BoldItalicMT", 2},
    {"CourierStd-BoldOblique", 2},
    {"Courier,Italic", 3},
    {"Courier-Oblique", 3},
    {"CourierItalic", 3},
    {"CourierNew,Italic", 3},
    {"CourierNew-Italic", 3},
    {"CourierNewItalic", 3},
    {"CourierNewPS-ItalicMT", 3},
    {"CourierStd-Oblique", 3},
    {"Arial", 4},
    {"ArialMT", 4},
    {"Helvetica", 4},
    {"Arial,Bold", 5},
    {"Arial-Bold", 5},
    {"Arial-BoldMT", 5},
    {"ArialBold", 5},
    {"ArialMT,Bold", 5},
    {"ArialRoundedMTBold", 5},
    {"Helvetica,Bold", 5},
    {"Helvetica-Bold", 5},
    {"HelveticaBold", 5},
    {"Arial,BoldItalic", 6},
    {"Arial-BoldItalic", 6},
    {"Arial-BoldItalicMT", 6},
    {"ArialBoldItalic", 6},
    {"ArialMT,BoldItalic", 6},
    {"Helvetica,BoldItalic", 6},
    {"Helvetica-BoldItalic", 6},
    {"Helvetica-BoldOblique", 6},
    {"HelveticaBoldItalic", 6},
    {"Arial,Italic", 7},
    {"Arial-Italic", 7},
    {"Arial-ItalicMT", 7},
    {"ArialItalic", 7},
    {"ArialMT,Italic", 7},
    {"Helvetica,Italic", 7},
    {"Helvetica-Italic", 7},
    {"Helvetica-Oblique", 7},
    {"HelveticaItalic", 7},
    {"Times-Roman", 8},
    {"TimesNewRoman", 8},
    {"TimesNewRomanPS", 8},
    {"TimesNewRomanPSMT", 8},
    {"Times-Bold", 9},
    {"TimesBold", 9},
    {"TimesNewRoman,Bold", 9},
    {"TimesNewRoman-Bold", 9},
    {"TimesNewRomanBold", 9},
    {"TimesNewRomanPS-Bold", 9},
    {"TimesNewRomanPS-BoldMT", 9},
    {"TimesNewRomanPSMT,Bold", 9},
    {"Times-BoldItalic", 10},
    {"TimesBoldItalic", 10},
    {"TimesNewRoman,BoldItalic", 10},
    {"TimesNewRoman-BoldItalic", 10},
    {"TimesNewRomanBoldItalic", 10},
    {"TimesNewRomanPS-BoldItalic", 10},
    {"TimesNewRomanPS-BoldItalicMT", 10},
    {"TimesNewRomanPSMT,BoldItalic", 10},
    {"Times-Italic", 11},
    {"TimesItalic", 11},
    {"TimesNewRoman,Italic", 11},
    {"TimesNewRoman-Italic", 11},
    {"TimesNewRomanItalic", 11},
    {"TimesNewRomanPS-Italic", 11},
    {"TimesNewRomanPS-ItalicMT", 11},
    {"TimesNewRomanPSMT,Italic", 11},
    {"Symbol", 12},
    {"SymbolMT", 12},
    {"ZapfDingbats", 13},
};

// The position is the standard number, so entries must not be moved without renumbering
// kStandardAliases. The 14 entries fill the ids below FontList::kFirstListedId.
constexpr const char* kStandardNames[] = {
    "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold",     "Times-BoldItalic",      "Times-Italic",
    "Symbol",      "ZapfDingbats",
};

// One row of the CJK table.
struct CjkName {
    // Written in lower case; the prefix test in CjkFaceName respects case and so relies on that
    // spelling.
    const char* key;
    // UTF-16 and zero-terminated, as QString::fromUtf16 is called without a length.
    const char16_t* face;
};

// Keys match as prefixes, so their order decides: an earlier key hides a later one that
// begins with it.
constexpr CjkName kCjkNames[] = {
    {"dengxian", u"等线"},
    {"dengxian-light", u"等线 Light"},
    {"songti", u"宋体"},
    {"simsun", u"宋体"},
    {"microsoftyahei", u"微软雅黑"},
    {"msyahei", u"微软雅黑"},
    {"yahei", u"微软雅黑"},
    {"microsoftyaheiui", u"微软雅黑 UI"},
    {"msyaheiui", u"微软雅黑 UI"},
    {"yaheiui", u"微软雅黑 UI"},
    {"microsoftyaheilight", u"微软雅黑 Light"},
    {"msyaheilight", u"微软雅黑 Light"},
    {"yaheilight", u"微软雅黑 Light"},
    {"fangsong", u"仿宋"},
    {"simhei", u"黑体"},
    {"youyuan", u"幼圆"},
    {"kaiti", u"楷体"},
    {"nsimsun", u"新宋体"},
    {"lisu", u"隶书"},
    {"fzstk--gbk1-0", u"方正舒体"},
    {"fzytk--gbk1-0", u"方正姚体"},
    {"stfontsong", u"华文仿宋"},
    {"sthupo", u"华文琥珀"},
    {"stkaiti", u"华文楷体"},
    {"stliti", u"华文隶书"},
    {"stsong", u"华文宋体"},
    {"stxihei", u"华文细黑"},
    {"stxinwei", u"华文新魏"},
    {"stxingkai", u"华文行楷"},
    {"stzhongsong", u"华文中宋"},
    {"microsoftjhengheiregular", u"Microsoft JhengHei"},
    {"microsoftjhengheilight", u"Microsoft JhengHei Light"},
    {"microsoftjhengheiuiregular", u"Microsoft JhengHei UI"},
    {"microsoftjhengheiuilight", u"Microsoft JhengHei UI Light"},
    {"malgungothic", u"Malgun Gothic"},
    {"malgungothic-semilight", u"Malgun Gothic semilight"},
    {"ms-gothic", u"MS Gothic"},
    {"gothic", u"MS Gothic"},
    {"ms-pggothic", u"MS PGothic"},
    {"pggothic", u"MS PGothic"},
    {"ms mincho", u"MingLiU-ExtB"},
    {"ms pmincho", u"PMingLiU-ExtB"},
    {"mincho", u"MS Mincho"},
    {"pmincho", u"MS PMincho"},
    {"gulim", u"Gulim"},
};

}  // namespace

// Scans the aliases for the whole name. Blanks are not removed, so "TimesNewRoman" gives 8 while
// "Times New Roman" gives -1.
int StandardFontNumber(const QString& name) {
    for (const StandardAlias& alias : kStandardAliases) {
        if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0)
            return alias.number;
    }
    return -1;
}

const char* StandardFontName(int number) {
    // Lets callers pass the -1 of StandardFontNumber straight in and get null back.
    if (number < 0 || number >= static_cast<int>(std::size(kStandardNames)))
        return nullptr;
    return kStandardNames[number];
}

// Returns the face of the first row that fits, so the table order settles names that fit several
// keys.
QString CjkFaceName(const QString& name) {
    if (name.isEmpty())
        return {};
    for (const CjkName& row : kCjkNames) {
        const QLatin1String key(row.key);
        // Equality ignores case but the prefix test does not. "SimSun" matches by equality and
        // "simsun-extb" by prefix, while "SimSun-ExtB" matches neither. Likewise "dengxian-light"
        // stops at the "dengxian" row, but "DengXian-Light" goes on to its own row.
        if (name.compare(key, Qt::CaseInsensitive) == 0 || name.startsWith(key, Qt::CaseSensitive))
            return QString::fromUtf16(row.face);
    }
    return {};
}

// Tests the two words in turn; a family holding both would get the first answer.
QString AdobeSubstituteName(const QString& family) {
    const auto matches = [&family](QLatin1String word) {
        // Inside a longer name the word must have this exact case: "MinionPro-Bold" matches
        // "Minion", "minionpro" does not, and "minion" alone matches by equality.
        return family.compare(word, Qt::CaseInsensitive) == 0 || family.contains(word, Qt::CaseSensitive);
    };
    if (matches(QLatin1String("MyriadPro")))
        return QStringLiteral("Calibri");
    if (matches(QLatin1String("Minion")))
        return QStringLiteral("Times New Roman");
    return {};
}
