// The compare exports: the merged PDF read back by pdfinfo, pdftotext and qpdf, the text
// report's lines, and failures that are reported and leave nothing half written.
#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <QFile>

#include "compare_fixtures.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "translate-compare/compare/ComparisonView.h"
#include "translate-compare/compare/CompareEngine.h"
#include "translate-compare/compare/CompareExports.h"

namespace {

using namespace pelcaro_test;
using namespace compare_test;

// Takes PageWith's default page and overrides its size, so that a page can be told apart by its
// dimensions in pdfinfo's listing.
TestPage Sized(float width, float height, std::vector<TestText> texts) {
    TestPage page = PageWith(std::move(texts));
    page.width = width;
    page.height = height;
    return page;
}

// The /Square annotations of each page: their /C colours as "r g b" texts (qpdf's JSON).
// The /Square annotations of each page: one field of each, as text (for /C its colour as
// 0..255 components).
std::vector<std::vector<std::string>> SquareFields(const QString& path, const std::string& key) {
    // Walks qpdf's page list and follows references into its object table. The result has one
    // entry per page, in page order, and a page without squares still gets an empty entry, so an
    // index into the result is the 0-based page number. If qpdf yields nothing readable the result
    // is empty, which the tests' check for ten entries catches before they index into the colours.
    std::string json;
    pelcaro_test::RunTool({"qpdf", "--json", "--json-key=pages", "--json-key=qpdf", path.toStdString()}, &json);
    Json::Value root;
    Json::Reader().parse(json, root);
    // The "qpdf" element is an array whose second item is the object table. Its keys are the
    // reference text with a prefix, so the reference "7 0 R" is found under "obj:7 0 R".
    const Json::Value& objects = root["qpdf"][1];
    // The table is read through a const reference, so a missing key gives a null value instead of
    // being inserted. The return type is spelled out because a plain lambda would return a copy of
    // the looked-up value.
    const auto value = [&](const Json::Value& reference) -> const Json::Value& {
        return objects["obj:" + reference.asString()]["value"];
    };
    std::vector<std::vector<std::string>> pages;
    for (const Json::Value& page : root["pages"]) {
        std::vector<std::string> colours;
        // A page with no /Annots gives null here, and the loop below then runs zero times.
        const Json::Value& annots = value(page["object"])["/Annots"];
        for (const Json::Value& reference : annots) {
            const Json::Value& annotation = value(reference);
            if (annotation["/Subtype"].asString() != "/Square")
                continue;
            std::string field;
            if (key == "/C") {
                // Components are stored as fractions from 0 to 1. Adding 0.5 before the cast
                // rounds to nearest: 0.898 * 255 is 228.99, which becomes 229, where plain
                // truncation would give 228.
                for (const Json::Value& c : annotation["/C"])
                    field += (field.empty() ? "" : " ") + std::to_string(static_cast<int>(c.asDouble() * 255 + 0.5));
            } else {
                field = annotation[key].asString();
            }
            colours.push_back(field);
        }
        pages.push_back(colours);
    }
    return pages;
}

std::vector<std::vector<std::string>> SquareColours(const QString& path) { return SquareFields(path, "/C"); }

// Compares a three-page file with a five-page one, which gives the tests one modified, one deleted
// and one added word on page 1, two unchanged pages, and two pages that exist in the new file
// alone. Each test gets its own folder and its own engine run.
class CompareExportsTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<TestPage> oldPages;
        std::vector<TestPage> newPages;
        for (int i = 0; i < 3; ++i) {
            oldPages.push_back(PageWith({{72, 600, 12, "page " + std::to_string(i + 1) + " gone"}}));
            newPages.push_back(PageWith({{72, 600, 12, "page " + std::to_string(i + 1) + " gone"}}));
        }
        // "cat" and "dog" share a position, so they pair up as one modified word. "erased" and
        // "inserted" stand at different heights, 400 and 300, so they count as a deletion and an
        // addition instead.
        oldPages[0] = PageWith({{100, 600, 12, "cat"}, {72, 400, 12, "erased"}});
        newPages[0] = PageWith({{100, 600, 12, "dog"}, {72, 300, 12, "inserted"}});
        // The two extra pages have sizes of their own, so a blank put opposite them shows whether
        // it took its partner's size or some default.
        newPages.push_back(Sized(400, 500, {{72, 300, 12, "four"}}));
        newPages.push_back(Sized(300, 350, {{72, 200, 12, "five"}}));
        oldFile = WritePdf(folder, "old.pdf", oldPages);
        newFile = WritePdf(folder, "new.pdf", newPages);
        // A fatal failure here keeps the test body from running, so no test exports from an
        // unfinished comparison.
        ASSERT_EQ(engine.Run(oldFile, newFile, {}), kCompareDone);
    }

    std::filesystem::path folder = NewTempFolder("compare-export");
    CompareSource oldFile;
    CompareSource newFile;
    CompareEngine engine;
};

