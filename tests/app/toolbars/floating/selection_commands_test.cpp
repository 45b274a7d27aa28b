// The floating toolbar's commands on a text selection in a running document window:
// markup over the selected lines (on every page the selection spans) as one undo step, a
// highlight with its pop-up note, a link, a bookmark named after the text, translation
// refused, and the AI actions of the toolbar's menu. Each edit marks the document modified;
// the saved file is read back with qpdf.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/AnnotationModule.h"
#include "annotations/NotePopup.h"
#include "base/host/TranslationWorkflows.h"
#include "cloud/ITextActionService.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/TextLineRects.h"
#include "app/view/view_test_support.h"
#include "support/test_env.h"
#include "toolbars/floating/FloatingViewToolbar.h"
#include "toolbars/floating/SelectionCommands.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"
#include "frame/ReadingPane.h"
#include "view/PageViewItem.h"
#include "document/UndoManager.h"

namespace fs = std::filesystem;
namespace sc = selection_command;

namespace {

// Lets code that knows only a document and a page index reach the page item of the pane under
// test. The document argument is ignored, since a test opens just one.
class PageServices final : public view_test::QuietServices {
public:
    // Not owned. It is set once the pane exists; until then PageItem returns null.
    ReadingPane* view = nullptr;
    PageItemInterface* PageItem(PdfDocument*, int index) override {
        return view ? view->PageView()->GetPageItem(index) : nullptr;
    }
};

// Opens a writable copy of a four-page document in a real reading pane, with the annotation module
// registered at the host. The commands therefore run against the same page items, undo stack and
// save path that a document window uses.
class SelectionCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        view_test::StartQtEngineAndTheme();
        file_ = pelcaro_test::NewTempFolder("selection") / "four.pdf";
        pelcaro_test::CopyWritable(view_test::CorpusPath("004-pdflatex-4-pages/pdflatex-4-pages.pdf").toStdString(),
                                   file_);
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateAnnotationToolModule(nullptr, &services_.host));
        // The host receives a plain pointer while module_ keeps the ownership. Registration comes
        // before Init().
        services_.host.AddModule(module_.get());
        module_->Init();
        document_ = view_test::OpenDocument(QString::fromStdString(file_.string()), services_);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // document without checking it.
        ASSERT_TRUE(document_);
        window_ = std::make_unique<ReadingPane>(document_.get(), services_.host);
        services_.view = window_.get();
        window_->resize(1000, 800);
        window_->show();
        window_->OnInitialUpdate();
    }
    void TearDown() override {
        // The pane was built on the document's raw pointer, so it is destroyed first.
        window_.reset();
        document_.reset();
    }

    PageViewItem* Item(int page) { return window_->PageView()->GetPageItem(page); }
    int Count(int page) { return Item(page)->GetPage()->GetAnnotList()->GetCount(); }
    // The page must have at least one annotation, since an empty list would be asked for index -1.
    IPDF_Annot* Last(int page) {
        IPDF_AnnotList* list = Item(page)->GetPage()->GetAnnotList();
        return list->GetAnnot(list->GetCount() - 1);
    }
    // The last annotation of the type on the page; null when none.
    IPDF_Annot* LastOfType(int page, int type) {
        IPDF_AnnotList* list = Item(page)->GetPage()->GetAnnotList();
        // Searches from the end because markup brings a pop-up annotation with it, so the newest
        // markup need not be the last entry in the list.
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            if (list->GetAnnot(i)->GetType() == type)
                return list->GetAnnot(i);
        }
        return nullptr;
    }
    // Selects the first characters of the page.
    void Select(int page, int characters) { Item(page)->SetTextSelection(0, characters); }

    fs::path file_;
    PageServices services_;
    std::unique_ptr<ModuleInterface> module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<ReadingPane> window_;
};

