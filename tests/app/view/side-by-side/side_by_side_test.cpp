// Side-by-side reading without a window: the title of a file, the password check with its
// two prompts, the first-page picture, and the document the command builds, saved through
// the document's Save As and read back with pdfinfo and pdftotext: right page t follows left
// page t, unpaired right pages follow in order, and files that cannot take part are refused
// by name while both stay byte for byte as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "app/view/view_test_support.h"
#include "engine/organizer/page_references.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/DocumentWindowCommands.h"
#include "view/PageViewCommandIds.h"
#include "view/PermissionGate.h"
#include "view/ViewCommandStates.h"
#include "view/side-by-side/CrossReadingBuild.h"
#include "view/side-by-side/DocumentPassword.h"
#include "view/side-by-side/FileTitle.h"
#include "view/side-by-side/FirstPageThumbnail.h"

namespace fs = std::filesystem;

namespace {

// A file whose page i shows "<prefix>i" and nothing else.
fs::path LabelledFile(const fs::path& folder, const std::string& prefix, int pages,
                      const std::string& user = std::string(), const std::string& owner = std::string()) {
    // The file is named after the prefix, so two files in one folder need different prefixes. Page
    // numbers in the labels start at 0: prefix "L" with 3 pages shows L0, L1 and L2.
    pelcaro_test::PdfBuilder builder;
    for (int i = 0; i < pages; ++i) {
        pelcaro_test::TestPage page;
        page.texts.push_back({72, 700, 24, prefix + std::to_string(i)});
        builder.AddPage(page);
    }
    // One password is enough to protect the file, so a test can set either without the other. With
    // both empty the file is written unprotected.
    if (!user.empty() || !owner.empty())
        builder.SetPasswords(user, owner);
    return builder.WriteTo(folder / (prefix + ".pdf"));
}

// The labels of the saved file's pages in order, as pdftotext reads them one page at a time.
std::vector<std::string> PageLabels(const fs::path& file) {
    std::string info;
    EXPECT_EQ(pelcaro_test::RunTool({"pdfinfo", file.string()}, &info), 0);
    // "Pages:" has six characters, so the number is read from just behind the colon; stoi skips
    // the blanks before it and stops at the line end. Output without that line counts as 0 pages
    // and gives an empty list, which then fails against the expected labels.
    const size_t at = info.find("Pages:");
    const int pages = at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    std::vector<std::string> labels;
    for (int page = 1; page <= pages; ++page) {
        std::string text;
        // Giving the same number as first and last page limits the output to that page, and "-"
        // sends it to standard output, where RunTool collects it.
        pelcaro_test::RunTool({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), file.string(), "-"},
                              &text);
        // simplified() strips the line ends and the form feed that pdftotext puts after a page, so
        // "L0" compares equal. A page without text gives an empty label and still keeps its place
        // in the order.
        labels.push_back(QString::fromStdString(text).simplified().toStdString());
    }
    return labels;
}

// Copying never stops.
class SteadyProgress : public CrossReadingProgress {
public:
    void Begin(int count) override { range = count; }
    void SetPos(int position) override { positions.push_back(position); }
    bool IsCancelled() override { return false; }

    // Stays -1 until Begin is called, which lets a test tell "copying never began" from a range of
    // 0.
    int range = -1;
    // Holds the reported positions in the order they came, so tests can check for gaps and repeats
    // as well as for the last one.
    std::vector<int> positions;
};

// The user cancels once the copying reached a position.
class CancellingProgress : public SteadyProgress {
public:
    explicit CancellingProgress(int at) : at_(at) {}
    // The check for an empty list comes first because back() on an empty vector is undefined.
    // Until a position is reported the answer is no; with at_ 1 it turns to yes as soon as
    // position 1 is in.
    bool IsCancelled() override { return !positions.empty() && positions.back() >= at_; }

private:
    int at_;
};

// Services whose Save As answers one path.
class SavingServices : public view_test::QuietServices {
public:
    // Has to be set before the document is saved, since it is the whole answer to the question for
    // a path.
    QString target;
    QString AskSavePath(const QString&) override { return target; }
};

// A prompt that answers from a script: each entry is a password, or null for Cancel.
struct ScriptedPrompt {
    // One entry per prompt, in order. A null entry means Cancel, which keeps it apart from an
    // empty password that was confirmed with OK.
    std::vector<const char*> answers;
    // Records, for each prompt shown, whether it was told that the previous password was wrong.
    // Its length is therefore also the number of prompts.
    std::vector<bool> wrongBefore;

