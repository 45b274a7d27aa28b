// The local compare on pairs of small files: what counts as changed, how runs are grouped and
// paired, the header and footer bands, the ignore options, the load statuses, the worker
// (progress, cancel, only the latest run's result), and agreement with independent readers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "compare_fixtures.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "translate-compare/compare/CompareCharExtraction.h"
#include "translate-compare/compare/CompareEngine.h"
#include "translate-compare/compare/ComparePageSteps.h"
#include "translate-compare/compare/CompareRun.h"

namespace {

using namespace pelcaro_test;
using namespace compare_test;

// Kind and text are all the table compares; the boxes have a test of their own against pdftotext.
struct ExpectedChange {
    int kind;
    QString text;
};

// The outer list of changes has one entry for each page of the longer file, and an empty entry
// means that the page must come out without changes. Empty options stand for the defaults, which
// compare case and spaces but skip the header and footer bands.
struct EngineCase {
    const char* name;
    std::vector<TestPage> oldPages;
    std::vector<TestPage> newPages;
    CompareOptions options;
    std::vector<std::vector<ExpectedChange>> changes;  // per page
};

// The last argument defaults to true as in CompareOptions, so a case that turns on one ignore
// option keeps the bands filtered.
CompareOptions With(bool ignoreCase, bool ignoreSpaces, bool ignoreHeaderFooter = true) {
    CompareOptions options;
    options.ignoreCase = ignoreCase;
    options.ignoreSpaces = ignoreSpaces;
    options.ignoreHeaderFooter = ignoreHeaderFooter;
    return options;
}

// Reorders the arguments for TestText, which takes the size before the text. The position is in
// points from the bottom left of the page, so 770 falls in the header band and 20 in the footer
// band.
TestText Word(float x, float y, const std::string& text, float size = 12) { return TestText{x, y, size, text}; }

// The revision text with "-" before each deleted and "+" before each inserted character.
QString Marked(const RevisionStream& stream) {
    // An unmarked character is one that both files share or a space the stream puts between runs.
    // The marks are not escaped, so texts used with this helper should hold no plus or minus of
    // their own.
    QString marked;
    for (const RevisionChar& r : stream)
        marked += r.kind == kRevisionDeleted    ? QStringLiteral("-") + QChar(r.code)
                  : r.kind == kRevisionInserted ? QStringLiteral("+") + QChar(r.code)
                                                : QString(QChar(r.code));
    return marked;
}

class CompareEngineTest : public testing::Test {
protected:
    std::filesystem::path folder = NewTempFolder("compare");
};

TEST_F(CompareEngineTest, ChangesOfEachEdgeCase) {
    const auto page = [](std::vector<TestText> texts) { return PageWith(std::move(texts)); };
    // Some rows turn on small distances. A shift of 2 points along both axes still counts as the
    // same place, a shift of 3 along one does not, and then even equal text is reported as
    // modified. In "ab cd" the two letters take 13.344 and the space 3.336, so a separate "cd" at
    // 116.68 lies where it was drawn before. At 101.74 "world" stands 0.932 left of its usual
    // 102.672: its letters still match, but the gap of 2.404 is too narrow to pass for the drawn
    // space. Between two gaps the same narrowing is no change, as no drawn character was lost.
    const EngineCase cases[] = {
        {"identical", {page({Word(72, 600, "Same words here")})}, {page({Word(72, 600, "Same words here")})}, {}, {{}}},
        {"moved 2 pt", {page({Word(100, 600, "Shift")})}, {page({Word(102, 602, "Shift")})}, {}, {{}}},
        {"moved 3 pt",
         {page({Word(100, 600, "Shift")})},
         {page({Word(103, 600, "Shift")})},
         {},
         {{{kChangeModified, QStringLiteral("Shift \u2192 Shift")}}}},
        {"replaced word",
         {page({Word(100, 600, "cat")})},
         {page({Word(100, 600, "dog")})},
         {},
         {{{kChangeModified, QStringLiteral("cat \u2192 dog")}}}},
        {"page only in new",
         {page({Word(72, 600, "one")})},
         {page({Word(72, 600, "one")}), page({Word(72, 600, "extra")})},
         {},
         {{}, {{kChangeAdded, QStringLiteral("extra")}}}},
        {"page only in old",
         {page({Word(72, 600, "one")}), page({Word(72, 600, "gone")})},
         {page({Word(72, 600, "one")})},
         {},
         {{}, {{kChangeDeleted, QStringLiteral("gone")}}}},
        // "bbb" lies nearer "ccc" than "aaa" does: it is paired, "aaa" stays deleted.
        {"two deleted runs for one added",
         {page({Word(120, 600, "aaa"), Word(170, 600, "bbb")})},
         {page({Word(150, 600, "ccc")})},
         {},
         {{{kChangeDeleted, QStringLiteral("aaa")}, {kChangeModified, QStringLiteral("bbb \u2192 ccc")}}}},
        {"far apart stays two",
         {page({Word(72, 600, "left")})},
         {page({Word(400, 600, "right")})},
         {},
         {{{kChangeDeleted, QStringLiteral("left")}, {kChangeAdded, QStringLiteral("right")}}}},
        {"header band ignored",
         {page({Word(72, 770, "Top"), Word(72, 600, "body")})},
         {page({Word(72, 770, "Xyz"), Word(72, 600, "body")})},
         {},
         {{}}},
        {"header band compared",
         {page({Word(72, 770, "Top"), Word(72, 600, "body")})},
         {page({Word(72, 770, "Xyz"), Word(72, 600, "body")})},
         With(false, false, false),
         {{{kChangeModified, QStringLiteral("Top \u2192 Xyz")}}}},
        {"footer band ignored",
         {page({Word(72, 20, "foot"), Word(72, 600, "body")})},
         {page({Word(72, 20, "feet"), Word(72, 600, "body")})},
         {},
         {{}}},
        {"case differs",
         {page({Word(100, 600, "o", 6)})},
         {page({Word(100, 600, "O", 6)})},
         {},
         {{{kChangeModified, QStringLiteral("o \u2192 O")}}}},
        {"case ignored", {page({Word(100, 600, "o", 6)})}, {page({Word(100, 600, "O", 6)})}, With(true, false), {{}}},
        {"spaces ignored",
         {page({Word(100, 600, "ab cd")})},
         {page({Word(100, 600, "ab"), Word(116.68f, 600, "cd")})},
         With(false, true),
         {{}}},
        // "Hello" ends at 99.336 and a space is 3.336 wide, so "world" follows at 102.672.
        {"space removed, words moved together",
         {page({Word(72, 600, "Hello world")})},
         {page({Word(72, 600, "Hello"), Word(101.74f, 600, "world")})},
         {},
         {{{kChangeDeleted, QStringLiteral(" ")}}}},
        {"space added, words moved apart",
         {page({Word(72, 600, "Hello"), Word(101.74f, 600, "world")})},
         {page({Word(72, 600, "Hello world")})},
         {},
         {{{kChangeAdded, QStringLiteral(" ")}}}},
        {"space drawn as a gap of its width",
         {page({Word(72, 600, "Hello world")})},
         {page({Word(72, 600, "Hello"), Word(102.672f, 600, "world")})},
         {},
         {{}}},
        // The reader's gap between two removed words keeps them apart.
        {"removed words keep their gap",
         {page({Word(72, 600, "Hello"), Word(102.672f, 600, "world")})},
         {page({Word(72, 500, "other")})},
         {},
         {{{kChangeDeleted, QStringLiteral("Hello world")}, {kChangeAdded, QStringLiteral("other")}}}},
        {"gap between drawn words narrowed",
         {page({Word(72, 600, "Hello"), Word(102.672f, 600, "world")})},
         {page({Word(72, 600, "Hello"), Word(101.74f, 600, "world")})},
         {},
         {{}}},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CompareSource oldFile = WritePdf(folder, std::string(c.name) + "-old.pdf", c.oldPages);
        const CompareSource newFile = WritePdf(folder, std::string(c.name) + "-new.pdf", c.newPages);
        CompareEngine engine;
        ASSERT_EQ(engine.Run(oldFile, newFile, c.options), kCompareDone);
        // A page that exists in one file alone still gets a result and a stream, so both lists are
        // as long as the longer file.
        ASSERT_EQ(engine.pages.size(), c.changes.size());
        ASSERT_EQ(engine.revisionStreams.size(), c.changes.size());
        for (size_t p = 0; p < c.changes.size(); ++p) {
            const ComparePageResult& page = engine.pages[p];
            EXPECT_EQ(page.pageIndex, static_cast<int>(p));
            // The sizes must agree before the loop indexes both lists. Changes are then matched by
            // position, so their order within a page is part of what the table expects.
            ASSERT_EQ(page.changes.size(), c.changes[p].size()) << "page " << p;
            // The kind of a change is the index into this array, so the three kind constants have
            // to stay distinct and within 0 to 2.
            int counts[3] = {0, 0, 0};
            for (size_t i = 0; i < page.changes.size(); ++i) {
                EXPECT_EQ(page.changes[i].kind, c.changes[p][i].kind) << i;
                EXPECT_EQ(page.changes[i].text, c.changes[p][i].text) << i;
                ++counts[page.changes[i].kind];
            }
            EXPECT_EQ(page.deletedCount, counts[kChangeDeleted]);
            EXPECT_EQ(page.addedCount, counts[kChangeAdded]);
            EXPECT_EQ(page.modifiedCount, counts[kChangeModified]);
        }
    }
}

// Page 1 is in both files and has to be kept text throughout; page 2 is in the new file alone, so
// its whole stream is inserted.
TEST_F(CompareEngineTest, RevisionStreamsMarkKeptDeletedAndInsertedText) {
    const CompareSource oldFile = WritePdf(folder, "old.pdf", {PageWith({Word(100, 600, "cat")})});
    const CompareSource newFile =
        WritePdf(folder, "new.pdf", {PageWith({Word(100, 600, "cat")}), PageWith({Word(72, 500, "new")})});
    CompareEngine engine;
    ASSERT_EQ(engine.Run(oldFile, newFile, {}), kCompareDone);
    ASSERT_EQ(engine.revisionStreams.size(), 2u);
    QString same;
    for (const RevisionChar& r : engine.revisionStreams[0]) {
        EXPECT_EQ(r.kind, kRevisionSame);
        same += QChar(r.code);
    }
    EXPECT_EQ(same, QStringLiteral("cat"));
    QString inserted;
    for (const RevisionChar& r : engine.revisionStreams[1]) {
        EXPECT_EQ(r.kind, kRevisionInserted);
        // The word was drawn at a height of 500, so an inserted character carries the baseline of
        // the new file.
        EXPECT_NEAR(r.baselineY, 500, 0.5);
        inserted += QChar(r.code);
    }
    EXPECT_EQ(inserted, QStringLiteral("new"));
}

TEST_F(CompareEngineTest, InsertionsFollowTheDeletedRunAfterTheirAnchor) {
    // "ab xy cd" becomes "ab zz cd": the stream keeps reading order with the new word after
    // the deleted one, a space between them; a change inside a word stays joined.
    const CompareSource oldFile = WritePdf(folder, "old.pdf", {PageWith({Word(100, 600, "ab xy cd")})});
    const CompareSource newFile = WritePdf(folder, "new.pdf", {PageWith({Word(100, 600, "ab zz cd")})});
    CompareEngine engine;
    ASSERT_EQ(engine.Run(oldFile, newFile, {}), kCompareDone);
    // Neither space beside the changed word is marked, and the plain space between the struck and
    // the new word belongs to the stream alone: each file has just two spaces, the stream three.
    EXPECT_EQ(Marked(engine.revisionStreams[0]), QStringLiteral("ab -x-y +z+z cd"));
    const CompareSource oldWord = WritePdf(folder, "old-word.pdf", {PageWith({Word(100, 600, "ab cat cd")})});
    const CompareSource newWord = WritePdf(folder, "new-word.pdf", {PageWith({Word(100, 600, "ab cut cd")})});
    // The same engine runs a second time, so Run has to replace the streams of the first pair and
    // not add to them.
    ASSERT_EQ(engine.Run(oldWord, newWord, {}), kCompareDone);
    // Letters are compared one by one: c and t are kept, and just the a gives way to the u, with
    // no space put between the two.
    EXPECT_EQ(Marked(engine.revisionStreams[0]), QStringLiteral("ab c-a+ut cd"));
}

TEST_F(CompareEngineTest, RevisionTextKeepsGapsAndStrikesARemovedSpace) {
    // A gap in both files reads as a space; a drawn space whose words moved together is
    // struck; the gap left in its place is no text of its own.
    struct Case {
        const char* name;
        std::vector<TestText> oldTexts;
        std::vector<TestText> newTexts;
        QString marked;
    };
    // Where the page keeps no character, as in the last two rows, an insertion has nothing to
    // follow and stands at the head of the stream, although it was drawn lower on the page than
    // the deleted text. The plain space after it parts the two runs. A gap inside a run takes the
    // mark of that run: it is struck between Hello and world, and inserted between the added lines
    // one and two, which were drawn 20 points apart.
    const Case cases[] = {
        {"gap in both",
         {Word(72, 600, "Hello"), Word(102.672f, 600, "world")},
         {Word(72, 600, "Hello"), Word(102.672f, 600, "world")},
         QStringLiteral("Hello world")},
        {"space removed",
         {Word(72, 600, "Hello world")},
         {Word(72, 600, "Hello"), Word(101.74f, 600, "world")},
         QStringLiteral("Hello- world")},
        {"space added",
         {Word(72, 600, "Hello"), Word(101.74f, 600, "world")},
         {Word(72, 600, "Hello world")},
         QStringLiteral("Hello+ world")},
        {"gap inside a removed phrase",
         {Word(72, 600, "Hello"), Word(102.672f, 600, "world")},
         {Word(72, 500, "other")},
         QStringLiteral("+o+t+h+e+r -H-e-l-l-o- -w-o-r-l-d")},
        // Added lines drawn on one old line stay apart.
        {"added lines",
         {Word(72, 600, "Hello")},
         {Word(72, 500, "one"), Word(72, 480, "two")},
         QStringLiteral("+o+n+e+ +t+w+o -H-e-l-l-o")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompareSource oldFile = WritePdf(folder, std::string(c.name) + "-old.pdf", {PageWith(c.oldTexts)});
        const CompareSource newFile = WritePdf(folder, std::string(c.name) + "-new.pdf", {PageWith(c.newTexts)});
        CompareEngine engine;
        ASSERT_EQ(engine.Run(oldFile, newFile, {}), kCompareDone);
        EXPECT_EQ(Marked(engine.revisionStreams[0]), c.marked);
    }
}

TEST(CompareBands, TheHeaderLimitIsStrict) {
    // A character centred exactly on the band's edge is still compared; just above it is not.
    const float height = 792;
    const CompareOptions options;
    // Worked out in float just as the limit is expected to be, since a differently rounded edge
    // would make the exact comparison below meaningless.
    const float edge = (1 - options.headerRatio) * height;
    EXPECT_FALSE(InHeaderFooterBand(edge, height, options));
    // nextafter gives the closest float above the edge, so the pair of checks tells a strict
    // comparison from one that includes the edge. The footer is tested the same way, downwards.
    EXPECT_TRUE(InHeaderFooterBand(std::nextafter(edge, 1000.0f), height, options));
    const float foot = height * options.footerRatio;
    EXPECT_FALSE(InHeaderFooterBand(foot, height, options));
    EXPECT_TRUE(InHeaderFooterBand(std::nextafter(foot, 0.0f), height, options));
    EXPECT_FALSE(InHeaderFooterBand(5000, 0, options));  // a page without height is not filtered
}

TEST(CompareRuns, ZeroHeightRunsAreNeverPaired) {
    // Both boxes run from 10 to 30 at the same height of 600, so they cover each other fully
    // sideways and would be natural partners; the missing height alone keeps them apart. The list
    // has to come back with both entries in their old order.
    std::vector<CompareChange> changes = {{0, kChangeDeleted, 10, 600, 30, 600, QStringLiteral("a")},
                                          {0, kChangeAdded, 10, 600, 30, 600, QStringLiteral("b")}};
    PairIntoModified(changes);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, kChangeDeleted);
    EXPECT_EQ(changes[1].kind, kChangeAdded);
}

TEST(CompareRuns, SmallFontsEndRunsAtOneAndAHalfPoints) {
    // Each character is 1 point wide, so the gap to the next one is its left minus the previous
    // left minus 1: 2.4 - 0 - 1 is 1.4, and 5 - 2.4 - 1 is 1.6. Code and key are the same, as no
    // case is being ignored.
    const auto at = [](float left, uint16_t code, float size) {
        CompareChar c;
        c.code = c.key = code;
        c.left = left;
        c.right = left + 1;
        c.bottom = 600;
        c.top = 602;
        c.fontSize = size;
        return c;
    };
    std::vector<CompareChange> changes;
    // A 2-point font: a gap of 1.4 keeps the run (with a space, over 0.6), 1.6 ends it.
    BuildChangeRuns({at(0, 'a', 2), at(2.4f, 'b', 2), at(5, 'c', 2)}, 0, kChangeAdded, changes);
    // Two runs come out of three characters: a and b with a space between them, and c alone.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].text, QStringLiteral("a b"));
    EXPECT_EQ(changes[1].text, QStringLiteral("c"));
    // No size reported: 10 is used, so a gap of 5 keeps the run and puts a space in it.
    changes.clear();
    BuildChangeRuns({at(0, 'a', 0), at(6, 'b', 0)}, 0, kChangeAdded, changes);
    // The list was emptied first, so this count belongs to the second call alone. The gap is 6 - 0
    // - 1 = 5, which would end a run under the 1.5 points that hold for the small font.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].text, QStringLiteral("a b"));
}

TEST_F(CompareEngineTest, LoadFailuresGiveTheirStatus) {
    const CompareSource good = WritePdf(folder, "good.pdf", {PageWith({Word(72, 600, "x")})});
    // The name ends in .pdf but the content does not fit, so the status has to come from reading
    // the file and not from its name.
    WriteFile(folder / "text.pdf", "plain text, no PDF");
    const CompareSource notPdf{QString::fromStdString((folder / "text.pdf").string()), {}};
    const CompareSource missing{QString::fromStdString((folder / "missing.pdf").string()), {}};
    PdfBuilder locked;
    // The first password is the one needed to open the file, the second the owner's; the last case
    // below uses the first.
    locked.AddPage(PageWith({Word(72, 600, "x")})).SetPasswords("open", "owner");
    locked.WriteTo(folder / "locked.pdf");
    const CompareSource lockedNoPassword{QString::fromStdString((folder / "locked.pdf").string()), {}};
    const CompareSource lockedWithPassword{lockedNoPassword.path, "open"};
    struct Case {
        CompareSource oldFile, newFile;
        int status;
    };
    // One side at a time is at fault, so each status can be traced to the old or the new file;
    // which one is reported when both fail is left open here. A missing path has a single status
    // for both sides.
    const Case cases[] = {
        {{}, good, kCompareNoPath},
        {good, {}, kCompareNoPath},
        {missing, good, kCompareOldCannotRead},
        {notPdf, good, kCompareOldNotPdf},
        {lockedNoPassword, good, kCompareOldPassword},
        {good, missing, kCompareNewCannotRead},
        {good, notPdf, kCompareNewNotPdf},
        {good, lockedNoPassword, kCompareNewPassword},
        {good, lockedWithPassword, kCompareDone},
    };
    for (const Case& c : cases) {
        CompareEngine engine;
        EXPECT_EQ(engine.Run(c.oldFile, c.newFile, {}), c.status)
            << c.oldFile.path.toStdString() << " / " << c.newFile.path.toStdString();
        if (c.status != kCompareDone) {
            // A failed load must leave no page results that a caller could take for a compare
            // without differences.
            EXPECT_TRUE(engine.pages.empty());
        }
    }
}

TEST_F(CompareEngineTest, ChangeBoxesAgreeWithPdftotextWithinOnePoint) {
    const CompareSource oldFile =
        WritePdf(folder, "old.pdf", {PageWith({Word(100, 600, "cat"), Word(300, 400, "gone")})});
    const CompareSource newFile =
        WritePdf(folder, "new.pdf", {PageWith({Word(100, 600, "dog"), Word(72, 200, "fresh")})});
    CompareEngine engine;
    ASSERT_EQ(engine.Run(oldFile, newFile, {}), kCompareDone);
    const auto oldWords = PdftotextWords(oldFile.path, 0);
    const auto newWords = PdftotextWords(newFile.path, 0);
    // A word that is not found is recorded as a failure and answered with an empty box, so the
    // test goes on and the box checks for that word fail as well.
    const auto find = [](const std::vector<WordBox>& words, const std::string& word) {
        for (const WordBox& box : words)
            if (box.word == word)
                return box;
        ADD_FAILURE() << "pdftotext has no word " << word;
        return WordBox{};
    };
    const WordBox cat = find(oldWords, "cat");
    const WordBox dog = find(newWords, "dog");
    const WordBox gone = find(oldWords, "gone");
    const WordBox fresh = find(newWords, "fresh");
    // A modified change covers both words, so its box is the union of the two. Heights grow
    // upwards: the top is the larger value and the bottom the smaller one.
    const WordBox modified{"", std::min(cat.left, dog.left), std::max(cat.top, dog.top), std::max(cat.right, dog.right),
                           std::min(cat.bottom, dog.bottom)};
    const std::pair<QString, WordBox> expected[] = {
        {QStringLiteral("cat \u2192 dog"), modified},
        {QStringLiteral("gone"), gone},
        {QStringLiteral("fresh"), fresh},
    };
    ASSERT_EQ(engine.pages.size(), 1u);
    ASSERT_EQ(engine.pages[0].changes.size(), 3u);
    for (const auto& [text, box] : expected) {
        SCOPED_TRACE(text.toStdString());
        // Changes are looked up by text, as their order on the page is not the matter of this
        // test.
        const auto found = std::find_if(engine.pages[0].changes.begin(), engine.pages[0].changes.end(),
                                        [&](const CompareChange& c) { return c.text == text; });
        ASSERT_NE(found, engine.pages[0].changes.end());
        EXPECT_NEAR(found->left, box.left, 1.0);
        EXPECT_NEAR(found->right, box.right, 1.0);
        // Vertically the engine's boxes span the font's whole height, pdftotext's its ascent
        // and descent as it reads them: the boxes overlap in the line instead.
        EXPECT_GT(std::min(found->top, box.top) - std::max(found->bottom, box.bottom), 0.5 * (box.top - box.bottom));
    }
}

TEST_F(CompareEngineTest, ComparepdfAgreesOnWhichPairsDiffer) {
    // An independent tool is a second opinion, not a requirement: the test is skipped where which
    // does not find it.
    if (pelcaro_test::RunTool({"which", "comparepdf"}) != 0)
        GTEST_SKIP() << "comparepdf is not installed";
    struct Case {
        const char* name;
        std::vector<TestPage> oldPages, newPages;
    };
    // The words stand at a height of 600, clear of the header and footer bands, so the default
    // options hide nothing from the engine that comparepdf would see.
    const Case cases[] = {
        {"same", {PageWith({Word(72, 600, "Alpha beta")})}, {PageWith({Word(72, 600, "Alpha beta")})}},
        {"word", {PageWith({Word(72, 600, "Alpha beta")})}, {PageWith({Word(72, 600, "Alpha gamma")})}},
        {"page",
         {PageWith({Word(72, 600, "Alpha")})},
         {PageWith({Word(72, 600, "Alpha")}), PageWith({Word(72, 600, "b")})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompareSource a = WritePdf(folder, std::string(c.name) + "-a.pdf", c.oldPages);
        const CompareSource b = WritePdf(folder, std::string(c.name) + "-b.pdf", c.newPages);
        CompareEngine engine;
        ASSERT_EQ(engine.Run(a, b, {}), kCompareDone);
        bool differs = false;
        for (const ComparePageResult& page : engine.pages)
            differs = differs || !page.changes.empty();
        // An exit status of 0 is taken as no difference and any other as a difference. The yes or
        // no for the whole pair is compared, not the places where it differs.
        const int status = pelcaro_test::RunTool(
            {"comparepdf", "--compare=text", "--verbose=0", a.path.toStdString(), b.path.toStdString()});
        EXPECT_EQ(differs, status != 0) << "comparepdf status " << status;
    }
}

// Three runs go through one CompareRun: the first is replaced at once, the second runs to its end
// and the third is cancelled. Thirty pages give the worker something to do while the test thread
// moves on to the next call.
TEST_F(CompareEngineTest, TheWorkerReportsProgressCancelsAndKeepsOnlyTheLatestRun) {
    std::vector<TestPage> pages;
    for (int i = 0; i < 30; ++i)
        pages.push_back(PageWith({Word(72, 600, "page text " + std::to_string(i))}));
    const CompareSource a = WritePdf(folder, "a.pdf", pages);
    // Just the last page differs, so finding that change shows that the run got through the whole
    // file.
    pages[29] = PageWith({Word(72, 600, "changed")});
    const CompareSource b = WritePdf(folder, "b.pdf", pages);

    CompareRun run;
    std::vector<std::pair<int, int>> progress;
    std::vector<CompareOutcome> outcomes;
    run.SetProgressSink([&](int done, int total) { progress.emplace_back(done, total); });
    run.SetFinishSink([&](CompareOutcome outcome) { outcomes.push_back(std::move(outcome)); });
    // The sinks fill the lists while events are being handled, so the wait has to keep pumping
    // them; it stops when the run is over or after 60 seconds.
    const auto waitForEnd = [&] {
        QElapsedTimer timer;
        timer.start();
        while (run.IsRunning() && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };

    run.Start(a, b, {});
    // The files are swapped, so the path of the old file in the outcome tells which of the two
    // runs it came from. Start returns the run's number, which the outcome carries as its
    // generation.
    const int second = run.Start(b, a, {});  // replaces the first
    waitForEnd();
    // A replaced run must not deliver an outcome, not even a cancelled one; a second entry here
    // would be the first run's.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].generation, second);
    EXPECT_EQ(outcomes[0].status, kCompareDone);
    EXPECT_EQ(outcomes[0].oldFile.path, b.path);
    ASSERT_EQ(outcomes[0].pages.size(), 30u);
    EXPECT_FALSE(outcomes[0].pages[29].changes.empty());
    ASSERT_FALSE(progress.empty());
    // The last report alone is checked, because the list may also hold reports from before the
    // first run was replaced.
    EXPECT_EQ(progress.back(), std::make_pair(30, 30));

    outcomes.clear();
    run.Start(a, b, {});
    run.Cancel();
    waitForEnd();
    // Unlike a replaced run, a cancelled one does report its end, with a status of its own and
    // without the pages it may already have compared.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].status, kCompareCancelled);
    EXPECT_TRUE(outcomes[0].pages.empty());
}

}  // namespace
