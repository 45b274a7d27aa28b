// Applying marks on the redaction page: what lay under a mark is gone from the saved file
// (pdftotext, qpdf's uncompressed objects, pdfimages), the rest of the page draws as before
// (pdftoppm), the file is sound (qpdf --check), and a document that forbids changes keeps
// everything. A whole-page mark covers exactly what the page shows, whatever its boxes.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "IPDF_Annot.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "annotations/tools/RedactTool.h"
#include "base/engine/EngineHandle.h"
#include "pdsdk.h"
#include "document/UndoManager.h"
#include "document/UndoAction.h"
#include "redaction_fixture.h"
#include "support/raw_pdf.h"
#include "support/tool_run.h"
#include "security/redaction/RedactionApply.h"
#include "security/redaction/RedactionMarks.h"
#include "security/redaction/RedactionWorkflow.h"

namespace {

using redaction_test::Count;
using redaction_test::RedactionTest;

// An undo step that does nothing, standing for the steps taken before applying.
class EmptyStep final : public UndoAction {
public:
    void Release() override { delete this; }
    QString GetName() const override { return QStringLiteral("step"); }
    void Undo() override {}
    void Redo() override {}
    void Refresh() override {}
};

class RedactionApplyTest : public RedactionTest {
protected:
    RedactionAppearance& Look() { return dynamic_cast<RedactTool*>(Tool(RedactTool::kName))->Appearance(); }

    IPDF_Annot* Mark(PageRect rect) { return CreateRedactionMark(*document_, Item()->GetPage(), rect, Look()); }

    RedactApplyResult Apply() {
        return ApplyRedactionMarks(document_.get(), Look(), services_.host.GetFontList(), -1, -1, nullptr);
    }

    // Marks the four pieces, applies and saves; answers the saved path.
    std::string RedactFixture() {
        for (const PageRect& rect : {redaction_test::kFirstWord, redaction_test::kPhotoLeftHalf,
                                     redaction_test::kLineEnd, redaction_test::kFormWord})
            EXPECT_NE(Mark(rect), nullptr);
        const RedactApplyResult result = Apply();
        EXPECT_EQ(result.status, RedactApplyResult::kApplied);
        EXPECT_EQ(result.marksApplied, 4);
        EXPECT_EQ(result.pagesCovered, 1);
        EXPECT_GT(result.objectsRemoved, 0);
        EXPECT_EQ(document_->Save(), 1);
        return SavedPath();
    }
};

TEST_F(RedactionApplyTest, WhatLayUnderAMarkIsGoneFromTheSavedFile) {
    const std::filesystem::path original = OpenFixture();
    const std::string before = folder_.string() + "/before.pdf";
    std::filesystem::copy_file(original, before);
    const std::string saved = RedactFixture();

    const std::string text = pelcaro_test::CheckedToolOutput({"pdftotext", saved, "-"});
    EXPECT_EQ(Count(text, "HIDDENALPHA"), 1) << "the same word outside the mark stays:\n" << text;
    EXPECT_EQ(Count(text, "FORMSECRET"), 0) << text;
    for (const char* kept : {"visible", "KEEPBETA", "again", "FORMKEEP"})
        EXPECT_EQ(Count(text, kept), 1) << kept << "\n" << text;

    const std::string objects =
        pelcaro_test::CheckedToolOutput({"qpdf", "--qdf", "--object-streams=disable", saved, "-"});
    for (const char* gone : {"FORMSECRET", "ANNOTSECRET", "/Redact"})
        EXPECT_EQ(Count(objects, gone), 0) << gone;
    EXPECT_EQ(Count(objects, "HIDDENALPHA"), 1) << "only the second line's copy is left";
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", saved}), 0);

    // Nor can it be read off the drawn page.
    pelcaro_test::CheckedToolOutput(
        {"pdftoppm", "-r", "200", "-png", "-singlefile", saved, folder_.string() + "/drawn"});
    const std::string read = pelcaro_test::CheckedToolOutput({"tesseract", folder_.string() + "/drawn.png", "-"});
    EXPECT_EQ(Count(read, "FORMSECRET"), 0) << read;
    EXPECT_EQ(Count(read, "HIDDENALPHA"), 1) << read;
    EXPECT_EQ(Count(read, "KEEPBETA"), 1) << "the words beside the marks are read:\n" << read;
}

TEST_F(RedactionApplyTest, ThePhotoLosesTheCoveredPixelsOnly) {
    OpenFixture();
    const std::string saved = RedactFixture();
    const std::string prefix = folder_.string() + "/photo";
    pelcaro_test::CheckedToolOutput({"pdfimages", "-png", saved, prefix});
    const QImage photo(QString::fromStdString(prefix + "-000.png"));
    ASSERT_EQ(photo.size(), QSize(8, 8));
    const QRgb blank = photo.pixel(0, 0);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const QRgb pixel = photo.pixel(column, row) & 0xFFFFFF;
            if (column < 4)
                EXPECT_EQ(photo.pixel(column, row), blank) << column << "," << row;
            else
                EXPECT_EQ(pixel, redaction_test::PhotoPixel(column, row)) << column << "," << row;
        }
    }
    EXPECT_NE(blank & 0xFFFFFF, redaction_test::PhotoPixel(0, 0));
}