    // The returned function keeps a pointer to this object, so the prompt must outlive every use
    // of the asker.
    FilePasswordAsker Asker() {
        return [this](const QString&, bool wrong) {
            wrongBefore.push_back(wrong);
            PasswordAnswer answer;
            // The flag was pushed just before, so the size less one is the index of the current
            // prompt: the first prompt reads answers[0]. A prompt beyond the script is answered
            // with Cancel and still recorded, so one prompt too many shows up as a longer list.
            const size_t index = wrongBefore.size() - 1;
            const char* text = index < answers.size() ? answers[index] : nullptr;
            answer.end = text ? PasswordAnswer::End::Ok : PasswordAnswer::End::Cancel;
            answer.utf8 = text ? QByteArray(text) : QByteArray();
            return answer;
        };
    }
};

class SideBySideTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    fs::path folder_ = pelcaro_test::NewTempFolder("side-by-side");
};

// The View tab's button reaches the page view and is offered enabled; translation still waits.
TEST(SideBySideCommandTest, TheViewTabButtonIsOffered) {
    EXPECT_TRUE(DocumentWindowTakesCommand(view_commands::kSideBySide));
    const CommandUpdate update = DocumentWindowCommandUpdate(view_commands::kSideBySide, CommandContext{});
    // The enabled state is optional. This passes both for true and for a state left unset, and
    // fails only when the command is expressly disabled, as the translation command below is.
    EXPECT_NE(update.enabled, std::optional<bool>(false));
    EXPECT_TRUE(update.reason.isEmpty());
    EXPECT_EQ(DocumentWindowCommandUpdate(view_commands::kTranslateDocument, CommandContext{}).enabled,
              std::optional<bool>(false));
}