// The objects of the saved file as qpdf reads them.
std::string QpdfObjects(const fs::path& file) {
    QProcess json;
    json.start(QStringLiteral("qpdf"),
               {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), QString::fromStdString(file.string())});
    json.waitForFinished();
    return json.readAllStandardOutput().toStdString();
}

// Markup from the floating toolbar is made as the markup tools make it: the type's default
// colour, one quadrilateral per line, a name and a pop-up.
TEST_F(SelectionCommandsTest, MarkupCoversTheSelectedLinesAsOneUndoStep) {
    const struct {
        int command;
        int type;
    } cases[] = {
        {sc::kHighlight, kAnnotHighlight},
        {sc::kUnderline, kAnnotUnderline},
        {sc::kStrikeOut, kAnnotStrikeOut},
    };
    std::set<std::string> names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Clearing the flag in each round makes the later IsModified() check speak for this
        // command alone.
        document_->SetModified(0);
        const int before = Count(0);
        // Two hundred characters are meant to run over several lines; the assertion on the number
        // of lines below makes sure that they do.
        Select(0, 200);
        ASSERT_TRUE(sc::Run(services_.host, Item(0), c.command));
        IPDF_Annot* made = LastOfType(0, c.type);
        ASSERT_NE(made, nullptr);
        int color = -1;
        made->GetColor(&color);
        EXPECT_EQ(color, AnnotSettings::Entry(c.type).borderColor);
        ASSERT_NE(made->GetName(), nullptr);
        // insert() reports false for a name already in the set, so this proves the names differ
        // across the three commands.
        EXPECT_TRUE(names.insert(made->GetName()).second);
        EXPECT_NE(made->GetPopup(), nullptr);
        // One quadrilateral per line of the selected text, top to bottom.
        const std::vector<PageRect> lines = CollectTextLineRects(Item(0)->GetPageText(), 0, 200);
        ASSERT_GT(lines.size(), 1u);
        // Each line contributes four corner points: a selection over three lines gives 12.
        ASSERT_EQ(made->GetPointCount(), static_cast<int>(4 * lines.size()));
        std::vector<FloatPoint> quads(4 * lines.size());
        // GetPoints fills points through an array of pointers. They refer to elements of quads, so
        // that vector must keep its size from here on.
        std::vector<FloatPoint*> points;
        for (FloatPoint& point : quads)
            points.push_back(&point);
        ASSERT_TRUE(made->GetPoints(points.data(), static_cast<int>(points.size())));
        for (size_t line = 0; line < lines.size(); ++line) {
            // In each group of four, the first point is the line's top left corner and the fourth
            // its bottom right. For the second line those are points 4 and 7.
            EXPECT_NEAR(quads[4 * line].x, lines[line].left, 0.01);
            EXPECT_NEAR(quads[4 * line].y, lines[line].top, 0.01);
            EXPECT_NEAR(quads[4 * line + 3].x, lines[line].right, 0.01);
            EXPECT_NEAR(quads[4 * line + 3].y, lines[line].bottom, 0.01);
        }
        EXPECT_TRUE(document_->IsModified());
        // A single undo must take away both the markup and its pop-up, which brings the count back
        // to where it was.
        document_->GetUndoManager()->Undo();
        EXPECT_EQ(Count(0), before);
        // Besides testing redo, this leaves the markup in the document. The save after the loop
        // needs all three kinds present.
        document_->GetUndoManager()->Redo();
        EXPECT_GT(Count(0), before);
    }
    ASSERT_EQ(document_->Save(), 1);
    const std::string objects = QpdfObjects(file_);
    for (const char* subtype : {"/Highlight", "/Underline", "/StrikeOut"})
        EXPECT_NE(objects.find(subtype), std::string::npos) << subtype;
}