// Old and new pages alternate: for a 0-based page i the old one is merged page 2i + 1 and the new
// one 2i + 2. The five compared pages therefore make ten, and the fourth pair (i = 3) is a blank
// on page 7 followed by "four" on page 8.
TEST_F(CompareExportsTest, MergedPdfAlternatesPagesWithBlanksSizedLikeTheOtherSide) {
    const QString target = QString::fromStdString((folder / "merged.pdf").string());
    ASSERT_TRUE(WriteMergedComparePdf(oldFile, newFile, engine.pages, 0, target));
    std::string info;
    pelcaro_test::RunTool({"pdfinfo", "-f", "1", "-l", "10", target.toStdString()}, &info);
    // Runs of spaces as one, the way the lines are matched below.
    info.erase(std::unique(info.begin(), info.end(), [](char a, char b) { return a == ' ' && b == ' '; }), info.end());
    EXPECT_NE(info.find("Pages: 10"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 7 size: 400 x 500 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 9 size: 300 x 350 pts"), std::string::npos) << info;
    const auto pageText = [&](int page) {
        std::string text;
        pelcaro_test::RunTool(
            {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), target.toStdString(), "-"}, &text);
        // Drops all white space, including the form feed pdftotext writes after a page, so a blank
        // page compares equal to an empty string and the words "cat" and "erased" read as
        // "caterased".
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\f'; }),
                   text.end());
        return text;
    };
    EXPECT_EQ(pageText(7), "");
    EXPECT_EQ(pageText(9), "");
    EXPECT_EQ(pageText(8), "four");
    EXPECT_EQ(pageText(10), "five");
    EXPECT_EQ(pageText(1), "caterased");
    EXPECT_EQ(pageText(2), "doginserted");

    const auto colours = SquareColours(target);
    ASSERT_EQ(colours.size(), 10u);
    // Old page 1: the deleted word in red, the modified word in orange; new page 1: the
    // added word in green and the modified word in orange.
    auto sorted = [](std::vector<std::string> v) {
        // The order of the squares on a page is not part of what is tested, so both sides are
        // sorted before comparing.
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(colours[0]), sorted({"229 57 53", "251 140 0"}));
    EXPECT_EQ(sorted(colours[1]), sorted({"67 160 71", "251 140 0"}));
    // Index 7 is merged page 8, the new page "four", whose word is an addition; index 6 is the
    // blank opposite it and must carry no mark.
    EXPECT_EQ(colours[7], std::vector<std::string>{"67 160 71"});
    EXPECT_TRUE(colours[6].empty());
}

TEST_F(CompareExportsTest, TheAddedFilterMarksNewPagesOnly) {
    const QString target = QString::fromStdString((folder / "added.pdf").string());
    // The filter number picks the kind of change: 0 keeps all of them, 1 the deleted and 2 the
    // added ones.
    ASSERT_TRUE(WriteMergedComparePdf(oldFile, newFile, engine.pages, 2, target));
    const auto colours = SquareColours(target);
    ASSERT_EQ(colours.size(), 10u);
    int green = 0;
    for (size_t page = 0; page < colours.size(); ++page) {
        for (const std::string& colour : colours[page]) {
            // Indices are 0-based here, so the new pages are the odd ones.
            EXPECT_EQ(page % 2, 1u) << "a square on old page " << page;
            EXPECT_EQ(colour, "67 160 71");
            ++green;
        }
    }
    EXPECT_EQ(green, 3);  // "inserted", "four", "five"
    // Each square carries its note for a reader's comment list.
    const auto notes = SquareFields(target, "/Contents");
    // The "u:" in front is qpdf's JSON marking of a text string, not part of the note itself.
    EXPECT_EQ(notes[1], std::vector<std::string>{"u:Added: inserted"});
    EXPECT_EQ(notes[7], std::vector<std::string>{"u:Added: four"});
}

