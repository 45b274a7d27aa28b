// The floating toolbar's commands on a text selection in a running document window:
// markup over the selected lines (on every page the selection spans) as one undo step, a
// highlight with its pop-up note, a link, a bookmark named after the text, and translation
// refused. Each edit marks the document modified; the saved file is read back with qpdf.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <memory>
#include <string>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/AnnotationModule.h"
#include "annotations/CVktEdt_NotePopup.h"
#include "app/view/view_test_support.h"
#include "support/test_env.h"
#include "toolbars/floating/SelectionCommands.h"
#include "view/CVktEdt_PDFView.h"
#include "frame/CVktEdt_ShowView.h"
#include "view/PageViewItem.h"
#include "document/UndoManager.h"

namespace fs = std::filesystem;
namespace sc = selection_command;

namespace {

class PageServices final : public view_test::QuietServices {
public:
    CVktEdt_ShowView* view = nullptr;
    iVktEdt_PageItem* PageItem(CNorvantaDoc*, int index) override {
        return view ? view->PageView()->GetPageItem(index) : nullptr;
    }
};

class SelectionCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        view_test::StartQtEngineAndTheme();
        file_ = pelcaro_test::NewTempFolder("selection") / "four.pdf";
        pelcaro_test::CopyWritable(view_test::CorpusPath("004-pdflatex-4-pages/pdflatex-4-pages.pdf").toStdString(), file_);
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateAnnotationToolModule(nullptr, &services_.host));
        services_.host.AddModule(module_.get());
        module_->Init();
        document_ = view_test::OpenDocument(QString::fromStdString(file_.string()), services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<CVktEdt_ShowView>(document_.get(), services_.host);
        services_.view = window_.get();
        window_->resize(1000, 800);
        window_->show();
        window_->OnInitialUpdate();
    }
    void TearDown() override {
        window_.reset();
        document_.reset();
    }

    PageViewItem* Item(int page) { return window_->PageView()->GetPageItem(page); }
    int Count(int page) { return Item(page)->GetPage()->GetAnnotList()->GetCount(); }
    IPDF_Annot* Last(int page) {
        IPDF_AnnotList* list = Item(page)->GetPage()->GetAnnotList();
        return list->GetAnnot(list->GetCount() - 1);
    }
    // Selects the first characters of the page.
    void Select(int page, int characters) { Item(page)->SetTextSelection(0, characters); }

    fs::path file_;
    PageServices services_;
    std::unique_ptr<iVktEdt_Module> module_;
    std::unique_ptr<CNorvantaDoc> document_;
    std::unique_ptr<CVktEdt_ShowView> window_;
};

// The objects of the saved file as qpdf reads them.
std::string QpdfObjects(const fs::path& file) {
    QProcess json;
    json.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"),
                                        QString::fromStdString(file.string())});
    json.waitForFinished();
    return json.readAllStandardOutput().toStdString();
}

TEST_F(SelectionCommandsTest, MarkupCoversTheSelectedLinesAsOneUndoStep) {
    const struct {
        int command;
        int type;
        int color;
    } cases[] = {
        {sc::kHighlight, kAnnotHighlight, sc::kHighlightColor},
        {sc::kUnderline, kAnnotUnderline, sc::kUnderlineColor},
        {sc::kStrikeOut, kAnnotStrikeOut, sc::kStrikeOutColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        document_->SetModified(0);
        const int before = Count(0);
        Select(0, 40);
        ASSERT_TRUE(sc::Run(services_.host, Item(0), c.command));
        ASSERT_EQ(Count(0), before + 1);
        IPDF_Annot* made = Last(0);
        EXPECT_EQ(made->GetType(), c.type);
        int color = -1;
        made->GetColor(&color);
        EXPECT_EQ(color, c.color);
        // The quadrilaterals lie on the selected text's boxes.
        IPDF_PageText* text = Item(0)->GetPageText();
        PageRect first{};
        ASSERT_GT(text->CountRects(0, 40), 0);
        text->GetRect(0, &first);
        std::vector<FloatPoint> quad(4);
        std::vector<FloatPoint*> points{&quad[0], &quad[1], &quad[2], &quad[3]};
        ASSERT_TRUE(made->GetPoints(points.data(), 4));
        EXPECT_NEAR(quad[0].x, first.left, 0.01);
        EXPECT_NEAR(quad[0].y, first.top, 0.01);
        EXPECT_NEAR(quad[3].x, first.right, 0.01);
        EXPECT_NEAR(quad[3].y, first.bottom, 0.01);
        EXPECT_TRUE(document_->IsModified());
        document_->GetUndoManager()->Undo();
        EXPECT_EQ(Count(0), before);
        document_->GetUndoManager()->Redo();
        EXPECT_EQ(Count(0), before + 1);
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
    ASSERT_TRUE(sc::Run(services_.host, Item(1), sc::kHighlight));
    EXPECT_EQ(Count(0), first + 1);
    EXPECT_EQ(Count(1), second + 1);
    document_->GetUndoManager()->Undo();
    EXPECT_EQ(Count(0), first);
    EXPECT_EQ(Count(1), second);
}

TEST_F(SelectionCommandsTest, NoteLinkAndBookmarkWorkOnTheSelection) {
    Select(0, 30);
    auto* module = dynamic_cast<AnnotationModule*>(module_.get());
    ASSERT_TRUE(sc::Run(services_.host, Item(0), sc::kHighlightWithNote));
    EXPECT_EQ(Last(0)->GetType(), kAnnotHighlight);
    ASSERT_NE(module->Workspace()->Popups().Note(), nullptr) << "the note opens for its text";
    EXPECT_TRUE(module->Workspace()->Popups().Note()->Shows(Last(0)));

    sc::Prompts cancel;
    cancel.linkTarget = [](QWidget*) { return std::optional<LinkSettings>(); };
    const int before = Count(0);
    EXPECT_FALSE(sc::Run(services_.host, Item(0), sc::kLink, cancel));
    EXPECT_EQ(Count(0), before) << "a cancelled link adds nothing";
    sc::Prompts web;
    web.linkTarget = [](QWidget*) { return std::optional<LinkSettings>(LinkSettings{LinkSettings::Target::WebAddress, QStringLiteral("https://example.org/"), 0}); };
    ASSERT_TRUE(sc::Run(services_.host, Item(0), sc::kLink, web));
    EXPECT_EQ(Last(0)->GetType(), kAnnotLink);
    EXPECT_STREQ(Last(0)->GetURI(), "https://example.org/");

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
    Item(0)->SetTextSelection(-1, -1);
    EXPECT_FALSE(sc::Run(services_.host, Item(0), sc::kHighlight));
    EXPECT_EQ(Count(0), before);
    EXPECT_FALSE(document_->IsModified());
}

}  // namespace