TEST_F(SelectionCommandsTest, ASelectionOverTwoPagesGetsMarkupOnBothUndoneTogether) {
    const int first = Count(0);
    const int second = Count(1);
    Select(0, 20);
    Select(1, 20);
    // Only the second page's item is passed, yet the selection on the first page has to be marked
    // as well.
    ASSERT_TRUE(sc::Run(services_.host, Item(1), sc::kHighlight));
    // Each page gets its highlight and the highlight's pop-up.
    EXPECT_EQ(Count(0), first + 2);
    EXPECT_EQ(Count(1), second + 2);
    // One step covers both pages; a step for each page would leave one of the counts too high.
    document_->GetUndoManager()->Undo();
    EXPECT_EQ(Count(0), first);
    EXPECT_EQ(Count(1), second);
}

TEST_F(SelectionCommandsTest, NoteLinkAndBookmarkWorkOnTheSelection) {
    Select(0, 30);
    // The module is held through its interface, and the workspace with its pop-ups is reached only
    // through the concrete class.
    auto* module = dynamic_cast<AnnotationModule*>(module_.get());
    ASSERT_TRUE(sc::Run(services_.host, Item(0), sc::kHighlightWithNote));
    IPDF_Annot* highlight = LastOfType(0, kAnnotHighlight);
    ASSERT_NE(highlight, nullptr);
    ASSERT_NE(module->Workspace()->Popups().Note(), nullptr) << "the note opens for its text";
    EXPECT_TRUE(module->Workspace()->Popups().Note()->Shows(highlight));

    sc::Prompts cancel;
    // The prompt answers in place of a user. An empty optional means the user cancelled, and the
    // command then reports false.
    cancel.linkTarget = [](QWidget*) { return std::optional<LinkSettings>(); };
    const int before = Count(0);
    EXPECT_FALSE(sc::Run(services_.host, Item(0), sc::kLink, cancel));
    EXPECT_EQ(Count(0), before) << "a cancelled link adds nothing";
    sc::Prompts web;
    web.linkTarget = [](QWidget*) {
        return std::optional<LinkSettings>(
            LinkSettings{LinkSettings::Target::WebAddress, QStringLiteral("https://example.org/"), 0});
    };
    // Nothing is selected again between the commands, so the selection made at the start has to
    // outlast the highlight, the note and the cancelled link.
    ASSERT_TRUE(sc::Run(services_.host, Item(0), sc::kLink, web));
    EXPECT_EQ(Last(0)->GetType(), kAnnotLink);
    EXPECT_STREQ(Last(0)->GetURI(), "https://example.org/");

    // simplified() turns line breaks and runs of white space into single spaces, which is the form
    // the bookmark's title is expected to have. The "u:" in the search below is how qpdf's JSON
    // marks a text string.
    const QString selected = QString::fromUtf16(Item(0)->GetPageText()->GetRangeText(0, 30)).simplified();
    ASSERT_TRUE(sc::Run(services_.host, Item(0), sc::kBookmark));
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_NE(QpdfObjects(file_).find("u:" + selected.toStdString()), std::string::npos)
        << "an outline entry titled " << selected.toStdString();
}

TEST_F(SelectionCommandsTest, TranslationAndAnEmptySelectionChangeNothing) {
    EXPECT_FALSE(sc::UnavailableReason(sc::kFirstTranslate).isEmpty());
    EXPECT_TRUE(sc::UnavailableReason(sc::kHighlight).isEmpty());
    Select(0, 30);
    const int before = Count(0);
    EXPECT_FALSE(sc::Run(services_.host, Item(0), sc::kFirstTranslate));
    // These values clear the selection, so the highlight now has no text to work on and must be
    // refused.
    Item(0)->SetTextSelection(-1, -1);
    EXPECT_FALSE(sc::Run(services_.host, Item(0), sc::kHighlight));
    EXPECT_EQ(Count(0), before);
    // Selecting text and having a command refused must both leave the document unmodified.
    EXPECT_FALSE(document_->IsModified());
}