TEST(FileTitleTest, NameBetweenTheLastSeparatorAndTheLastDot) {
    struct Case {
        const char* path;
        const char* title;
    };
    // A title needs a separator and a later dot with something between them. In "/data.v2/notes"
    // the last dot stands before the last separator, so nothing is left; in "/docs/.hidden.pdf"
    // the last dot is the one before "pdf", so the leading dot belongs to the title.
    const Case cases[] = {
        {"/docs/report.pdf", "report"},
        {"/x/summary.final.pdf", "summary.final"},
        {"/data.v2/notes", ""},  // the only dot lies in a folder name
        {"/docs/README", ""},    // no dot
        {"/docs/.pdf", ""},      // the only dot leads the name
        {"/docs/.hidden.pdf", ".hidden"},
        {"report.pdf", ""},  // no folder
        {"/docs/Bericht über Öl.pdf", "Bericht über Öl"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileTitleFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
    EXPECT_EQ(CrossReadingTabText("/docs/report.pdf", "/x/summary.final.pdf"),
              QStringLiteral("Cross-report-summary.final"));
    // A path without a folder has an empty title, yet both hyphens stay: "Cross-", nothing, "-"
    // and "summary" make "Cross--summary".
    EXPECT_EQ(CrossReadingTabText("report", "/x/summary.pdf"), QStringLiteral("Cross--summary"));
}

TEST_F(SideBySideTest, PasswordCheckAsksAtMostTwiceAndKeepsTheAnswerAsTyped) {
    const fs::path locked = LabelledFile(folder_, "L", 1, "pässwörd", "owner");
    const fs::path open = LabelledFile(folder_, "R", 1);
    // start is what the password variable holds before the check and kept what it holds
    // afterwards, since the same variable carries the value in and out.
    struct Case {
        const char* name;
        fs::path file;
        std::vector<const char*> answers;
        std::string start;
        std::vector<bool> prompts;  // wrongBefore of each prompt shown
        std::string kept;
    };
    // A password that already opens the file brings up no prompt, and neither does an unprotected
    // file. After two wrong answers the last one typed is kept although it does not open the file,
    // so a caller cannot take a kept password as proof that the file opens. Cancel leaves the
    // starting value alone, as "old" shows.
    const Case cases[] = {
        {"open file", open, {}, "", {}, ""},
        {"right at once", locked, {"pässwörd"}, "", {false}, "pässwörd"},
        {"right the second time", locked, {"nope", "pässwörd"}, "", {false, true}, "pässwörd"},
        {"wrong twice", locked, {"nope", "still"}, "", {false, true}, "still"},
        {"cancel", locked, {nullptr}, "", {false}, ""},
        {"cancel keeps the old one", locked, {nullptr}, "old", {false}, "old"},
        {"known password", locked, {}, "pässwörd", {}, "pässwörd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt{c.answers, {}};
        std::string password = c.start;
        AskDocumentPassword(QString::fromStdString(c.file.string()), password, prompt.Asker());
        // Comparing the whole list checks the number of prompts and their wording together:
        // {false, true} means two prompts, the second one after a wrong answer.
        EXPECT_EQ(prompt.wrongBefore, c.prompts);
        EXPECT_EQ(password, c.kept);
    }
}

TEST_F(SideBySideTest, FirstPageThumbnailFillsTheAskedSize) {
    const fs::path locked = LabelledFile(folder_, "L", 2, "pässwörd", "owner");
    const QString path = QString::fromStdString(locked.string());
    // The password is passed along with the path, so drawing works without a prompt. The size of
    // 120 by 90 is wider than it is high, and the picture has to take exactly that size.
    EngineHandle<IPDF_DIBitmap> picture = RenderFirstPageThumbnail(path, "pässwörd", 120, 90);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 120);
    EXPECT_EQ(picture->GetHeight(), 90);
    const QImage pixels = BitmapPixels(*picture);
    // The corner lies outside the label, so it has to be opaque white.
    EXPECT_EQ(pixels.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_NE(pixels.convertToFormat(QImage::Format_Grayscale8), QImage(120, 90, QImage::Format_Grayscale8))
        << "the page is drawn";
    // An empty password, a wrong one and a width of zero each give an empty handle, so callers
    // have to test the result before using it.
    EXPECT_FALSE(RenderFirstPageThumbnail(path, "", 120, 90));
    EXPECT_FALSE(RenderFirstPageThumbnail(path, "wrong", 120, 90));
    EXPECT_FALSE(RenderFirstPageThumbnail(path, "pässwörd", 0, 90));
}

TEST_F(SideBySideTest, RightPagesFollowTheirPartnersAndSaveAsWritesTheDocument) {
    struct Case {
        int left;
        int right;
        std::vector<std::string> order;
    };
    // While a left page t exists, right page t lands at index 2t + 1; after that it lands at the
    // left count plus t. With 2 left and 5 right pages, R1 is at index 3 and R2 at 2 + 2 = 4. With
    // 5 and 2, the left pages from L2 on simply follow one another.
    const Case cases[] = {
        {3, 3, {"L0", "R0", "L1", "R1", "L2", "R2"}},
        {5, 2, {"L0", "R0", "L1", "R1", "L2", "L3", "L4"}},
        {2, 5, {"L0", "R0", "L1", "R1", "R2", "R3", "R4"}},
        {1, 1, {"L0", "R0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " and " + std::to_string(c.right));
        // Each case gets its own folder because the file names L.pdf, R.pdf and saved.pdf are the
        // same in all of them.
        const fs::path folder = pelcaro_test::NewTempFolder("pairs");
        const fs::path left = LabelledFile(folder, "L", c.left);
        const fs::path right = LabelledFile(folder, "R", c.right);
        SteadyProgress progress;
        CrossReadingResult built = BuildCrossReadingDocument({QString::fromStdString(left.string()), {}},
                                                             {QString::fromStdString(right.string()), {}}, progress);
        // Ends the test on failure, since the lines below use the built document, which a refused
        // or cancelled build does not have.
        ASSERT_EQ(built.end, CrossReadingResult::End::Built) << built.problem.toStdString();
        // Progress counts right pages only, whatever the length of the left file: for 5 left and 2
        // right pages the range is 2 and the positions are 1 and 2.
        EXPECT_EQ(progress.range, c.right);
        std::vector<int> steps;
        for (int t = 1; t <= c.right; ++t)
            steps.push_back(t);
        EXPECT_EQ(progress.positions, steps);

        // The document lives in memory: it has no file until Save As gives it one.
        SavingServices services;
        services.target = QString::fromStdString((folder / "saved.pdf").string());
        PdfDocument document(services);
        // release() gives up the handle's hold on the document and passes the bare pointer on, so
        // built.document is empty from here and must not be used again.
        ASSERT_TRUE(document.AttachPDFDocument(built.document.release(), "Cross-L-R", 0));
        EXPECT_TRUE(document.NeedsFileName());
        // As the document has no file name yet, saving asks the services for a path and gets
        // target. Only after this succeeds is there a file for the tools to read.
        ASSERT_EQ(document.Save(), 1);
        EXPECT_EQ(PageLabels(folder / "saved.pdf"), c.order);
    }
}

TEST_F(SideBySideTest, NonAsciiPasswordsOpenBothSides) {
    // The two sides use different passwords in different scripts, so mixing up the sides or losing
    // the encoding of either one would keep the build from succeeding.
    const fs::path left = LabelledFile(folder_, "L", 2, "ключ", "owner");
    const fs::path right = LabelledFile(folder_, "R", 1, "pässwörd", "owner");
    SteadyProgress progress;
    CrossReadingResult built =
        BuildCrossReadingDocument({QString::fromStdString(left.string()), "ключ"},
                                  {QString::fromStdString(right.string()), "pässwörd"}, progress);
    ASSERT_EQ(built.end, CrossReadingResult::End::Built) << built.problem.toStdString();
    // Two left pages and one right page make three.
    EXPECT_EQ(built.document->GetPageCount(), 3);
}

TEST_F(SideBySideTest, FilesThatCannotTakePartAreRefusedByNameAndStayUntouched) {
    const fs::path good = LabelledFile(folder_, "good", 2);
    const fs::path damaged = folder_ / "damaged.pdf";
    pelcaro_test::WriteFile(damaged, "This is a letter, not a PDF document.\n");
    const fs::path empty = folder_ / "empty.pdf";
    // A well-formed file whose page tree is empty: it opens, so it must be refused for having no
    // pages and not as damaged.
    pelcaro_test::WriteFile(
        empty, pelcaro_test::RawPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}));
    const fs::path locked = LabelledFile(folder_, "locked", 2, "secret", "owner");
    const fs::path plain = LabelledFile(folder_, "plain", 2);
    const fs::path sealed = folder_ / "sealed.pdf";
    // The empty user password lets the file open without a prompt, while the permissions forbid
    // extracting and assembling pages. The refusal therefore has to come from the permission check
    // and not from opening.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner-secret", "256", "--extract=n", "--assemble=n",
                                     "--", plain.string(), sealed.string()}),
              0);
    struct Case {
        const char* name;
        fs::path file;
        std::string password;
        const char* says;
    };
    // The build gets no asker, only the password that the prompts left behind. A wrong one and an
    // empty one therefore meet the same refusal, and the text has to name the real cause in each
    // case.
    const Case cases[] = {
        {"damaged", damaged, "", "cannot be opened"},
        {"wrong password at both prompts", locked, "still-wrong", "protected by a password"},
        {"prompt cancelled", locked, "", "protected by a password"},
        {"no pages", empty, "", "has no pages"},
        {"forbids extraction", sealed, "", "does not allow its pages to be copied"},
    };
    for (const Case& c : cases) {
        // Each bad file takes both places, so a check made for one side only would be noticed.
        for (bool onLeft : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (onLeft ? " on the left" : " on the right"));
            // Both hashes are taken before the build, because a refusal must leave the good
            // partner as unchanged as the file that caused it.
            const std::string before = pelcaro_test::FileSha256(c.file);
            const std::string goodBefore = pelcaro_test::FileSha256(good);
            const CrossReadingSide bad{QString::fromStdString(c.file.string()), c.password};
            const CrossReadingSide fine{QString::fromStdString(good.string()), {}};
            SteadyProgress progress;
            const CrossReadingResult result = onLeft ? BuildCrossReadingDocument(bad, fine, progress)
                                                     : BuildCrossReadingDocument(fine, bad, progress);
            EXPECT_EQ(result.end, CrossReadingResult::End::Refused);
            EXPECT_FALSE(result.document);
            // Looks for the file name without its folder, so the user can tell which of the two
            // files is meant.
            EXPECT_TRUE(result.problem.contains(QString::fromStdString(c.file.filename().string())))
                << result.problem.toStdString();
            EXPECT_TRUE(result.problem.contains(QString::fromUtf8(c.says))) << result.problem.toStdString();
            // The range is still at its starting value, which shows that Begin was not reached:
            // both files are checked before the first page is copied, even when the bad one is on
            // the right.
            EXPECT_EQ(progress.range, -1) << "no copying began";
            EXPECT_EQ(pelcaro_test::FileSha256(c.file), before);
            EXPECT_EQ(pelcaro_test::FileSha256(good), goodBefore);
        }
    }
}

