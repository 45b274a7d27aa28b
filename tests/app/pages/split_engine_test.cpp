// Splitting a file into several: the parts and their pages, read back with qpdf; names that
// stay in the folder and replace nothing; and parts that could not be written, reported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "app/frame/unwritable_folder.h"
#include "base/engine/EngineHandle.h"
#include "pages/SplitEngine.h"
#include "pdsdk.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Pages, and the part files a split wrote, read back by an independent tool.
int PagesOf(const QString& path) {
    // A nonzero result from qpdf's check gives -1, which matches no expected page count, so a
    // damaged part fails the same comparison as one of the wrong length. stoi stops at the newline
    // after the number.
    std::string output;
    if (pelcaro_test::RunTool({"qpdf", "--check", path.toStdString()}) != 0)
        return -1;
    pelcaro_test::RunTool({"qpdf", "--show-npages", path.toStdString()}, &output);
    return std::stoi(output);
}

// A part's outline as mutool reads it: one line a bookmark, a tab a level, then its title and
// the page it leads to.
std::string OutlineOf(const QString& path) {
    std::istringstream lines(pelcaro_test::ToolOutput({"mutool", "show", path.toStdString(), "outline"}));
    std::string output;
    for (std::string line; std::getline(lines, line);) {
        // Without the mark of an open or closed entry, nor the target's details after the "&".
        if (!line.empty() && (line[0] == '-' || line[0] == '+' || line[0] == '|'))
            line.erase(0, 1);
        // Without an "&", find returns npos and substr keeps the whole line. A title that itself
        // held an "&" would be cut there too, so the outlines compared this way use none.
        output += line.substr(0, line.find('&')) + "\n";
    }
    return output;
}

// The order of the paths is kept, so comparing the names also checks the order in which the report
// lists the parts.
std::vector<std::string> NamesOf(const QStringList& paths) {
    std::vector<std::string> names;
    for (const QString& path : paths)
        names.push_back(QFileInfo(path).fileName().toStdString());
    return names;
}

// Pages of about 0.4 MB each: an image of noise that no compression makes smaller.
std::string NoisyPages(int count) {
    // The fixed seed gives the same bytes on every run, and so the same part sizes.
    std::mt19937 random(7);
    // An object's number is its index plus one: the catalog is 1 and the page tree 2. The page
    // tree stays empty until the loop has collected its kids.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int n = 0; n < count; ++n) {
        // Each page adds three objects in this order: page, image, contents. The first page is 3
        // with image 4 and contents 5, the next is 6. Adding an object in between would break the
        // references page + 1 and page + 2.
        const int page = static_cast<int>(objects.size()) + 1;
        // Three bytes a pixel make 370 * 370 * 3 = 410,700 bytes, matching the width, height and
        // colour space declared for the image below.
        std::string pixels(370 * 370 * 3, '\0');
        for (char& byte : pixels)
            byte = static_cast<char>(random() & 0xFF);
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im " +
                          std::to_string(page + 1) + " 0 R >> >> /Contents " + std::to_string(page + 2) + " 0 R >>");
        objects.push_back(pelcaro_test::RawStream(
            pixels,
            "/Type /XObject /Subtype /Image /Width 370 /Height 370 /ColorSpace /DeviceRGB /BitsPerComponent 8"));
        objects.push_back(pelcaro_test::RawStream("q 500 0 0 500 50 100 cm /Im Do Q"));
        kids += std::to_string(page) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
    return pelcaro_test::RawPdf(objects);
}