// Translation, Explain and Summary hand the selection to the translation feature, each asking
// for its own kind of answer.
TEST_F(SelectionCommandsTest, EachTranslationCommandAsksForItsOwnAnswer) {
    std::vector<std::pair<PageViewItem*, int>> asked;
    TranslationWorkflows workflows;
    // The callback writes to a local vector, so the workflows are replaced with empty ones before
    // the test returns.
    workflows.translateSelection = [&asked](PageViewItem* item, int mode) { asked.emplace_back(item, mode); };
    services_.host.SetTranslationWorkflows(std::move(workflows));
    Select(0, 30);
    const std::pair<int, int> cases[] = {
        {sc::kTranslate, AiTextTranslate}, {sc::kExplain, AiTextExplain}, {sc::kSummarize, AiTextSummarize}};
    for (const auto& [command, mode] : cases) {
        asked.clear();
        // Run returns false although the request is passed on, because the document itself is not
        // changed. The recorded call, not the result, shows that the command did its work.
        EXPECT_FALSE(sc::Run(services_.host, Item(0), command));
        ASSERT_EQ(asked.size(), 1u) << command;
        EXPECT_EQ(asked.front().first, Item(0)) << command;
        EXPECT_EQ(asked.front().second, mode) << command;
    }
    services_.host.SetTranslationWorkflows({});
}

// Once a menu opens: notes its entries and clicks the one that reads label.
void ChooseInMenu(const QString& label, QStringList* offered) {
    QTimer::singleShot(0, [label, offered] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<PopupMenu*>(top);
            if (!menu || !menu->isVisible())
                continue;
            PopupMenuEntry* chosen = nullptr;
            // MenuItem() returns null past the last entry, which ends the loop. Labels are
            // collected to the end even after a match, so the caller can compare the whole menu.
            for (int i = 0; menu->MenuItem(i); ++i) {
                offered->push_back(menu->MenuItem(i)->Label());
                if (menu->MenuItem(i)->Label() == label)
                    chosen = menu->MenuItem(i);
            }
            // The click waits until the loop is done, because it may close the menu whose entries
            // are being read.
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, chosen->rect.center());
        }
    });
}

// The selection toolbar's menu, at the arrow beside its Translation button, offers Translation,
// Explain and Summary; each entry asks the translation feature for its own answer on the
// selection.
TEST_F(SelectionCommandsTest, TheToolbarsMenuSendsExplainAndSummary) {
    std::vector<int> asked;
    TranslationWorkflows workflows;
    workflows.translateSelection = [&asked](PageViewItem*, int mode) { asked.push_back(mode); };
    // The workflows are installed before the toolbar is built, so that the arrow's command is
    // available when it is checked below.
    services_.host.SetTranslationWorkflows(std::move(workflows));
    Select(0, 30);
    // As a local the toolbar is destroyed at the end of the test, before TearDown destroys the
    // pane whose page view is its parent.
    FloatingViewToolbar bar(window_->PageView(), [this](int command) { sc::Run(services_.host, Item(0), command); });
    bar.resize(bar.GetIdealSize());
    bar.show();
    ASSERT_TRUE(bar.IsCommandAvailable(FloatingViewToolbar::kMenuArrow));
    const std::pair<const char*, int> entries[] = {
        {"Translation", AiTextTranslate}, {"Explain", AiTextExplain}, {"Summary", AiTextSummarize}};
    for (const auto& [label, mode] : entries) {
        QStringList offered;
        ChooseInMenu(QString::fromUtf8(label), &offered);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(FloatingViewToolbar::kMenuArrow).center());
        EXPECT_EQ(offered,
                  (QStringList{QStringLiteral("Translation"), QStringLiteral("Explain"), QStringLiteral("Summary")}));
        // Comparing with a one-element list also rules out a second request from the same click.
        EXPECT_EQ(asked, std::vector<int>{mode}) << label;
        asked.clear();
    }
    services_.host.SetTranslationWorkflows({});
}

}  // namespace
