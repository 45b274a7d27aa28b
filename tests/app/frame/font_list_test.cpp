/*
 * Checks how the font list is built from installed faces and how fonts are then found in it. Most
 * tests feed Enumerate the same small set of made-up faces and a code page, so order, ids and
 * lookups do not depend on the machine; the last one lists the real system fonts. Enumerate has to
 * come before any lookup, because positions are those of the sorted list. The mapping of PDF fonts
 * is driven through a fake font that offers nothing but chosen names and an embedded flag.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "IPDF_Font.h"
#include "qt_printers.h"
#include "platform/fonts/InstalledFonts.h"
#include "base/fonts/FontList.h"

namespace {

// The order of charsets matters: the list sorts and finds a face by the first one.
platform::InstalledFace Face(const char* family, std::vector<int> charsets, const char* postscript = "") {
    platform::InstalledFace face;
    face.family = QString::fromUtf8(family);
    face.postscriptName = QString::fromUtf8(postscript);
    face.charsets = std::move(charsets);
    return face;
}

// Seven faces are offered and five entries remain: "@宋体" is left out, and "alpha serif" counts as
// "Alpha Serif" because case is ignored. The faces are deliberately unsorted, and the ids checked
// below depend on this order, so add new ones at the end.
std::vector<platform::InstalledFace> SampleFaces() {
    return {
        Face("Zeta Sans", {0}, "ZetaSans-Regular"),
        Face("宋体", {134, 0}, "SimSun"),
        Face("Alpha Serif", {0, 204}, "AlphaSerif"),
        Face("@宋体", {134}),
        Face("alpha serif", {161}),
        Face("Noto Sans CJK SC", {134}, "NotoSansCJKsc-Regular"),
        Face("Gamma Mono", {204}, "GammaMono"),
    };
}

QStringList Names(const FontList& list) {
    QStringList names;
    for (int i = 0; i < list.GetCount(); ++i)
        names << list.EntryAt(i).faceName;
    return names;
}

// A face belongs to the group of its first charset. For page 1251 the group of charset 204 leads,
// yet it holds only Gamma Mono: Alpha Serif has {0, 204} and stays with charset 0. The remaining
// groups follow by rising charset, 0 before 134.
TEST(FontList, TheUsersScriptComesFirstAndEachGroupIsSortedByName) {
    struct Case {
        int codePage;
        QStringList expected;
    };
    const Case cases[] = {
        {1252, {"Alpha Serif", "Zeta Sans", "Noto Sans CJK SC", "宋体", "Gamma Mono"}},
        {936, {"Noto Sans CJK SC", "宋体", "Alpha Serif", "Zeta Sans", "Gamma Mono"}},
        {1251, {"Gamma Mono", "Alpha Serif", "Zeta Sans", "Noto Sans CJK SC", "宋体"}},
    };
    for (const Case& c : cases) {
        FontList list;
        list.Enumerate(SampleFaces(), c.codePage);
        EXPECT_EQ(Names(list), c.expected) << c.codePage;
    }
}

// Without a font the format bar names the face of the user's code page: a Western face for the
// Western pages, the script's own face for the others.
TEST(FontList, TheDefaultFaceFollowsTheUsersCodePage) {
    // None of these is a family name among the sample faces, so the answer comes from the code
    // page and not from what is installed.
    const std::pair<int, QString> cases[] = {
        {1252, QStringLiteral("Arial")}, {1251, QStringLiteral("Arial")}, {1250, QStringLiteral("Arial")},
        {936, QStringLiteral("Simsun")}, {932, QStringLiteral("Meiryo")}, {874, QStringLiteral("Leelawadee")},
    };
    for (const auto& [codePage, face] : cases) {
        FontList list;
        list.Enumerate(SampleFaces(), codePage);
        EXPECT_EQ(list.DefaultFontForCodePage(), face) << codePage;
    }
}

TEST(FontList, EntriesKeepTheCharsetReportedFirstAndIdsFromFourteen) {
    FontList list;
    list.Enumerate(SampleFaces(), 1252);
    const int alpha = list.FindByName(QStringLiteral("ALPHA SERIF"));
    ASSERT_GE(alpha, 0);
    // The first of {0, 204}; the later "alpha serif" with charset 161 does not replace it.
    EXPECT_EQ(list.GetLogFont(alpha)->lfCharSet, 0);
    // The id follows the order in which faces were offered, not the sorted position: Alpha Serif
    // stands at index 0 here but was offered as number three, hence the 2.
    EXPECT_EQ(list.EntryAt(alpha).id, FontList::kFirstListedId + 2) << "offered third";
    EXPECT_EQ(list.GetLogFont(list.FindByName(QStringLiteral("宋体")))->lfCharSet, 134);
    // The count is one past the last valid index.
    EXPECT_THROW(list.GetLogFont(list.GetCount()), std::out_of_range);
}

TEST(FontList, LookupsByNameAndCharset) {
    FontList list;
    list.Enumerate(SampleFaces(), 1252);
    struct Case {
        QString name;
        QString expectedFace;  // empty: not found
    };
    // Names match without regard to case or spaces, and by PostScript name as well as family; an
    // empty name finds nothing.
    const Case cases[] = {
        {QStringLiteral("zeta sans"), QStringLiteral("Zeta Sans")},
        {QStringLiteral("ZetaSans-Regular"), QStringLiteral("Zeta Sans")},
        {QStringLiteral("Alpha Serif"), QStringLiteral("Alpha Serif")},
        {QStringLiteral("Gamma Mono"), QStringLiteral("Gamma Mono")},
        {QStringLiteral("Gamma Mo no"), QStringLiteral("Gamma Mono")},
        {QStringLiteral(""), QString()},
        {QStringLiteral("Beta"), QString()},
    };
    for (const Case& c : cases) {
        const int index = list.FindByName(c.name);
        // A failed lookup gives a negative index, which must not reach EntryAt.
        EXPECT_EQ(index >= 0 ? list.EntryAt(index).faceName : QString(), c.expectedFace) << c.name.toStdString();
    }
    // Alpha Serif stands earlier in the list and also has 204, but as its second charset, so it is
    // passed over.
    EXPECT_EQ(list.EntryAt(list.FindByCharset(204)).faceName, QStringLiteral("Gamma Mono"));
    EXPECT_EQ(list.FindByCharset(129), -1);
}

// A font whose names and embedded flag the test chooses; the other answers are fixed.
class FakeFont : public IPDF_Font {
public:
    FakeFont(std::u16string base, std::u16string family, std::u16string postscript, bool embedded)
        : base_(std::move(base)), family_(std::move(family)), postscript_(std::move(postscript)), embedded_(embedded) {}
    int GetFontType() override { return 2; }
    int GetFlags() override { return 0; }
    int IsEmbedded() override { return embedded_; }
    int GetCharset() override { return 0; }
    int IsItalic() override { return 0; }
    int IsBold() override { return 0; }
    int IsVertical() override { return 0; }
    int IsSameFont(IPDF_Font* other) override { return other == this; }
    int CanShowChar(uint32_t) override { return 1; }
    const char16_t* GetPsName() override { return Or(postscript_); }
    const char16_t* GetFamilyName() override { return Or(family_); }
    const char16_t* GetBaseFontName() override { return Or(base_); }
    const char* GetBaseFontNameUtf8() override { return ""; }
    float GetLineHeight(float size) override { return size; }
    float GetCharWidth(uint32_t) override { return 500; }
    IPDF_Font* GetStandardEquivalent(int) override { return nullptr; }

private:
    // Hands out an absent name as null instead of an empty string. The pointer leads into the
    // member string, so it is valid only while the font lives.
    const char16_t* Or(const std::u16string& s) { return s.empty() ? nullptr : s.c_str(); }
    std::u16string base_, family_, postscript_;
    bool embedded_;
};

TEST(FontList, PdfFontsMapToStandardNumbersListEntriesOrCjkFaces) {
    FontList list;
    list.Enumerate(SampleFaces(), 1252);
    // Turns a face name into its position in this list, so the expected values below survive a
    // change in sorting. The list must already be filled when the cases are built.
    const auto index = [&list](const char* face) { return list.FindByName(QString::fromUtf8(face)); };
    struct Case {
        const char* what;
        FakeFont font;
        bool italic, bold, cjkDefault;
        int charset;
        int expected;
    };
    // The names are tried in steps. "Arial" with bold gives standard number 5, but "Arial-Bold"
    // with bold gives -1, as does plain "Arial", which is not among the sample faces. The tag in
    // "ABCDEF+SimSun" is dropped only because that font is embedded. Charset and CJK default come
    // into play once the names have failed.
    Case cases[] = {
        {"bold Arial is the bold standard font", {u"Arial", u"", u"", false}, false, true, false, -1, 5},
        {"plain Arial goes on and finds nothing", {u"Arial", u"", u"", false}, false, false, false, -1, -1},
        {"italic Times", {u"TimesNewRoman", u"", u"", false}, true, false, false, -1, 11},
        {"bold name asked bold again", {u"Arial-Bold", u"", u"", false}, false, true, false, -1, -1},
        {"family name in the list", {u"", u"Zeta Sans", u"", false}, false, false, false, -1, index("Zeta Sans")},
        {"CJK entry by PostScript name", {u"X", u"SimSun", u"", false}, false, false, false, -1, index("宋体")},
        {"embedded subset SimSun", {u"ABCDEF+SimSun", u"", u"", true}, false, false, false, -1, index("宋体")},
        {"subset tag kept when not embedded", {u"ABCDEF+Unknown", u"", u"", false}, false, false, false, -1, -1},
        {"charset fallback", {u"Nothing", u"", u"", false}, false, false, false, 204, index("Gamma Mono")},
        {"CJK default without a match", {u"Nothing", u"", u"", false}, false, false, true, 129, 4},
        {"CJK default face", {u"Nothing", u"", u"", false}, false, false, true, 134, index("宋体")},
    };
    for (Case& c : cases) {
        FontMapRequest request;
        // Points into the case itself, which is why the cases are not const.
        request.font = &c.font;
        request.italic = c.italic;
        request.bold = c.bold;
        request.cjkDefault = c.cjkDefault;
        request.charset = c.charset;
        EXPECT_EQ(list.MapPdfFont(request), c.expected) << c.what;
    }
}

TEST(FontList, CjkNamesMapToFaceNames) {
    struct Case {
        const char* name;
        const char* face;
    };
    // Case and a style after a hyphen are ignored, so "simsun-bold" gives 宋体. The match is on the
    // whole name, though: "SimSunX" is unknown and comes back unchanged, like "Helvetica".
    const Case cases[] = {
        {"SimSun", "宋体"},         {"SimSunX", "SimSunX"},        {"simsun-bold", "宋体"},
        {"dengxian-light", "等线"}, {"MS Mincho", "MingLiU-ExtB"}, {"Helvetica", "Helvetica"},
        {"msyaheiui", "微软雅黑"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontList::MapFontName(QString::fromUtf8(c.name)), QString::fromUtf8(c.face)) << c.name;
}

TEST(FontList, DefaultFaces) {
    EXPECT_EQ(FontList::DefaultFontForCharset(128), QStringLiteral("Meiryo"));
    EXPECT_EQ(FontList::DefaultFontForCharset(0), QStringLiteral("Arial"));
    FontList list;
    // Even an empty list names a default face for its code page.
    list.Enumerate({}, 949);
    EXPECT_EQ(list.DefaultFontForCodePage(), QStringLiteral("Malgun Gothic"));
}

TEST(FontList, InstalledFacesAreListed) {
    FontList list;
    list.Enumerate();
    // This test needs at least one font on the machine; without it the loop below would check
    // nothing.
    ASSERT_GT(list.GetCount(), 0) << "fontconfig lists no fonts";
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_FALSE(list.EntryAt(i).faceName.isEmpty());
}

}  // namespace
