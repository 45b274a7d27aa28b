// Text helpers and the JSON bodies the service receives.
#include <gtest/gtest.h>

#include <json/value.h>

#include "cloud/JsonReply.h"
#include "cloud/TextUtils.h"

namespace {

using namespace cloud;

// Feeds literal inputs to the text and JSON helpers and compares the results with exact strings or
// numbers. The CloudText cases cover percent-encoding, splitting names and extensions off paths,
// matching a website language, and converting between UTF-8 and wide text. The CloudJson cases pin
// the exact bytes of a written body, then parse replies and read members by type. The tests share
// no state, so their order does not matter.
TEST(CloudText, PercentEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(PercentEncode(QStringLiteral("a b/c")), QStringLiteral("a%20b%2Fc"));
    EXPECT_EQ(PercentEncode(QString::fromUtf8("é")), QStringLiteral("%C3%A9"));
    EXPECT_EQ(PercentEncode(QStringLiteral("A-z_0.9~")), QStringLiteral("A-z_0.9~"));
    EXPECT_EQ(PercentEncode(QStringLiteral("?#&=..")), QStringLiteral("%3F%23%26%3D.."));
    EXPECT_EQ(PercentEncode(QString()), QString());
}

TEST(CloudText, FileNameAndExtensionOfPaths) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
    };
    // Both slash kinds split a path, and the extension is looked for in the last part: the dot in
    // "dir.old" gives "report" none. The extension is lowercased while the name keeps its case, so
    // "Report.PDF" yields "pdf".
    const Case cases[] = {
        {"C:\\a/b\\c.txt", "c.txt", "txt"},
        {"C:\\a\\", "", ""},
        {"C:\\dir.old\\report", "report", ""},
        {"C:\\dir\\Report.PDF", "Report.PDF", "pdf"},
        {"archive.tar.gz", "archive.tar.gz", "gz"},
        {".hidden", ".hidden", "hidden"},
        {"name.", "name.", ""},
        {"/home/u/doc.pdf", "doc.pdf", "pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNameFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(GetFileExtensionFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension)) << c.path;
    }
}

TEST(CloudText, WebSiteLanguages) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "en"}, {"ZH_tw", "zh-TW"}, {"zh-CN", ""}, {"-en", ""}, {"pt-BR", ""}, {"  de ", "de"}, {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(MatchWebSiteLanguage(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

TEST(CloudText, Utf8ConversionsStopAtZero) {
    // The length 5 is needed: without it the string itself would end at the zero byte, and the
    // conversion would have nothing to cut.
    EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(WideToUtf8(QString::fromUtf8("日本")), std::string("\xE6\x97\xA5\xE6\x9C\xAC"));
}

TEST(CloudJson, CompactBodiesSortMembersAndEscapeNonAscii) {
    Json::Value save(Json::objectValue);
    save["objectKey"] = "k";
    save["name"] = "\xE6\x8A\xA5\xE5\x91\x8A.pdf";  // 报告.pdf
    save["md5"] = "";
    EXPECT_EQ(CompactJson(save), "{\"md5\":\"\",\"name\":\"\\u62a5\\u544a.pdf\",\"objectKey\":\"k\"}\n");
}

TEST(CloudJson, MembersReadWithTheirExpectedTypes) {
    Json::Value reply;
    ASSERT_TRUE(ParseJsonText("{/* note */ \"a\": 2.9, \"b\": \"3\", \"s\": \"x\", \"successful\": 1}", reply));
    // A fraction is cut, 2.9 to 2, but the string "3" is not converted and reads as 0. Success
    // likewise takes the number 1 and not the string "true".
    EXPECT_EQ(JsonInt(reply, "a"), 2);
    EXPECT_EQ(JsonInt(reply, "b"), 0);
    EXPECT_EQ(JsonString(reply, "a"), "");
    EXPECT_TRUE(IsSuccessfulReply(reply));
    ASSERT_TRUE(ParseJsonText("{\"successful\": \"true\"}", reply));
    EXPECT_FALSE(IsSuccessfulReply(reply));
    EXPECT_FALSE(ParseJsonText("{broken", reply));
}

TEST(CloudJson, DecimalPrefix) {
    EXPECT_EQ(ParseDecimalPrefix("12ab"), 12);
    EXPECT_EQ(ParseDecimalPrefix("  -7"), -7);
    EXPECT_EQ(ParseDecimalPrefix("x1"), 0);
    // Five billion does not fit in 32 bits, so the result must be a 64-bit number.
    EXPECT_EQ(ParseDecimalPrefix("5000000000"), 5000000000LL);
}

}  // namespace