TEST_F(RedactionApplyTest, ThePageDrawsAsBeforeOutsideTheMarks) {
    const std::filesystem::path original = OpenFixture();
    const std::string before = folder_.string() + "/before.pdf";
    std::filesystem::copy_file(original, before);
    const std::string saved = RedactFixture();
    pelcaro_test::CheckedToolOutput(
        {"pdftoppm", "-r", "72", "-png", "-singlefile", before, folder_.string() + "/before"});
    pelcaro_test::CheckedToolOutput(
        {"pdftoppm", "-r", "72", "-png", "-singlefile", saved, folder_.string() + "/after"});
    const QImage a(QString::fromStdString(folder_.string() + "/before.png"));
    const QImage b(QString::fromStdString(folder_.string() + "/after.png"));
    ASSERT_EQ(a.size(), b.size());
    // The comment's square goes with the mark over it: its outline is left out as well.
    const PageRect covered[] = {redaction_test::kFirstWord, redaction_test::kPhotoLeftHalf, redaction_test::kLineEnd,
                                redaction_test::kFormWord, PageRect{60, 690, 200, 720}};
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const float px = x + 0.5f;
            const float py = 792 - (y + 0.5f);
            bool inside = false;
            for (const PageRect& r : covered)
                inside = inside || (px > r.left - 3 && px < r.right + 3 && py > r.bottom - 3 && py < r.top + 3);
            if (!inside && a.pixel(x, y) != b.pixel(x, y))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // Inside a mark the cover block shows in the fill.
    const int x = 120;
    const int y = 792 - 704;
    EXPECT_EQ(b.pixel(x, y) & 0xFFFFFF, 0x111318u);
}

// The photo's first two pixels as its stream holds them: what stays of the covered left half
// when the original is still in the file.
std::string CoveredPhotoBytes() {
    std::string bytes;
    for (int column = 0; column < 2; ++column) {
        const unsigned rgb = redaction_test::PhotoPixel(column, 0);
        for (const int shift : {16, 8, 0})
            bytes += static_cast<char>((rgb >> shift) & 0xFF);
    }
    return bytes;
}

