// The thumbnails panel on a real document: what it shows against mutool's rendering, and the
// page commands and page dragging driven through the widgets, read back after saving with
// qpdf, pdftotext and mutool.
#include <gtest/gtest.h>

#include <QTest>

#include <deque>
#include <filesystem>
#include <functional>
#include <utility>

#include "IPDF_Annot.h"
#include "IPDF_Bookmark.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Viewer.h"
#include "app/panels/panel_test_support.h"
#include "engine/organizer/page_references.h"
#include "engine/save/saved_pdf.h"
#include "panels/navpanel/NavigationPanel.h"
#include "pdsdk.h"
#include "panels/navpanel/NavPanelIds.h"
#include "base/engine/EngineHandle.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "panels/thumbnails/PageCommands.h"
#include "panels/thumbnails/ThumbnailPanelHeader.h"
#include "dialogs/PromptDialog.h"
#include "support/when_dialog_shows.h"
#include "support/mixed_pages.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "document/UndoManager.h"

namespace {

using panel_test::OpenWindow;
using namespace thumbnail_commands;

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

// The first words of each page of the four-page file.
const char* const kPageStarts[] = {"Hello, here is", "information. Really?", "you information", "in of the original"};

// Answers the page commands' questions as a test sets them.
class ScriptedPrompts final : public ThumbnailPrompts {
public:
    int blankPages = 0;
    QString insertFile;
    QString insertFolder;  // where the last file chooser opened
    InsertFromFileChoice insert;
    ReplaceChoice replace;
    bool answerReplace = false;
    ExtractChoice extract;
    bool answerExtract = false;
    int refusals = 0;
    EngineDocumentHandle extracted;
    QString sourcePassword;
    int passwordAsks = 0;
    // What is typed into the permission prompt, in turn: it takes the first right one, and
    // ends with nothing after the last.
    std::vector<QByteArray> permissionTries;
    int permissionAsks = 0;
    int wrongPermissionPasswords = 0;
    int sourceRefusals = 0;

    int AskBlankPageCount(QWidget*) override { return blankPages; }
    QString AskInsertFile(QWidget*, const QString& folder) override {
        insertFolder = folder;
        return insertFile;
    }
    bool AskInsertPages(QWidget*, const QString&, int, int, InsertFromFileChoice& choice) override {
        choice = insert;
        return true;
    }
    bool AskReplacePages(QWidget*, int, ReplaceChoice& choice) override {
        if (answerReplace)
            choice = std::move(replace);
        return answerReplace;
    }
    bool AskExtractPages(QWidget*, int, int, ExtractChoice& choice) override {
        if (answerExtract)
            choice = extract;
        return answerExtract;
    }
    QString AskSourcePassword(QWidget*, const QString&, bool) override {
        ++passwordAsks;
        return sourcePassword;
    }
    std::optional<QByteArray> AskSourcePermissionPassword(QWidget*, const QString&,
                                                          const PasswordCheck& isRight) override {
        ++permissionAsks;
        for (const QByteArray& typed : permissionTries) {
            if (isRight(typed))
                return typed;
            ++wrongPermissionPasswords;
        }
        return std::nullopt;
    }
    void TellSourceRefused(QWidget*, const QString&) override { ++sourceRefusals; }
    void RefuseDeletingAllPages(QWidget*) override { ++refusals; }
    bool OpenExtracted(IPDF_Document* document) override {
        extracted.reset(document);
        return true;
    }
};

class ThumbnailsViewTest : public ::testing::Test {
protected:
    void SetUp() override { OpenPanel(kFourPages); }

    void OpenPanel(const char* corpusFile) {
        PELCARO_REQUIRE_CORPUS();
        window_ = panel_test::OpenCorpusCopy(corpusFile);
        ASSERT_TRUE(window_->document);
        original_ = view_test::CorpusPath(corpusFile).toStdString();
        NavigationPanel* panel = window_->view->NavPanel();
        panel->OnCommand(nav_panel::kThumbnails);
        thumbs_ = panel->ThumbnailsView();
        ASSERT_NE(thumbs_, nullptr);
        thumbs_->OnInitialUpdate();
        ASSERT_NE(thumbs_->Viewer(), nullptr);
        auto prompts = std::make_unique<ScriptedPrompts>();
        prompts_ = prompts.get();
        thumbs_->SetPrompts(std::move(prompts));
        thumbs_->RenderAll();
    }

    // The page image's centre, and a point in the lower part of its cell.
    QPoint Centre(int index) const { return thumbs_->PageImageRect(index).center(); }

    void Click(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(thumbs_, Qt::LeftButton, modifiers, Centre(index));
    }