TEST_F(SideBySideTest, OwnerPasswordLiftsTheCopyingRefusal) {
    const fs::path plain = LabelledFile(folder_, "plain", 2);
    const fs::path sealed = folder_ / "sealed.pdf";
    // Here the file has a user password as well, so each of the two passwords opens it, but only
    // the owner password brings the right to copy pages.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--encrypt", "user", "owner-secret", "256", "--extract=n", "--assemble=n",
                                     "--", plain.string(), sealed.string()}),
              0);
    const fs::path good = LabelledFile(folder_, "good", 1);
    for (const char* password : {"user", "owner-secret"}) {
        SCOPED_TRACE(password);
        SteadyProgress progress;
        const CrossReadingResult result = BuildCrossReadingDocument(
            {QString::fromStdString(good.string()), {}}, {QString::fromStdString(sealed.string()), password}, progress);
        // With "user" the file opens and is still refused; with "owner-secret" the same file is
        // built in. What counts is the rights that come with the password, not merely that it
        // opens the file.
        EXPECT_EQ(result.end,
                  std::string(password) == "user" ? CrossReadingResult::End::Refused : CrossReadingResult::End::Built);
    }
}

TEST_F(SideBySideTest, CancellingTheCopyingOpensNothing) {
    const fs::path left = LabelledFile(folder_, "L", 3);
    const fs::path right = LabelledFile(folder_, "R", 3);
    // Position 1 cancels in the middle of the work. Position 3 is the last of three right pages,
    // so a cancel noticed after the final copy must still discard the result.
    for (int at : {1, 3}) {
        SCOPED_TRACE(at);
        CancellingProgress progress(at);
        const CrossReadingResult result = BuildCrossReadingDocument(
            {QString::fromStdString(left.string()), {}}, {QString::fromStdString(right.string()), {}}, progress);
        EXPECT_EQ(result.end, CrossReadingResult::End::Cancelled);
        EXPECT_FALSE(result.document);
        // The last reported position equals the one at which the user cancelled, so no further
        // page was started.
        EXPECT_EQ(progress.positions.back(), at);
    }
}