// Pages that shared the first page's resources keep no path to what was erased from it, and
// gain none to what replaced it: the original photo and form stay in the file only when another
// page draws them.
TEST_F(RedactionApplyTest, PagesSharingTheResourcesKeepOnlyWhatTheyDraw) {
    using redaction_test::ResourceSharing;
    for (const ResourceSharing sharing :
         {ResourceSharing::kSharedDictionary, ResourceSharing::kInherited, ResourceSharing::kSecondPageDrawsPhoto,
          ResourceSharing::kSecondPageFormDrawsPhoto}) {
        SCOPED_TRACE(static_cast<int>(sharing));
        const bool secondDrawsPhoto =
            sharing == ResourceSharing::kSecondPageDrawsPhoto || sharing == ResourceSharing::kSecondPageFormDrawsPhoto;
        OpenFixture(redaction_test::SharedResourcesFixturePdf(sharing));
        for (const PageRect& rect : {redaction_test::kPhotoLeftHalf, redaction_test::kFormWord})
            ASSERT_NE(Mark(rect), nullptr);
        ASSERT_EQ(Apply().status, RedactApplyResult::kApplied);
        ASSERT_EQ(document_->Save(), 1);
        const std::string saved = SavedPath();
        const std::string objects =
            pelcaro_test::CheckedToolOutput({"qpdf", "--qdf", "--object-streams=disable", saved, "-"});
        EXPECT_EQ(Count(objects, CoveredPhotoBytes()), secondDrawsPhoto ? 1 : 0);
        EXPECT_EQ(Count(objects, "FORMSECRET"), 0);
        EXPECT_EQ(Count(objects, "FORMKEEP"), 1);
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", saved}), 0);
        EXPECT_EQ(Count(pelcaro_test::CheckedToolOutput({"pdftotext", "-f", "2", "-l", "2", saved, "-"}), "SECONDPAGE"),
                  1);
        // The images the second page's resources name: the photo when it draws it, else none.
        const std::string pages = pelcaro_test::CheckedToolOutput({"qpdf", "--show-pages", "--with-images", saved});
        const size_t second = pages.find("page 2:");
        ASSERT_NE(second, std::string::npos) << pages;
        EXPECT_EQ(Count(pages.substr(second), " x 8"), secondDrawsPhoto ? 1 : 0) << pages;
        if (!secondDrawsPhoto)
            continue;
        const std::string prefix = folder_.string() + "/second";
        pelcaro_test::CheckedToolOutput({"pdfimages", "-f", "2", "-l", "2", "-png", saved, prefix});
        const QImage photo(QString::fromStdString(prefix + "-000.png"));
        ASSERT_EQ(photo.size(), QSize(8, 8));
        EXPECT_EQ(photo.pixel(0, 0) & 0xFFFFFF, redaction_test::PhotoPixel(0, 0)) << "drawn whole";
    }
}

// A comment removed under a mark leaves the structure tree with the elements that only held
// it; the rest of the tree stays.
TEST_F(RedactionApplyTest, ARemovedCommentLeavesTheStructureTree) {
    OpenFixture(redaction_test::TaggedFixturePdf());
    ASSERT_NE(Mark(redaction_test::kFirstWord), nullptr);
    ASSERT_EQ(Apply().status, RedactApplyResult::kApplied);
    ASSERT_EQ(document_->Save(), 1);
    const std::string saved = SavedPath();
    const std::string json = pelcaro_test::CheckedToolOutput({"qpdf", "--json", "--decode-level=all", saved});
    for (const char* gone : {"ANNOTSECRET", "ANNOTALT", "NESTEDALT", "/Sect"})
        EXPECT_EQ(Count(json, gone), 0) << gone;
    for (const char* kept : {"OTHERALT", "OTHERNOTE", "/Document", "/StructTreeRoot"})
        EXPECT_GE(Count(json, kept), 1) << kept;
    EXPECT_EQ(Count(json, "/OBJR"), 1) << "only the other comment's reference is left";
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", saved}), 0);
}

// Asked for, applying also takes the document information, the XMP metadata and private
// application data out of the file; a document that forbids changes keeps them, as it keeps
// its attachments and bookmarks.
TEST_F(RedactionApplyTest, TheMetadataGoesWhenAskedUnlessChangesAreForbidden) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        const std::filesystem::path plain = OpenFixture(redaction_test::MetadataFixturePdf());
        if (locked) {
            const std::string lockedPath = folder_.string() + "/locked.pdf";
            ASSERT_EQ(pelcaro_test::RunTool(
                          {"qpdf", "--encrypt", "", "owner", "256", "--modify=none", "--", plain.string(), lockedPath}),
                      0);
            OpenFile(lockedPath);
        }
        IPDF_Document* engine = document_->GetPDFDocument();
        engine->SetTitle("INFOSECRET");
        engine->SetAuthor("AUTHORSECRET");
        ASSERT_NE(Mark(redaction_test::kFormWord), nullptr);
        RedactionPrompts prompts;
        QStringList told;
        prompts.tell = [&told](const QString& message, bool) { told << message; };
        prompts.confirm = [](int, int, int, RedactionApplyChoice* choice) {
            choice->createBackup = false;
            choice->removeMetadata = true;
            return true;
        };
        prompts.showResult = [](const RedactionReport&, IPDF_Document*, const QString&, const QString&) {};
        const RedactionRun run = RunRedactionWorkflow(document_.get(), 0, Look(), nullptr, nullptr, prompts);
        const std::string title = engine->GetTitle() ? engine->GetTitle() : "";
        if (locked) {
            EXPECT_EQ(run.result.status, RedactApplyResult::kNotPermitted);
            EXPECT_EQ(title, "INFOSECRET");
            EXPECT_EQ(told.size(), 1);
            continue;
        }
        ASSERT_EQ(run.result.status, RedactApplyResult::kApplied);
        EXPECT_EQ(title, "");
        ASSERT_EQ(document_->Save(), 1);
        const std::string saved = SavedPath();
        const std::string info = pelcaro_test::CheckedToolOutput({"pdfinfo", saved});
        for (const char* gone : {"INFOSECRET", "AUTHORSECRET"})
            EXPECT_EQ(Count(info, gone), 0) << info;
        const std::string json = pelcaro_test::CheckedToolOutput({"qpdf", "--json", "--decode-level=all", saved});
        for (const char* gone : {"XMPSECRET", "PIECESECRET", "PAGEPIECE", "/Metadata", "/PieceInfo"})
            EXPECT_EQ(Count(json, gone), 0) << gone;
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", saved}), 0);
    }
}