TEST_F(CompareExportsTest, AMovedSourceFailsAndWritesNothing) {
    const QString target = QString::fromStdString((folder / "never.pdf").string());
    // Works on a copy, so the fixture's own source still names the real file; the changed path
    // names a file that does not exist.
    CompareSource moved = oldFile;
    moved.path += QStringLiteral(".moved");
    EXPECT_FALSE(WriteMergedComparePdf(moved, newFile, engine.pages, 0, target));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(CompareExportsTest, ReportLinesFollowTheFilterOrTheAiAnalysis) {
    const QString crlf = QStringLiteral("\r\n");
    const QString header = QStringLiteral("Document Compare\r\nOLD: o.pdf\r\nNEW: n.pdf\r\n\r\n");
    // With no pages and no AI result the report is just its header, which the later expectations
    // build on.
    EXPECT_EQ(BuildCompareReport("o.pdf", "n.pdf", {}, 0, nullptr), header);
    const QString deletedOnly = BuildCompareReport("o.pdf", "n.pdf", engine.pages, 1, nullptr);
    // Page 2 has no deletions, yet its heading is still expected, followed by a blank line. Only
    // the start is compared because the remaining pages follow.
    EXPECT_TRUE(deletedOnly.startsWith(header + QStringLiteral("Page 1\r\n  [Deleted] erased\r\n\r\nPage 2\r\n\r\n")))
        << deletedOnly.toStdString();
    const QString all = BuildCompareReport("o.pdf", "n.pdf", engine.pages, 0, nullptr);
    EXPECT_TRUE(all.contains(QStringLiteral("  [Modified] cat \u2192 dog\r\n")));
    EXPECT_TRUE(all.contains(QStringLiteral("Page 5\r\n  [Added] five\r\n\r\n")));

    AiCompareResult ai;
    ai.ok = true;
    ai.summary = QStringLiteral("Fees changed");
    ai.changes = {{QStringLiteral("modified"),
                   QString(),
                   QStringLiteral("100"),
                   QStringLiteral("120"),
                   QStringLiteral("Fee up"),
                   {},
                   0,
                   -1}};
    // The deleted-only filter and the local pages are passed on purpose: the expected text holds
    // the AI's modified entry and none of the local changes, so an AI result replaces both.
    EXPECT_EQ(BuildCompareReport("o.pdf", "n.pdf", engine.pages, 1, &ai),
              header + QStringLiteral("Fees changed\r\n\r\n[-] Fee up\r\n  - 100\r\n  + 120\r\n"));
    ai.risks = {QStringLiteral("Cost")};
    // No pages are passed this time, so the risks section has to come from the AI result alone, at
    // the very end after a blank line.
    EXPECT_TRUE(BuildCompareReport("o.pdf", "n.pdf", {}, 0, &ai).endsWith(QStringLiteral("\r\nRisks\r\n  ! Cost\r\n")));
    (void)crlf;
}

TEST_F(CompareExportsTest, TheReportIsUtf8WithAByteOrderMark) {
    const QString target = QString::fromStdString((folder / "report.txt").string());
    ASSERT_TRUE(WriteCompareReport(target, QStringLiteral("Caf\u00e9\r\n")));
    // Compares raw bytes. The literal is split after the byte order mark because a hex escape
    // takes every hex digit that follows, and the "C" of "Caf" would otherwise be read as part of
    // \xBF.
    EXPECT_EQ(ReadFile(folder / "report.txt"),
              "\xEF\xBB\xBF"
              "Caf\xC3\xA9\r\n");
}

TEST_F(CompareExportsTest, AnUnwritablePathIsReportedAndNothingIsOverwrittenHalfway) {
    ComparisonView view;
    view.SetCompareResult(oldFile, newFile, &engine.pages, &engine.revisionStreams, {}, nullptr);
    QString target = QString::fromStdString((folder / "no-such-folder" / "report.txt").string());
    std::vector<QString> messages;
    ComparisonView::Prompts prompts;
    // Captures target by reference, so assigning a new path to it further down redirects the next
    // export without setting the prompts again.
    prompts.savePath = [&](QWidget*, const QString&, const QString&) { return target; };
    prompts.exportChoice = [](QWidget*) { return 2; };
    prompts.message = [&](QWidget*, const QString& text) { messages.push_back(text); };
    view.SetPrompts(prompts);
    view.OnExport();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Failed to export the report."));

    target = QString::fromStdString((folder / "merged.pdf").string());
    // Called directly because the exportChoice prompt above answers 2, the report, and OnExport
    // would write that again.
    view.ExportMergedPdf();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], QStringLiteral("The merged PDF has been exported."));
    // The old file moved away: the export fails and the earlier merged file stays whole.
    const std::string before = ReadFile(folder / "merged.pdf");
    std::filesystem::rename(folder / "old.pdf", folder / "old-moved.pdf");
    view.ExportMergedPdf();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2], QStringLiteral("Failed to export the PDF."));
    // Comparing the whole content shows that the failed export neither truncated nor replaced the
    // earlier file.
    EXPECT_EQ(ReadFile(folder / "merged.pdf"), before);
}