TEST_F(SideBySideTest, TheSameFileOnBothSidesBuildsNothing) {
    const fs::path file = LabelledFile(folder_, "L", 2);
    SteadyProgress progress;
    const QString path = QString::fromStdString(file.string());
    // Both sides name the same path. The build refuses it but leaves the problem text empty, so a
    // caller must not count on a message with every refusal.
    const CrossReadingResult result = BuildCrossReadingDocument({path, {}}, {path, {}}, progress);
    EXPECT_EQ(result.end, CrossReadingResult::End::Refused);
    EXPECT_FALSE(result.document);
    EXPECT_TRUE(result.problem.isEmpty());
}

}  // namespace

// Right-hand pages that link to one another keep leading to one another where they landed.
TEST_F(SideBySideTest, LinksBetweenRightPagesLeadToTheirCopies) {
    const fs::path folder = pelcaro_test::NewTempFolder("links");
    const fs::path left = LabelledFile(folder, "L", 2);
    // Both strings are left open on purpose: the object number of the link or of the target page
    // is added below, along with the closing brackets.
    const std::string link = "<< /Type /Annot /Subtype /Link /Rect [10 10 100 40] /Dest [";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [";
    const fs::path right = folder / "R.pdf";
    // The objects are numbered from 1 in the order listed: 3 and 4 are the pages, 5 and 6 their
    // links. Link 5 on the first page leads to page object 4, and link 6 on the second leads back
    // to 3.
    pelcaro_test::WriteFile(
        right, pelcaro_test::RawPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", page + "5 0 R] >>",
                                     page + "6 0 R] >>", link + "4 0 R /Fit] >>", link + "3 0 R /Fit] >>"}));
    SteadyProgress progress;
    CrossReadingResult built = BuildCrossReadingDocument({QString::fromStdString(left.string()), {}},
                                                         {QString::fromStdString(right.string()), {}}, progress);
    ASSERT_EQ(built.end, CrossReadingResult::End::Built) << built.problem.toStdString();
    EXPECT_EQ(progress.positions, (std::vector<int>{1, 2}));
    SavingServices services;
    services.target = QString::fromStdString((folder / "saved.pdf").string());
    PdfDocument document(services);
    ASSERT_TRUE(document.AttachPDFDocument(built.document.release(), "Cross-L-R", 0));
    ASSERT_EQ(document.Save(), 1);
    using organizer_test::LinkPages;
    // The saved order is L0, R0, L1, R1, so the two right pages become pages 2 and 4. The link on
    // page 2 has to lead to 4 and the one on page 4 to 2; targets kept from the right file would
    // be 2 and 1.
    EXPECT_EQ(organizer_test::LinkTargets(folder / "saved.pdf"), (std::vector<LinkPages>{{2, 4}, {4, 2}}));
}