TEST_F(RedactionApplyTest, ApplyingRemovesTheMarksAndTheUndoHistory) {
    OpenFixture();
    Mark(redaction_test::kFormWord);
    ASSERT_EQ(CollectRedactionMarks(document_.get()).size(), 1u);
    document_->GetUndoManager()->AddAction(new EmptyStep);
    ASSERT_TRUE(document_->GetUndoManager()->CanUndo());
    ASSERT_EQ(Apply().status, RedactApplyResult::kApplied);
    EXPECT_TRUE(CollectRedactionMarks(document_.get()).empty());
    EXPECT_FALSE(document_->GetUndoManager()->CanUndo());
    EXPECT_EQ(Apply().status, RedactApplyResult::kNoMarks) << "nothing is left to apply";
}

TEST_F(RedactionApplyTest, ADocumentThatForbidsChangesKeepsEverything) {
    const std::filesystem::path plain = OpenFixture();
    const std::string locked = folder_.string() + "/locked.pdf";
    ASSERT_EQ(
        pelcaro_test::RunTool({"qpdf", "--encrypt", "", "owner", "256", "--modify=none", "--", plain.string(), locked}),
        0);
    OpenFile(locked);
    ASSERT_TRUE(document_);
    ASSERT_NE(Mark(redaction_test::kFormWord), nullptr);
    const RedactApplyResult result = Apply();
    EXPECT_EQ(result.status, RedactApplyResult::kNotPermitted);
    EXPECT_EQ(result.marksApplied, 0);
    EXPECT_EQ(CollectRedactionMarks(document_.get()).size(), 1u) << "the mark stays";
    IPDF_Page* page = Item()->GetPage();
    page->ParseContent();
    int forms = 0;
    for (int i = 0; i < page->CountObjects(); ++i)
        forms += page->GetObject(i)->GetType() == 5 ? 1 : 0;
    EXPECT_EQ(forms, 1) << "the form is untouched";
}

// The count of what applying removed takes in the annotations under the marks: a mark over a
// comment alone removes the comment and counts it.
TEST_F(RedactionApplyTest, ACommentRemovedUnderAMarkIsCounted) {
    OpenFixture();
    // Inside the comment's square, above the first line's letters.
    ASSERT_NE(Mark(PageRect{62, 716, 198, 719}), nullptr);
    const RedactApplyResult result = Apply();
    ASSERT_EQ(result.status, RedactApplyResult::kApplied);
    EXPECT_EQ(result.objectsRemoved, 1) << "the comment, and no letter";
    EXPECT_EQ(List()->GetCount(), 0);
}