TEST_F(CompareExportsTest, AFileThatForbidsCopyingIsNotExported) {
    // Opened with its user password the file keeps its restriction; the owner password lifts it.
    const std::filesystem::path locked = folder / "locked.pdf";
    // The arguments are the user password "u", the owner password "o" and the key length;
    // --extract=n forbids copying text. The input is new.pdf, so the engine's results for that
    // file fit the locked copy too.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "u", "o", "256", "--extract=n", "--",
                                     newFile.path.toStdString(), locked.string()}),
              0);
    struct Case {
        const char* name;
        std::string password;
        int choice;  // 1 the merged PDF, 2 the report
        const char* message;
    };
    const Case cases[] = {
        {"merged PDF, user password", "u", 1,
         "One of the documents does not allow copying its content, so the comparison cannot be exported."},
        {"report, user password", "u", 2,
         "One of the documents does not allow copying its content, so the comparison cannot be exported."},
        {"merged PDF, owner password", "o", 1, "The merged PDF has been exported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompareSource lockedFile{QString::fromStdString(locked.string()), c.password};
        // Each case has an output name of its own, so a file left by one case cannot satisfy or
        // spoil the existence check of another.
        const std::filesystem::path output = folder / (std::string(c.name) + ".out");
        ComparisonView view;
        view.SetCompareResult(oldFile, lockedFile, &engine.pages, &engine.revisionStreams, {}, nullptr);
        std::vector<QString> messages;
        ComparisonView::Prompts prompts;
        prompts.savePath = [&](QWidget*, const QString&, const QString&) {
            return QString::fromStdString(output.string());
        };
        prompts.exportChoice = [&](QWidget*) { return c.choice; };
        prompts.message = [&](QWidget*, const QString& text) { messages.push_back(text); };
        view.SetPrompts(prompts);
        view.OnExport();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], QString::fromUtf8(c.message));
        const bool allowed = c.password == "o";
        EXPECT_EQ(std::filesystem::exists(output), allowed);
        // Calls the writer without the view, so the restriction has to hold in the writer itself
        // and not just in the view's message. This runs for the report case as well, where the
        // merged PDF must be refused too.
        EXPECT_EQ(WriteMergedComparePdf(oldFile, lockedFile, engine.pages, 0,
                                        QString::fromStdString((folder / "direct.pdf").string())),
                  allowed);
    }
}

}  // namespace