// Holds the open document together with the path it was loaded from, since the split functions
// take both and must be given a matching pair. Tests call Open or OpenPages first, then split into
// the folder that Naming supplies.
class SplitEngineTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the SDK is loaded before Open creates a
    // document.
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    void Open(const fs::path& file) {
        source_ = QString::fromStdString(file.string());
        document_.reset(PDSDK_NewDocument());
        const std::u16string path = source_.toStdU16String();
        ASSERT_EQ(document_->LoadFromFileW(path.c_str(), 0), kLoadSuccess);
    }

    // An outline item is a title, a page counted from zero and its children. The file is called
    // a.pdf, matching the base name in Naming, which the tests on name clashes depend on.
    void OpenPages(int count, std::vector<pelcaro_test::TestOutlineItem> outline = {}) {
        pelcaro_test::PdfBuilder builder;
        builder.AddPages(count);
        if (!outline.empty())
            builder.SetOutline(outline);
        Open(builder.WriteTo(pelcaro_test::NewTempFolder("source") / "a.pdf"));
    }

    // Each call asks for a folder of its own, so the passes of a loop do not meet each other's
    // files and get numbered names because of them.
    SplitNaming Naming() {
        SplitNaming naming;
        naming.folder = QString::fromStdString(pelcaro_test::NewTempFolder("parts").string());
        naming.baseName = QStringLiteral("a");
        return naming;
    }

    QString source_;
    EngineDocument document_;
};