// A page that cannot be written again stops the whole apply: the pages done before it draw
// what they drew, every mark stays, nothing counts as changed, and the user is told which
// page; what the document writes still holds every word.
TEST_F(RedactionApplyTest, APageThatCannotBeWrittenLeavesEveryPageAndMarkAsItWas) {
    const struct {
        const char* label;
        std::string secondContents;  // the second page's /Contents: not a stream when it cannot be written
        bool applies;
    } cases[] = {
        {"every page can be written", "7 0 R", true},
        {"the second page's content is no stream", "8 0 R", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        OpenFixture(pelcaro_test::RawPdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>"
            " /Contents 6 0 R >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>"
            " /Contents " +
                c.secondContents + " >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            pelcaro_test::RawStream("BT /F1 14 Tf 72 700 Td (HIDDENALPHA visible) Tj ET\n"),
            pelcaro_test::RawStream("BT /F1 14 Tf 72 700 Td (SECONDPAGE) Tj ET\n"),
            "<< /Unexpected /Dictionary >>",
        }));
        ASSERT_NE(Mark(redaction_test::kFirstWord), nullptr);
        ASSERT_NE(CreateRedactionMark(*document_, Item(1)->GetPage(), PageRect{300, 300, 400, 400}, Look()), nullptr);
        document_->SetModified(0);

        RedactionPrompts prompts;
        QStringList told;
        prompts.tell = [&told](const QString& message, bool) { told << message; };
        prompts.confirm = [](int, int, int, RedactionApplyChoice* choice) {
            choice->createBackup = false;
            return true;
        };
        bool shown = false;
        prompts.showResult = [&shown](const RedactionReport&, IPDF_Document*, const QString&, const QString&) {
            shown = true;
        };
        const RedactionRun run = RunRedactionWorkflow(document_.get(), 0, Look(), nullptr, nullptr, prompts);
        EXPECT_EQ(shown, c.applies) << "success is shown only when the marks were applied";
        EXPECT_EQ(CollectRedactionMarks(document_.get()).size(), c.applies ? 0u : 2u);
        if (c.applies)
            continue;
        EXPECT_EQ(run.result.status, RedactApplyResult::kPageNotErased);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().startsWith(QStringLiteral("Page 2 "))) << told.front().toStdString();
        EXPECT_EQ(document_->IsModified(), 0);
        const std::string copy = folder_.string() + "/copy.pdf";
        EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
        ASSERT_TRUE(creator->Attach(document_->GetPDFDocument(), 0));
        ASSERT_EQ(creator->SaveToFile(copy.c_str(), nullptr, nullptr), kSaveDone);
        EXPECT_EQ(Count(pelcaro_test::CheckedToolOutput({"pdftotext", "-f", "1", "-l", "1", copy, "-"}), "HIDDENALPHA"),
                  1)
            << "the first page draws what it drew";
        EXPECT_EQ(
            Count(pelcaro_test::CheckedToolOutput({"qpdf", "--qdf", "--object-streams=disable", copy, "-"}), "/Redact"),
            2);
    }
}

// A whole-page mark takes the crop box in the page's own space; the rendered page (which shows
// the crop box, turned) is then the fill everywhere.
TEST_F(RedactionApplyTest, AWholePageMarkCoversExactlyTheVisiblePage) {
    OpenFixture(redaction_test::RedactionFixturePdf("-50 -60 612 792", "40 100 500 740", 90));
    const PageRect visible = VisiblePageRect(Item()->GetPage());
    EXPECT_FLOAT_EQ(visible.left, 40);
    EXPECT_FLOAT_EQ(visible.bottom, 100);
    EXPECT_FLOAT_EQ(visible.right, 500);
    EXPECT_FLOAT_EQ(visible.top, 740);
    ASSERT_NE(Mark(visible), nullptr);
    ASSERT_EQ(Apply().status, RedactApplyResult::kApplied);
    ASSERT_EQ(document_->Save(), 1);
    const std::string saved = SavedPath();
    EXPECT_EQ(pelcaro_test::CheckedToolOutput({"pdftotext", saved, "-"}).find_first_not_of("\f\n "), std::string::npos);
    pelcaro_test::CheckedToolOutput(
        {"pdftoppm", "-cropbox", "-r", "36", "-png", "-singlefile", saved, folder_.string() + "/whole"});
    const QImage page(QString::fromStdString(folder_.string() + "/whole.png"));
    ASSERT_EQ(page.size(), QSize(qRound(640 * 0.5), qRound(460 * 0.5))) << "turned a quarter";
    int light = 0;
    for (int y = 1; y < page.height() - 1; ++y) {
        for (int x = 1; x < page.width() - 1; ++x)
            light += qGray(page.pixel(x, y)) > 60 ? 1 : 0;
    }
    EXPECT_EQ(light, 0);
}

}  // namespace