    void ClickHeaderButton(int command) {
        auto* header = static_cast<ThumbnailPanelHeader*>(window_->view->NavPanel()->Header(nav_panel::kThumbnails));
        const PanelButton* button = header->Row()->Find(command);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, button->rect.center());
    }

    void DragFirstAfterThird() {
        const QRect third = thumbs_->CellRect(2);
        // The lower right corner of the third cell is after it in one column and in several.
        const QPoint target(third.right() - 5, third.bottom() - 5);
        QTest::mousePress(thumbs_, Qt::LeftButton, Qt::NoModifier, Centre(0));
        QTest::mouseMove(thumbs_, Centre(0) + QPoint(0, 30));
        QTest::mouseMove(thumbs_, target);
        QMouseEvent release(QEvent::MouseButtonRelease, target, thumbs_->mapToGlobal(target), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(thumbs_, &release);
    }

    // The quarter turns of each page of the open document.
    std::vector<int> Rotations() const {
        std::vector<int> turns;
        IPDF_Document* engine = window_->document->GetPDFDocument();
        for (int index = 0; index < engine->GetPageCount(); ++index) {
            IPDF_Page* page = engine->LoadPage(index);
            turns.push_back(page ? page->GetRotation() : -1);
            if (page)
                page->Release();
        }
        return turns;
    }

    // The saved file's pages, each the original page it shows (-1 for a blank page).
    void SaveAndCheckOrder(const std::vector<int>& originalPages) {
        ASSERT_EQ(window_->document->Save(), 1);
        ASSERT_EQ(pelcaro_test::PageCount(window_->file), static_cast<int>(originalPages.size()));
        for (std::size_t i = 0; i < originalPages.size(); ++i) {
            std::string text = pelcaro_test::PageText(window_->file, static_cast<int>(i) + 1);
            if (originalPages[i] < 0) {
                text.erase(std::remove_if(text.begin(), text.end(), ::isspace), text.end());
                EXPECT_TRUE(text.empty()) << "page " << i + 1 << " should be blank";
                continue;
            }
            EXPECT_NE(text.find(kPageStarts[originalPages[i]]), std::string::npos)
                << "page " << i + 1 << " should be original page " << originalPages[i] + 1 << ": "
                << text.substr(0, 60);
        }
    }

    std::unique_ptr<OpenWindow> window_;
    std::filesystem::path original_;
    ThumbnailsPanel* thumbs_ = nullptr;
    ScriptedPrompts* prompts_ = nullptr;
};

TEST_F(ThumbnailsViewTest, ThumbnailsShowThePagesAsMutoolDrawsThem) {
    // At the largest step, in a wide panel, the text of the page is large enough to compare.
    window_->view->NavPanel()->OnResizeBy(500);
    for (int i = 0; i < 6; ++i)
        ClickHeaderButton(kZoomIn);
    thumbs_->RenderAll();
    const QRect image = thumbs_->PageImageRect(0);
    ASSERT_GT(image.width(), 40);
    // What the panel shows of the page, from the page's top-left corner.
    const QRect visible = image & thumbs_->rect();
    ASSERT_EQ(visible.topLeft(), image.topLeft());
    const QImage shown = thumbs_->grab(visible).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage reference = view_test::MutoolFirstPage(QString::fromStdString(window_->file.string()), image.width());
    ASSERT_FALSE(reference.isNull());
    const view_test::Comparison comparison = view_test::Compare(shown, reference);
    EXPECT_GT(comparison.inkPixels, 500);
    EXPECT_LT(comparison.meanDifference, 1.5);
    // The page number stands under the first page.
    EXPECT_TRUE(thumbs_->IsItemVisible(0));
}

TEST_F(ThumbnailsViewTest, DraggingTheFirstThumbnailAfterTheThirdReordersThePages) {
    DragFirstAfterThird();
    EXPECT_TRUE(window_->document->IsModified());
    SaveAndCheckOrder({1, 2, 0, 3});
}

// Each page command is one undo step: undoing it gives the pages back in their order and
// turn, and redoing it makes the change again.
TEST_F(ThumbnailsViewTest, EachPageCommandIsUndoneAndRedoneAsOneStep) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<int> pagesAfter;
    };
    const std::vector<Case> cases = {
        {"drag 1 after 3", [&] { DragFirstAfterThird(); }, {1, 2, 0, 3}},
        {"delete 2 and 4",
         [&] {
             Click(1);
             Click(3, Qt::ControlModifier);
             ClickHeaderButton(kDeletePages);
         },
         {0, 2}},
        {"insert 2 blank pages before 2",
         [&] {
             Click(1);
             prompts_->blankPages = 2;
             thumbs_->OnCommand(kInsertBlankPages);
         },
         {0, -1, -1, 1, 2, 3}},
        {"replace 2-3 by 1-3",
         [&] {
             Click(1);
             prompts_->answerReplace = true;
             prompts_->replace = {QString::fromStdString(original_.string()), 1, 2, 0, 2, {}, nullptr};
             thumbs_->OnCommand(kReplacePages);
         },
         {0, 0, 1, 2, 3}},
        {"rotate 1 and 3",
         [&] {
             Click(0);
             Click(2, Qt::ControlModifier);
             ClickHeaderButton(kRotateRight);
         },
         {0, 1, 2, 3}},
    };
    UndoManager& undo = *window_->document->GetUndoManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = undo.GetPosition();
        c.run();
        ASSERT_EQ(undo.GetPosition(), steps + 1);
        undo.Undo();
        SaveAndCheckOrder({0, 1, 2, 3});
        EXPECT_EQ(Rotations(), (std::vector<int>{0, 0, 0, 0}));
        undo.Redo();
        SaveAndCheckOrder(c.pagesAfter);
        undo.Undo();
        ASSERT_EQ(window_->document->GetPageCount(), 4);
    }
    undo.Redo();
    EXPECT_EQ(Rotations(), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(ThumbnailsViewTest, DeleteButtonDeletesTheSelectedPagesInOneUndoStep) {
    Click(1);
    Click(3, Qt::ControlModifier);
    EXPECT_EQ(thumbs_->RangeText(), "2,4,");
    ClickHeaderButton(kDeletePages);
    EXPECT_EQ(window_->document->GetPageCount(), 2);
    EXPECT_EQ(thumbs_->ItemCount(), 2);
    SaveAndCheckOrder({0, 2});
}

// Shift-click chooses every page from the one chosen before to the one clicked, either way;
// the Delete button then deletes all of them in one undo step.
TEST_F(ThumbnailsViewTest, ShiftClickChoosesARangeThatDeleteRemovesWhole) {
    Click(3);
    Click(1, Qt::ShiftModifier);
    EXPECT_EQ(thumbs_->RangeText(), "2-4,");
    Click(0);
    Click(1, Qt::ShiftModifier);
    EXPECT_EQ(thumbs_->RangeText(), "1-2,");
    UndoManager& undo = *window_->document->GetUndoManager();
    const int steps = undo.GetPosition();
    ClickHeaderButton(kDeletePages);
    EXPECT_EQ(undo.GetPosition(), steps + 1);
    SaveAndCheckOrder({2, 3});
}

TEST_F(ThumbnailsViewTest, DeletingEveryPageIsRefused) {
    // A rubber band from the empty corner over every thumbnail.
    const QPoint start(2, 2);
    QRect all;
    for (int index = 0; index < 4; ++index)
        all |= thumbs_->CellRect(index);
    const QPoint end = all.bottomRight() - QPoint(2, 2);
    QTest::mousePress(thumbs_, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(thumbs_, end);
    QMouseEvent release(QEvent::MouseButtonRelease, end, thumbs_->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(thumbs_, &release);
    ASSERT_EQ(thumbs_->RangeText(), "1-4,");
    thumbs_->OnCommand(kDeletePages);
    EXPECT_EQ(prompts_->refusals, 1);
    EXPECT_EQ(window_->document->GetPageCount(), 4);
    EXPECT_FALSE(window_->document->IsModified());
}

TEST_F(ThumbnailsViewTest, RotateButtonsTurnTheSelectedPagesAQuarterEachWay) {
    Click(0);
    ClickHeaderButton(kRotateLeft);
    Click(2);
    ClickHeaderButton(kRotateRight);
    ASSERT_EQ(window_->document->Save(), 1);
    std::string pages;
    pelcaro_test::RunTool({"mutool", "pages", window_->file.string()}, &pages);
    const auto rotationOf = [&](int pageNumber) {
        const std::string tag = "<page pagenum=\"" + std::to_string(pageNumber) + "\">";
        const std::size_t at = pages.find(tag);
        const std::size_t end = pages.find("</page>", at);
        const std::string body = pages.substr(at, end - at);
        const std::size_t rotate = body.find("<Rotate v=\"");
        return rotate == std::string::npos ? 0 : std::stoi(body.substr(rotate + 11));
    };
    EXPECT_EQ(rotationOf(1), 270);
    EXPECT_EQ(rotationOf(2), 0);
    EXPECT_EQ(rotationOf(3), 90);
}

TEST_F(ThumbnailsViewTest, BlankPagesGoBeforeTheFocusedPage) {
    Click(1);
    prompts_->blankPages = 2;
    thumbs_->OnCommand(kInsertBlankPages);
    EXPECT_EQ(window_->document->GetPageCount(), 6);
    EXPECT_EQ(thumbs_->RangeText(), "2-3,");
    ASSERT_EQ(window_->document->Save(), 1);
    EXPECT_EQ(pelcaro_test::PageCount(window_->file), 6);
    EXPECT_NE(pelcaro_test::PageText(window_->file, 4).find(kPageStarts[1]), std::string::npos);
    std::string blank = pelcaro_test::PageText(window_->file, 2);
    blank.erase(std::remove_if(blank.begin(), blank.end(), ::isspace), blank.end());
    EXPECT_TRUE(blank.empty());
}

TEST_F(ThumbnailsViewTest, ExtractedPagesOpenAsANewDocumentAndTheOriginalStays) {
    Click(1);
    Click(2, Qt::ControlModifier);
    prompts_->answerExtract = true;
    prompts_->extract.rangeText = "2-3";
    thumbs_->OnCommand(kExtractPages);
    ASSERT_TRUE(prompts_->extracted);
    EXPECT_EQ(prompts_->extracted->GetPageCount(), 2);
    EXPECT_EQ(window_->document->GetPageCount(), 4);
    EXPECT_FALSE(window_->document->IsModified());
}

TEST_F(ThumbnailsViewTest, ReplacingTwoPagesWithThreeInsertsTheSurplusAfterThem) {
    Click(1);
    prompts_->answerReplace = true;
    prompts_->replace = {QString::fromStdString(window_->file.string()), 1, 2, 0, 2, {}, nullptr};
    thumbs_->OnCommand(kReplacePages);
    EXPECT_EQ(window_->document->GetPageCount(), 5);
    SaveAndCheckOrder({0, 0, 1, 2, 3});
}

// A protected source is unlocked once: the dialog reads it to count its pages and hands the
// unlocked document over, so the command does not ask for its password again.
TEST_F(ThumbnailsViewTest, AProtectedSourceIsAskedForItsPasswordOnce) {
    const std::filesystem::path protectedSource = pelcaro_test::NewTempFolder("replace") / "protected.pdf";
    pelcaro_test::CopyWritable(
        pelcaro_test::CorpusDir() / "005-libreoffice-writer-password/libreoffice-writer-password.pdf", protectedSource);
    const QString sourcePath = QString::fromStdString(protectedSource.string());
    struct Case {
        const char* name;
        bool dialogReadTheSource;
        int expectedAsks;
    };
    for (const Case& c : {Case{"read by the dialog", true, 0}, Case{"not read by the dialog", false, 1}}) {
        SCOPED_TRACE(c.name);
        UndoManager& undo = *window_->document->GetUndoManager();
        const int steps = undo.GetPosition();
        const int pages = window_->document->GetPageCount();
        prompts_->passwordAsks = 0;
        // The permission password opens the file with the owner's rights: nothing else is asked.
        prompts_->sourcePassword = QStringLiteral("permissionpassword");
        prompts_->answerReplace = true;
        prompts_->replace = {sourcePath, 0, 0, 0, 0, {}, nullptr};
        if (c.dialogReadTheSource) {
            const std::u16string wide = sourcePath.toStdU16String();
            EngineDocumentHandle unlocked(PDSDK_NewDocument());
            ASSERT_EQ(unlocked->LoadFromFileW(wide.c_str(), 0), kLoadPassword);
            unlocked->SetPassword("permissionpassword");
            ASSERT_EQ(unlocked->LoadFromFileW(wide.c_str(), 0), kLoadSuccess);
            prompts_->replace.source = std::move(unlocked);
        }
        Click(0);
        thumbs_->OnCommand(kReplacePages);
        EXPECT_EQ(prompts_->passwordAsks, c.expectedAsks);
        EXPECT_EQ(window_->document->GetPageCount(), pages);
        ASSERT_EQ(undo.GetPosition(), steps + 1);
        undo.Undo();
    }
}

// A file that does not allow its pages into another document gives them only with its
// permission password: opened with its open password alone, it asks for that too, says
// "wrong" of the open password, and leaves its pages out, saying why, when the user gives up.
TEST_F(ThumbnailsViewTest, ASourceThatKeepsItsPagesGivesThemOnlyWithItsPermissionPassword) {
    const std::filesystem::path source = pelcaro_test::NewTempFolder("insert") / "protected.pdf";
    pelcaro_test::CopyWritable(
        pelcaro_test::CorpusDir() / "005-libreoffice-writer-password/libreoffice-writer-password.pdf", source);
    struct Case {
        const char* what;
        const char* openedWith;
        std::vector<QByteArray> permissionTries;
        int permissionAsks;
        int wrong;
        bool inserted;
    };
    const Case cases[] = {
        {"the permission prompt cancelled", "openpassword", {}, 1, 0, false},
        {"the open password typed again", "openpassword", {"openpassword"}, 1, 1, false},
        {"the permission password after a wrong one",
         "openpassword",
         {"openpassword", "permissionpassword"},
         1,
         1,
         true},
        {"opened with the permission password", "permissionpassword", {}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int pages = window_->document->GetPageCount();
        prompts_->permissionAsks = 0;
        prompts_->wrongPermissionPasswords = 0;
        prompts_->sourceRefusals = 0;
        prompts_->insertFile = QString::fromStdString(source.string());
        prompts_->sourcePassword = QString::fromLatin1(c.openedWith);
        prompts_->permissionTries = c.permissionTries;
        prompts_->insert.position = pages;
        Click(0);
        thumbs_->OnCommand(kInsertFromFile);
        EXPECT_EQ(prompts_->insertFolder, QString::fromStdString(window_->file.parent_path().string()))
            << "the chooser opens in the document's folder";
        EXPECT_EQ(prompts_->permissionAsks, c.permissionAsks);
        EXPECT_EQ(prompts_->wrongPermissionPasswords, c.wrong);
        EXPECT_EQ(prompts_->sourceRefusals, c.inserted ? 0 : 1);
        ASSERT_EQ(window_->document->GetPageCount(), pages + (c.inserted ? 1 : 0));
        ASSERT_EQ(window_->document->Save(), 1);
        ASSERT_EQ(pelcaro_test::PageCount(window_->file), pages + (c.inserted ? 1 : 0));
        const std::string last = pelcaro_test::PageText(window_->file, pelcaro_test::PageCount(window_->file));
        EXPECT_EQ(last.find("Lorem ipsum") != std::string::npos, c.inserted) << last.substr(0, 60);
        if (c.inserted) {
            window_->document->DeletePages(pages, 1);
            ASSERT_EQ(window_->document->Save(), 1);
        }
    }
}

// Four pages; bookmarks and links on page 1 lead to pages 2, 3 and 4.
class UndoneDeletionTest : public ThumbnailsViewTest {
protected:
    void SetUp() override { OpenPanel("006-pdflatex-outline/pdflatex-outline.pdf"); }
};

// Undoing the deletion of page 3 brings back the page itself, so its bookmarks and the links
// to it lead there again, also when the file was saved while the page was out.
TEST_F(UndoneDeletionTest, BookmarksAndLinksLeadToTheDeletedPageAgain) {
    const std::string outline = panel_test::Outline(original_);
    const std::string links = organizer_test::Links(original_);
    ASSERT_NE(outline.find("#page=3"), std::string::npos);
    ASSERT_NE(links.find("#page=3"), std::string::npos);
    UndoManager& undo = *window_->document->GetUndoManager();
    for (const bool savedBetween : {false, true}) {
        SCOPED_TRACE(savedBetween ? "saved while deleted" : "not saved");
        Click(2);
        ClickHeaderButton(kDeletePages);
        ASSERT_EQ(window_->document->GetPageCount(), 3);
        if (savedBetween) {
            ASSERT_EQ(window_->document->Save(), 1);
            EXPECT_EQ(panel_test::Outline(window_->file).find("#page=3"), std::string::npos);
        }
        undo.Undo();
        EXPECT_EQ(thumbs_->ItemCount(), 4);
        ASSERT_EQ(window_->document->Save(), 1);
        EXPECT_EQ(save_test::QpdfCheck(window_->file), 0);
        EXPECT_EQ(panel_test::Outline(window_->file), outline);
        EXPECT_EQ(organizer_test::Links(window_->file), links);
        EXPECT_EQ(save_test::PageTexts(window_->file), save_test::PageTexts(original_));
    }
}

// Three pages; the one bookmark leads to page 3 through a destination of its own.
std::filesystem::path BookmarkToThirdPage() {
    const auto content = [](const char* word) {
        return pelcaro_test::RawStream(std::string("BT /F1 24 Tf 72 200 Td (") + word + ") Tj ET");
    };
    const auto path = pelcaro_test::NewTempFolder("bookmark") / "bookmark.pdf";
    pelcaro_test::WriteFile(path, pelcaro_test::RawPdf({
                                      "<</Type/Catalog/Pages 2 0 R/Outlines 3 0 R>>",
                                      "<</Type/Pages/Kids[5 0 R 6 0 R 7 0 R]/Count 3/MediaBox[0 0 300 300]>>",
                                      "<</Type/Outlines/First 8 0 R/Last 8 0 R/Count 1>>",
                                      "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
                                      "<</Type/Page/Parent 2 0 R/Resources<</Font<</F1 4 0 R>>>>/Contents 9 0 R>>",
                                      "<</Type/Page/Parent 2 0 R/Resources<</Font<</F1 4 0 R>>>>/Contents 10 0 R>>",
                                      "<</Type/Page/Parent 2 0 R/Resources<</Font<</F1 4 0 R>>>>/Contents 11 0 R>>",
                                      "<</Title(Three)/Parent 3 0 R/Dest[7 0 R/Fit]>>",
                                      content("One"),
                                      content("Two"),
                                      content("Three"),
                                  }));
    return path;
}

class BookmarkedPageTest : public ThumbnailsViewTest {
protected:
    void SetUp() override { OpenPanel(BookmarkToThirdPage().c_str()); }
};

// The pages held by an undo step are found in the document as read again right after a save:
// a bookmark added afterwards (bookmarks record no undo step) does not hide them.
TEST_F(BookmarkedPageTest, ABookmarkAddedAfterTheSaveDoesNotHideTheDeletedPage) {
    Click(2);
    ClickHeaderButton(kDeletePages);
    ASSERT_EQ(window_->document->Save(), 1);
    {
        EngineHandle<IPDF_BookmarkTree> tree(window_->document->GetPDFDocument()->CreateBookmarkTree());
        ASSERT_TRUE(tree);
        EngineHandle<IPDF_Bookmark> added(tree->InsertBookmark("Added", nullptr, nullptr));
        ASSERT_TRUE(added);
    }
    window_->document->GetUndoManager()->Undo();
    ASSERT_EQ(window_->document->GetPageCount(), 3);
    ASSERT_EQ(window_->document->Save(), 1);
    EXPECT_EQ(save_test::QpdfCheck(window_->file), 0);
    EXPECT_NE(panel_test::Outline(window_->file).find("\"Three\"\t#page=3"), std::string::npos)
        << panel_test::Outline(window_->file);
    EXPECT_EQ(save_test::PageWords(window_->file), (std::vector<std::string>{"One", "Two", "Three"}));
}

TEST_F(ThumbnailsViewTest, ZoomStepsStopAtTheEnds) {
    for (int i = 0; i < 12; ++i)
        ClickHeaderButton(kZoomIn);
    EXPECT_EQ(thumbs_->ZoomStep(), 8);
    EXPECT_NEAR(thumbs_->Viewer()->GetZoom(), 0.6667, 1e-3);
    for (int i = 0; i < 12; ++i)
        ClickHeaderButton(kZoomOut);
    EXPECT_EQ(thumbs_->ZoomStep(), 0);
}

}  // namespace

namespace {

using panel_test::OpenWindow;

// The window's thumbnails panel, shown and set up; null when it is missing.
ThumbnailsPanel* ShowThumbnails(OpenWindow& window) {
    NavigationPanel* panel = window.view->NavPanel();
    panel->OnCommand(nav_panel::kThumbnails);
    ThumbnailsPanel* thumbs = panel->ThumbnailsView();
    if (thumbs)
        thumbs->OnInitialUpdate();
    return thumbs;
}

// Laying out the grid of a long document takes a while: the thumbnails shown with a document
// just opened wait until the page view has drawn the page the reader opened.
TEST(ThumbnailsStartTest, TheGridIsLaidOutOnceThePageViewShowsItsPages) {
    PELCARO_REQUIRE_CORPUS();
    std::unique_ptr<OpenWindow> window = panel_test::OpenCorpusCopy(kFourPages);
    ASSERT_TRUE(window->document);
    const PdfView* pageView = window->view->PageView();
    ASSERT_FALSE(pageView->HasShownPages());
    NavigationPanel* panel = window->view->NavPanel();
    panel->OnCommand(nav_panel::kThumbnails);
    ThumbnailsPanel* thumbs = panel->ThumbnailsView();
    ASSERT_NE(thumbs, nullptr);
    ASSERT_TRUE(thumbs->isVisible());
    EXPECT_EQ(thumbs->Viewer(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([thumbs] { return thumbs->Viewer() != nullptr; }));
    EXPECT_TRUE(pageView->HasShownPages());
    thumbs->RenderAll();
    EXPECT_FALSE(thumbs->PageImageRect(3).isEmpty());
    // The page shown is the thumbnail in focus, which the header's page buttons act on.
    EXPECT_EQ(thumbs->FocusIndex(), 0);
    auto* header = static_cast<ThumbnailPanelHeader*>(panel->Header(nav_panel::kThumbnails));
    for (const int command : {kRotateLeft, kRotateRight, kDeletePages}) {
        const PanelButton* button = header->Row()->Find(command);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->enabled) << "command " << command;
    }
}

// Annotations taken off a page leave its thumbnail too.
TEST(ThumbnailsAnnotationTest, RemovedAnnotationsLeaveTheThumbnail) {
    PELCARO_REQUIRE_CORPUS();
    std::unique_ptr<OpenWindow> window = panel_test::OpenCorpusCopy("024-annotations/annotated_pdf.pdf");
    ASSERT_TRUE(window->document);
    ThumbnailsPanel* thumbs = ShowThumbnails(*window);
    ASSERT_NE(thumbs, nullptr);
    thumbs->RenderAll();
    const QRect image = thumbs->PageImageRect(0);
    const QImage before = thumbs->grab(image).toImage();

    IPDF_AnnotList* list = window->view->PageView()->GetPageItem(0)->GetPage()->GetAnnotList();
    ASSERT_GT(list->GetCount(), 0);
    while (list->GetCount() > 0) {
        IPDF_Annot* annotation = list->GetAnnot(0);
        window->view->OnAnnotRemoved(0, annotation);
        list->Remove(annotation);
    }
    thumbs->RenderAll();
    const QImage after = thumbs->grab(image).toImage();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20);
}

// Extracting pages puts them into a new document: a document opened with its open password
// alone that does not allow its pages into another document asks for its permission
// password, and without it extracts nothing and says why.
TEST(ThumbnailsExtractTest, ADocumentThatKeepsItsPagesExtractsThemOnlyWithItsPermissionPassword) {
    PELCARO_REQUIRE_CORPUS();
    view_test::StartQtEngineAndTheme();
    // Every prompt is answered from the list: the open password first, then what is typed
    // into the permission prompts.
    struct AnsweringServices : view_test::QuietServices {
        std::deque<QByteArray> answers;
        PasswordAnswer AskPassword(const QString&, const QString&) override {
            if (answers.empty())
                return {};
            PasswordAnswer answer{PasswordAnswer::End::Ok, answers.front()};
            answers.pop_front();
            return answer;
        }
    };
    struct Case {
        const char* what;
        std::deque<QByteArray> answers;
        bool extracted;
    };
    const Case cases[] = {
        {"the permission password given", {"openpassword", "permissionpassword"}, true},
        {"only the open password known", {"openpassword", "openpassword", "openpassword", "openpassword"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnsweringServices services;
        services.answers = c.answers;
        std::unique_ptr<PdfDocument> document = view_test::OpenDocument(
            view_test::CorpusPath("005-libreoffice-writer-password/libreoffice-writer-password.pdf"), services);
        ASSERT_TRUE(document);
        ScriptedPrompts prompts;
        prompts.answerExtract = true;
        prompts.extract.rangeText = "1";
        PageCommands commands(document.get(), prompts, nullptr);
        QString refusal;
        if (!c.extracted) {
            pelcaro_test::WhenDialogShows<PromptDialog>([&refusal](PromptDialog* shown) {
                refusal = shown->Message();
                shown->reject();
            });
        }
        commands.Run(kExtractPages, PageChoice{0, 0, 0, QStringLiteral("1,")});
        EXPECT_EQ(prompts.extracted != nullptr, c.extracted);
        if (prompts.extracted) {
            EXPECT_EQ(prompts.extracted->GetPageCount(), 1);
        }
        EXPECT_EQ(refusal.contains(QStringLiteral("permission password")), !c.extracted) << refusal.toStdString();
        QApplication::processEvents();
    }
}

// How much of the image is not white.
int InkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return ink;
}

// The pictures are drawn on a worker from the document as it is, not as its file was: a page
// rotated and not saved shows turned.
TEST(ThumbnailsWorkerTest, AnUnsavedRotationShowsInTheThumbnail) {
    PELCARO_REQUIRE_CORPUS();
    std::unique_ptr<OpenWindow> window = panel_test::OpenCorpusCopy(kFourPages);
    ASSERT_TRUE(window->document);
    ThumbnailsPanel* thumbs = ShowThumbnails(*window);
    ASSERT_NE(thumbs, nullptr);
    // Large enough for the lines of text to show.
    window->view->NavPanel()->OnResizeBy(500);
    for (int i = 0; i < 6; ++i)
        thumbs->OnZoom(true);
    thumbs->RenderAll();
    const QRect upright = thumbs->PageImageRect(0);
    ASSERT_GT(InkPixels(thumbs->grab(upright).toImage()), 50);

    ASSERT_EQ(window->document->RotatePage(0, 1), 1);
    thumbs->RenderAll();
    const QRect turned = thumbs->PageImageRect(0);
    ASSERT_GT(turned.width(), turned.height());
    const QImage shown = thumbs->grab(turned).toImage();
    EXPECT_GT(InkPixels(shown), 50);
    const QImage reference = view_test::MutoolFirstPage(QString::fromStdString(window->file.string()), turned.height())
                                 .transformed(QTransform().rotate(90));
    ASSERT_FALSE(reference.isNull());
    const view_test::Comparison comparison = view_test::Compare(shown.convertToFormat(QImage::Format_RGB32),
                                                                reference.convertToFormat(QImage::Format_RGB32));
    EXPECT_LT(comparison.meanDifference, 12.0);
}

// Closing a window while its thumbnails are still being drawn stops the worker and waits for
// it; nothing drawn afterwards reaches the closed view.
TEST(ThumbnailsWorkerTest, ClosingWhileThumbnailsAreDrawnEndsCleanly) {
    PELCARO_REQUIRE_CORPUS();
    // Closed as soon as the pictures are asked for, then once this many came back.
    for (int picturesBack : {0, 1, 4}) {
        SCOPED_TRACE(picturesBack);
        std::unique_ptr<OpenWindow> window =
            panel_test::OpenCorpusCopy("009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", 1100, 1400);
        ASSERT_TRUE(window->document);
        ThumbnailsPanel* thumbs = ShowThumbnails(*window);
        ASSERT_NE(thumbs, nullptr);
        for (int step = 0; step < ThumbnailsPanel::kInitialZoomStep; ++step)
            thumbs->OnZoom(false);
        thumbs->repaint();
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbs->PictureCount() >= picturesBack; }, 20000));
        window.reset();
        QCoreApplication::sendPostedEvents();
    }
}

// Filling the grid of a long document reads the sizes of the thumbnails in view alone; the
// view reads the others between events, while the reader scrolls and picks a page far down,
// which keeps its place and stays chosen. The panel and the organiser alike.
TEST(ThumbnailsLayoutTest, TheGridReadsTheSizesInViewFirstAndTheRestBetweenEvents) {
    const pelcaro_test::MixedPages& pages = pelcaro_test::ThreeHundredMixedPages();
    const int count = static_cast<int>(pages.sizes.size());
    for (const bool organizer : {false, true}) {
        SCOPED_TRACE(organizer ? "organiser" : "panel");
        std::unique_ptr<OpenWindow> window = panel_test::OpenFile(pages.file);
        ASSERT_TRUE(window->document);
        std::unique_ptr<ThumbnailsPanel> organizerView;
        ThumbnailsPanel* thumbs = nullptr;
        if (organizer) {
            organizerView = std::make_unique<ThumbnailsPanel>(window->document.get(), window->services.host,
                                                              window->view->PageView(), nullptr);
            thumbs = organizerView.get();
            thumbs->SetOrganizerMode();
            thumbs->resize(1100, 800);
            thumbs->show();
            thumbs->OnInitialUpdate();
        } else {
            thumbs = ShowThumbnails(*window);
        }
        ASSERT_NE(thumbs, nullptr);
        ASSERT_NE(thumbs->Viewer(), nullptr);
        thumbs->RenderAll();
        int shown = 0;
        for (int page = 0; page < count; ++page)
            shown += thumbs->IsItemVisible(page) ? 1 : 0;
        ASSERT_GT(shown, 0);
        ASSERT_TRUE(thumbs->IsItemVisible(0));
        // Read so far: the pages in view and at most the row below, whose frames show at the
        // bottom. One slice of 128 sizes more, and the rest is still to read.
        const int remaining = thumbs->Viewer()->ContinueLayout();
        EXPECT_LE(remaining, count - shown - 128);
        EXPECT_GE(remaining, count - shown - 128 - thumbs->Viewer()->GetColumnCount());

        for (int step = 0; step < 8; ++step)
            QTest::keyClick(thumbs, Qt::Key_PageDown);
        thumbs->RenderAll();
        int far = -1;
        for (int page = 0; page < count; ++page)
            far = thumbs->IsItemVisible(page) ? page : far;
        ASSERT_GT(far, shown);
        QTest::mouseClick(thumbs, Qt::LeftButton, Qt::NoModifier, thumbs->PageImageRect(far).center());
        const int scroll = thumbs->Viewer()->GetScrollY();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->view->PageView()->IsRendering(); }));
        for (int pass = 0; pass < 20; ++pass)
            QCoreApplication::processEvents();
        EXPECT_EQ(thumbs->Viewer()->ContinueLayout(), 0);
        EXPECT_EQ(thumbs->Viewer()->GetScrollY(), scroll);
        EXPECT_EQ(thumbs->FocusIndex(), far);
        const QRect image = thumbs->PageImageRect(far);
        const pelcaro_test::MixedPages::Size& size = pages.sizes[static_cast<std::size_t>(far)];
        EXPECT_NEAR(static_cast<double>(image.width()) / image.height(), static_cast<double>(size.width) / size.height,
                    0.03);
    }
}

}  // namespace