TEST_F(SplitEngineTest, PartsOfAPageCountAreNamedByLabelAndNumber) {
    OpenPages(10);
    const struct {
        const char* name;
        bool useLabel;
        bool before;
        std::vector<std::string> files;
    } cases[] = {
        {"label before", true, true, {"Part 1-a.pdf", "Part 2-a.pdf", "Part 3-a.pdf", "Part 4-a.pdf"}},
        {"label after", true, false, {"a-Part 1.pdf", "a-Part 2.pdf", "a-Part 3.pdf", "a-Part 4.pdf"}},
        {"no label: the number still tells the parts apart", false, true, {"a 1.pdf", "a 2.pdf", "a 3.pdf", "a 4.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplitNaming naming = Naming();
        naming.useLabel = c.useLabel;
        naming.labelBefore = c.before;
        const SplitReport report = SplitByPageCount(*document_, source_, 3, naming);
        // Stops here on a mismatch, because the loop below indexes four written parts.
        ASSERT_EQ(NamesOf(report.written), c.files);
        EXPECT_TRUE(report.failed.isEmpty());
        // Ten pages in threes leave one page for the last part.
        const int expected[] = {3, 3, 3, 1};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(PagesOf(report.written[k]), expected[k]) << k;
    }
}

TEST_F(SplitEngineTest, ExistingFilesAndTheSourceAreNeverReplacedUnlessOverwritingWasChosen) {
    OpenPages(3);
    SplitNaming naming = Naming();
    naming.useLabel = false;
    // The parts go to the source's own folder under its own name.
    naming.folder = QFileInfo(source_).absolutePath();
    const std::string sourceBytes = pelcaro_test::ReadFile(source_.toStdString());
    // Five pages a part is more than the document's three, so there is a single part and it needs
    // no number. Its plain name would be a.pdf, the source itself, so it becomes a_1.pdf.
    const SplitReport first = SplitByPageCount(*document_, source_, 5, naming);
    ASSERT_EQ(NamesOf(first.written), std::vector<std::string>{"a_1.pdf"});
    EXPECT_EQ(pelcaro_test::ReadFile(source_.toStdString()), sourceBytes);

    // Now a.pdf and a_1.pdf are both taken, and without overwriting the next name is a_2.pdf.
    const SplitReport second = SplitByPageCount(*document_, source_, 5, naming);
    EXPECT_EQ(NamesOf(second.written), std::vector<std::string>{"a_2.pdf"});
    naming.overwrite = true;
    // Overwriting lets a_1.pdf be replaced but still passes over a.pdf, because the document being
    // read is stored there.
    const SplitReport third = SplitByPageCount(*document_, source_, 5, naming);
    EXPECT_EQ(NamesOf(third.written), std::vector<std::string>{"a_1.pdf"})
        << "overwriting takes the first free of the source";
    EXPECT_EQ(pelcaro_test::ReadFile(source_.toStdString()), sourceBytes);
    EXPECT_EQ(PagesOf(third.written[0]), 3);
}

TEST_F(SplitEngineTest, AHardLinkToTheSourceIsTheSourceEvenWhenOverwritingWasChosen) {
    OpenPages(3);
    SplitNaming naming = Naming();
    naming.useLabel = false;
    naming.overwrite = true;
    // The part's own name in the chosen folder is another name of the open document.
    const fs::path link = fs::path(naming.folder.toStdString()) / "a.pdf";
    // The link has a different path but is the same file, so comparing paths as text would not
    // recognise the source. Hard links cannot cross file systems, so both temporary folders must
    // be on one.
    fs::create_hard_link(source_.toStdString(), link);
    const std::string sourceBytes = pelcaro_test::ReadFile(source_.toStdString());
    const SplitReport report = SplitByPageCount(*document_, source_, 5, naming);
    EXPECT_EQ(NamesOf(report.written), std::vector<std::string>{"a_1.pdf"});
    EXPECT_EQ(pelcaro_test::ReadFile(source_.toStdString()), sourceBytes);
    // Replacing the link with a new file would leave the source's bytes intact and pass the check
    // above, but the count would drop to 1.
    EXPECT_EQ(fs::hard_link_count(link), 2u);
}

TEST_F(SplitEngineTest, BookmarkTitlesBecomeSafeNamesInsideTheFolder) {
    // Pages count from zero, so the bookmarks at 2, 4, 6, 8 and 10 each start a two-page part, and
    // pages 0 and 1 before them form the part named 0. "back" leads to page 3, behind the bookmark
    // before it, and starts no part.
    OpenPages(12, {{"../x", 2, {}}, {"a/b", 4, {}}, {"A", 6, {}}, {"A", 8, {}}, {"", 10, {}}, {"back", 3, {}}});
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        SplitNaming naming = Naming();
        naming.overwrite = overwrite;
        const SplitReport report = SplitByBookmarks(*document_, source_, naming);
        // The second "A" becomes A_1 even when overwriting, or it would replace a part written
        // moments earlier in the same split. The untitled sixth part is named by its number.
        EXPECT_EQ(NamesOf(report.written),
                  (std::vector<std::string>{"0.pdf", "_x.pdf", "a_b.pdf", "A.pdf", "A_1.pdf", "6.pdf"}));
        for (const QString& part : report.written) {
            EXPECT_EQ(QFileInfo(part).absolutePath(), QDir(naming.folder).absolutePath());
            EXPECT_EQ(PagesOf(part), 2) << part.toStdString();
        }
        // Counting the files on disk catches a part that replaced another, or a stray file that
        // the report does not list.
        EXPECT_EQ(QDir(naming.folder).entryList(QDir::Files).size(), 6);
    }
}

TEST_F(SplitEngineTest, EachPartKeepsTheBookmarksThatLeadIntoIt) {
    // Pages 1-3 make the first part and 4-6 the second. A bookmark leading into the other part
    // is left out and what it holds for this part moves up in its place.
    OpenPages(6, {{"One", 0, {{"One.a", 1, {}}, {"Far", 4, {{"Near", 2, {}}}}}}, {"Two", 3, {{"Two.a", 5, {}}}}});
    const SplitReport report = SplitByPageCount(*document_, source_, 3, Naming());
    ASSERT_EQ(report.written.size(), 2);
    // "Near" leads to page 2, inside this part, but its parent "Far" leads to page 4, so "Near"
    // moves up to sit under "One".
    EXPECT_EQ(OutlineOf(report.written[0]),
              "\t\"One\"\t#page=1\n"
              "\t\t\"One.a\"\t#page=2\n"
              "\t\t\"Near\"\t#page=3\n");
    // "Far" loses its parent "One" and becomes a top entry. Its page 4 is the second page of a
    // part starting at page 3. Entries keep the outline's order, not page order, so "Far" stays
    // ahead of "Two".
    EXPECT_EQ(OutlineOf(report.written[1]),
              "\t\"Far\"\t#page=2\n"
              "\t\"Two\"\t#page=1\n"
              "\t\t\"Two.a\"\t#page=3\n");
}

TEST_F(SplitEngineTest, PartsStayWithinTheSize) {
    const fs::path file = pelcaro_test::NewTempFolder("noisy") / "noisy.pdf";
    pelcaro_test::WriteFile(file, NoisyPages(7));
    Open(file);
    // The limit is one megabyte, 1,048,576 bytes. Two images take 821,400 bytes and three take
    // 1,232,100, so seven pages split as 2, 2, 2 and 1.
    const SplitReport report = SplitByFileSize(*document_, source_, 1, Naming());
    // Three pages pass a megabyte, so every part holds two but the last.
    ASSERT_EQ(report.written.size(), 4);
    for (int part = 0; part < 4; ++part) {
        EXPECT_EQ(PagesOf(report.written[part]), part < 3 ? 2 : 1) << part;
        EXPECT_LE(QFileInfo(report.written[part]).size(), 1024 * 1024) << part;
    }
    EXPECT_TRUE(report.failed.isEmpty());
}

TEST_F(SplitEngineTest, AFolderTurningReadOnlyHalfwayIsReportedPartByPart) {
    OpenPages(10);
    const SplitNaming naming = Naming();
    // Declared outside the callback so that the lock outlives the step that creates it and still
    // holds while the remaining parts are tried.
    std::unique_ptr<UnwritableFolder> locked;
    SplitProgress progress;
    // Position 2 is reported once two parts are written and before the third, so exactly the last
    // two of the four parts meet the locked folder.
    progress.step = [&](int position, int) {
        if (position == 2)
            locked = std::make_unique<UnwritableFolder>(naming.folder.toStdString());
    };
    const SplitReport report = SplitByPageCount(*document_, source_, 3, naming, progress);
    // Unless the callback ran and the lock took hold, the lists below would prove nothing about an
    // unwritable folder.
    ASSERT_TRUE(locked && locked->ok());
    EXPECT_EQ(NamesOf(report.written), (std::vector<std::string>{"Part 1-a.pdf", "Part 2-a.pdf"}));
    // A failure does not end the split: part 4 is reported as well as part 3. Failed parts are
    // listed by name without the .pdf ending, unlike the written ones, which are paths.
    EXPECT_EQ(report.failed, (QStringList{QStringLiteral("Part 3-a"), QStringLiteral("Part 4-a")}));
}

TEST_F(SplitEngineTest, CancelKeepsThePartsWritten) {
    OpenPages(10);
    SplitProgress progress;
    // Cancelling is requested from the start, yet one of the five parts is written: the request
    // takes effect only after a part is complete, so no half-written part is reported. The step
    // callback is left unset, which the split accepts.
    progress.cancelled = [] { return true; };
    const SplitReport report = SplitByPageCount(*document_, source_, 2, Naming(), progress);
    EXPECT_TRUE(report.cancelled);
    ASSERT_EQ(report.written.size(), 1);
    EXPECT_EQ(PagesOf(report.written[0]), 2);
}

TEST(SplitNamesTest, TitlesAreCleanedAndEmptyOnesNumbered) {
    // The number 3 passed below is the fallback name when cleaning leaves nothing, as with ".."
    // and the empty title. Leading dots and spaces are dropped, and each character unfit for a
    // file name becomes one underscore: in C:\w*? the colon, backslash, star and question mark
    // give C__w__. Spaces inside a title stay.
    const struct {
        const char* title;
        const char* name;
    } cases[] = {{"../x", "_x"},
                 {"a/b", "a_b"},
                 {"..", "3"},
                 {"", "3"},
                 {"  .hidden", "hidden"},
                 {"C:\\w*?", "C__w__"},
                 {"Chapter 1", "Chapter 1"}};
    for (const auto& c : cases)
        EXPECT_EQ(SafePartTitle(QString::fromUtf8(c.title), 3).toStdString(), c.name) << c.title;
}

}  // namespace
