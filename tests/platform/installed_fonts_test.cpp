/*
 * Checks the list of installed fonts against what the machine really has, and the choice of a
 * Windows code page against a fixed table of locales. The font tests each fetch the list anew, and
 * the one for CJK is skipped where its font is absent.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>

#include "platform/fonts/InstalledFonts.h"

namespace {

TEST(InstalledFonts, EveryFamilyIsListedOnceWithItsCharsets) {
    const std::vector<platform::InstalledFace> faces = platform::EnumerateInstalledFaces();
    ASSERT_FALSE(faces.empty()) << "fontconfig lists no fonts";
    QStringList families;
    for (const platform::InstalledFace& face : faces) {
        EXPECT_FALSE(face.family.isEmpty());
        EXPECT_FALSE(face.charsets.empty()) << face.family.toStdString();
        families << face.family;
    }
    // If a family came twice, the names would now be fewer than the faces: 10 faces with one
    // repeat leave 9 names.
    families.removeDuplicates();
    EXPECT_EQ(static_cast<size_t>(families.size()), faces.size());
}

TEST(InstalledFonts, TheInstalledCjkFontCoversTheCjkCharsets) {
    const std::vector<platform::InstalledFace> faces = platform::EnumerateInstalledFaces();
    const auto cjk = std::find_if(faces.begin(), faces.end(), [](const platform::InstalledFace& face) {
        return face.family.startsWith(QLatin1String("Noto Sans CJK"));
    });
    if (cjk == faces.end())
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    // All four must be found in the one face picked above, the first whose family name begins so.
    for (int charset : {128, 129, 134, 136})
        EXPECT_NE(std::find(cjk->charsets.begin(), cjk->charsets.end(), charset), cjk->charsets.end()) << charset;
    EXPECT_FALSE(cjk->postscriptName.isEmpty());
}

TEST(InstalledFonts, CodePageFollowsTheLocale) {
    struct Case {
        const char* locale;
        int codePage;
    };
    // The country matters as well as the language: zh_CN gives 936, but zh_TW and zh_HK give 950.
    const Case cases[] = {{"zh_CN", 936},  {"zh_TW", 950},  {"zh_HK", 950},  {"ja_JP", 932},  {"ko_KR", 949},
                          {"ru_RU", 1251}, {"pl_PL", 1250}, {"de_DE", 1252}, {"en_US", 1252}, {"ar_EG", 1256}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::AnsiCodePageOf(QLocale(QString::fromLatin1(c.locale))), c.codePage) << c.locale;
}

}  // namespace
