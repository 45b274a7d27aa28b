// The document window's commands through DocumentView::OnCommand and UpdateCommand: tool
// toggles and their check marks, the permission check before tools that change the document,
// features of other parts offered disabled with their reason, zoom; the page view's context
// menu states and commands; and the page view as a print source.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Viewer.h"
#include "app/view/view_test_support.h"
#include "base/host/ToolInterface.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"
#include "frame/DocumentView.h"
#include "view/DocumentWindowCommands.h"
#include "view/PdfView.h"
#include "view/DroppedImages.h"
#include "document/UndoManager.h"
#include "view/PageViewCommandIds.h"
#include "view/PrintSource.h"
#include "view/SelectTextModule.h"
#include "view/ToolGroups.h"
#include "ui/kit/PopupMenuEntry.h"
#include "ui/kit/PopupMenu.h"
#include "view/ViewContextMenu.h"
#include "dialogs/DocumentPropertiesDialog.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "ui/ThemeManager.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

class NamedTool : public ToolInterface {
public:
    explicit NamedTool(const char* name, int addTextActivation = -1)
        : addTextActivation(addTextActivation), name_(name) {}
    void SetHost(AppHost*) override {}
    void Release() override {}
    const char* GetName() override { return name_; }
    void Activate(int argument) override {
        activations.push_back(argument);
        subMode = argument == addTextActivation ? 1 : 0;
    }
    void Deactivate(ToolInterface*) override {}
    int GetSubMode() override { return subMode; }

    std::vector<int> activations;
    int addTextActivation = -1;  // the activation that puts the tool in its second mode
    int subMode = 0;

private:
    const char* name_;
};

// A copy of a four-page test file that qpdf restricted with these options (user password empty).
QString Restricted(const char* name, const QStringList& restrictions) {
    const std::filesystem::path out = pelcaro_test::NewTempFolder("viewcmds") / name;
    QStringList arguments{QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"), QStringLiteral("256")};
    arguments << restrictions << QStringLiteral("--")
              << QString::fromStdString((pelcaro_test::TestDataDir() / "pdflatex-outline.pdf").string())
              << QString::fromStdString(out.string());
    EXPECT_EQ(QProcess::execute(QStringLiteral("qpdf"), arguments), 0);
    return QString::fromStdString(out.string());
}

class ViewCommandsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    ViewCommandsTest() {
        services_.host.InstallDefaultHandlers();
        module_.SetHost(&services_.host);
        module_.Init();
        for (NamedTool* tool :
             {&highlight_, &line_, &ellipse_, &editPara_, &redact_, &placeSign_, &rectangle_, &typewriter_})
            services_.host.AddTool(tool);
    }

    ~ViewCommandsTest() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        window_.reset();
        document_.reset();
    }

    void Open(const QString& path) {
        window_.reset();
        document_ = view_test::OpenDocument(path, services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<DocumentView>(document_.get(), services_.host);
        window_->resize(700, 600);
        window_->OnInitialUpdate();
        window_->GetPDFView()->grab();
    }

    std::string CurrentTool() {
        ToolInterface* tool = services_.host.GetCurrentTool();
        return tool ? tool->GetName() : "";
    }

    view_test::QuietServices services_;
    SelectTextModule module_;
    NamedTool highlight_{"Highlight"};
    NamedTool line_{"Line"};
    NamedTool ellipse_{"Ellipse"};
    NamedTool editPara_{"EditPara", 0};
    NamedTool redact_{"Redact"};
    NamedTool placeSign_{"PlaceSign"};
    NamedTool rectangle_{"Rectangle"};
    NamedTool typewriter_{"TypeWriter"};
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<DocumentView> window_;
};

// A tool command chooses its tool, and the same command again goes back to the Hand; the
// item of the current tool is the one checked. Ids of the page view's tool strip arrive
// through the document window too.
TEST_F(ViewCommandsTest, ToolCommandsToggleAndCheckTheirTool) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    using namespace view_commands;
    struct Step {
        int id;
        const char* toolAfter;
    };
    const Step steps[] = {
        {kHighlight, "Highlight"},
        {kHighlight, "Hand"},
        {kLine, "Line"},
        {kEllipse, "Ellipse"},
        {kHandTool, "Hand"},
        {kHandTool, "Hand"},
        {kSelectTextTool, "SelectText"},
        {kSelectTextTool, "Hand"},
        {kAddText, "EditPara"},
        {kAddText, "EditPara"},
        {kEditAll, "EditPara"},
        {kEditAll, "Hand"},
        {kEditAll, "EditPara"},
        {kAddText, "EditPara"},
        {kHandTool, "Hand"},
        {kDistance, "Hand"},
        {kStripSelectTextTool, "SelectText"},
        {kStripHandTool, "Hand"},
        {kRedaction, "Redact"},
        {kRedaction, "Hand"},
        {kPlaceSignature, "PlaceSign"},
        {kPlaceSignature, "Hand"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        EXPECT_TRUE(window_->OnCommand(step.id));
        EXPECT_EQ(CurrentTool(), step.toolAfter);
    }
    EXPECT_EQ(highlight_.activations, std::vector<int>{1});
    // Add Text twice starts the tool once; Edit All while Add Text is on, and Add Text while
    // Edit All is on, start it again in the other mode.
    EXPECT_EQ(editPara_.activations, (std::vector<int>{0, 1, 1, 0}));

    EXPECT_TRUE(window_->OnCommand(kLine));
    EXPECT_EQ(window_->UpdateCommand(kLine).checked, true);
    EXPECT_EQ(window_->UpdateCommand(kHighlight).checked, false);
    EXPECT_EQ(window_->UpdateCommand(kHandTool).checked, false);
}

// Without the right to annotate, annotation tools and redaction ask for the permission
// password once and, refused, show the protection message and keep the current tool;
// the text tool needs no right.
TEST_F(ViewCommandsTest, ToolsThatChangeTheDocumentNeedItsPermission) {
    Open(Restricted("no-annotate.pdf", {QStringLiteral("--modify=none")}));
    using namespace view_commands;
    for (const int id : {kHighlight, kRedaction, kLine, kEditAll, kPlaceSignature}) {
        SCOPED_TRACE(id);
        pelcaro_test::ModalCloser closer;
        EXPECT_TRUE(window_->OnCommand(id));
        EXPECT_EQ(CurrentTool(), "Hand");
        EXPECT_EQ(closer.closed, 1);
    }
    EXPECT_TRUE(window_->OnCommand(kSelectTextTool));
    EXPECT_EQ(CurrentTool(), "SelectText");
}

// Undo, redo and save follow the document; zoom in stops at the largest zoom; features of
// other parts of the program are disabled and say why, and taken without effect.
TEST_F(ViewCommandsTest, UpdateAnswersEveryCommandItRuns) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    // Text on the clipboard is nothing the page view pastes.
    QApplication::clipboard()->setText(QStringLiteral("some words"));
    using namespace view_commands;
    struct Case {
        int id;
        std::optional<bool> enabled;
        bool hasReason;
    };
    const Case cases[] = {
        {kCmdEditUndo, false, false},
        {kCmdEditRedo, false, false},
        {kCmdFileSave, false, false},
        {kCmdFileSaveAs, true, false},
        {kCmdZoomIn, true, false},
        {kCmdZoomOut, true, false},
        {kTextRecognize, std::nullopt, false},
        {kExportPng, std::nullopt, false},
        {kPassword, std::nullopt, false},
        {kConvertToExcel, std::nullopt, false},
        {kRedactApply, std::nullopt, false},
        {kTranslateDocument, false, true},
        {kPrint, std::nullopt, false},
        {kNewBlankDocument, std::nullopt, false},
        {kEditCopy, std::nullopt, false},
        {kEditPaste, false, false},
        {kSplitPages, std::nullopt, false},
        {kCropSplit, std::nullopt, false},
        // A group is offered while the program has one of its tools; none of the measuring
        // tools or media tools is here.
        {tool_group_buttons::kDrawingTools, std::nullopt, false},
        {tool_group_buttons::kMeasuring, false, true},
        {tool_group_buttons::kMedia, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CommandUpdate update = window_->UpdateCommand(c.id);
        EXPECT_EQ(update.enabled, c.enabled);
        EXPECT_EQ(!update.reason.isEmpty(), c.hasReason);
    }
    // Document Compare is the main window's: the document window leaves it to the frame.
    EXPECT_FALSE(DocumentWindowTakesCommand(kCompare));
    for (const int id : {kCompress}) {
        EXPECT_TRUE(window_->OnCommand(id)) << id;
        EXPECT_EQ(CurrentTool(), "Hand");
        EXPECT_FALSE(document_->IsModified());
    }

    document_->SetModified(1);
    EXPECT_EQ(window_->UpdateCommand(kCmdFileSave).enabled, true);
    window_->GetPDFView()->SetZoom(kZoomCustom, 64.0);
    EXPECT_EQ(window_->UpdateCommand(kCmdZoomIn).enabled, false);
}

// The document window's zoom ids reach the page view.
TEST_F(ViewCommandsTest, ZoomIdsOfTheWindowReachThePageView) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    IPDF_Viewer* viewer = window_->GetPDFView()->Viewer();
    using namespace view_commands;
    const std::pair<int, int> cases[] = {
        {kMenuFitPage, kZoomFitPage}, {kMenuActualSize, kZoomActualSize}, {kMenuFitWidth, kZoomFitWidth}};
    for (const auto& [id, mode] : cases) {
        EXPECT_TRUE(window_->OnCommand(id));
        EXPECT_EQ(viewer->GetZoomMode(), mode) << id;
    }
    const double before = viewer->GetZoom();
    EXPECT_TRUE(window_->OnCommand(kMenuZoomIn));
    EXPECT_GT(viewer->GetZoom(), before);
}

// Fitted into the view, pages side by side are as wide as the view at the most: no horizontal
// scroll bar is left.
TEST_F(ViewCommandsTest, FittedPagesSideBySideNeedNoHorizontalScrolling) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    PdfView* view = window_->GetPDFView();
    using namespace view_context_commands;
    for (int layout : {kTwoPage, kTwoPageScrolling, kSinglePage}) {
        view->RunContextCommand(layout);
        for (int fit : {kFitPage, kFitWidth}) {
            view->RunContextCommand(fit);
            int width = 0;
            int height = 0;
            view->Viewer()->GetDocSize(&width, &height);
            EXPECT_LE(width, view->width()) << "layout " << layout << ", fit " << fit;
        }
    }
}

// The context menu checks the current layout and zoom mode and leaves the commands of
// missing features disabled; its rotation wraps both ways, and the cover page always
// comes with two pages scrolling.
TEST_F(ViewCommandsTest, ContextMenuStatesAndCommands) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    PdfView* view = window_->GetPDFView();
    using namespace view_context_commands;
    view->RunContextCommand(kFitWidth);
    view->RunContextCommand(kSinglePageScrolling);
    const std::vector<ContextMenuEntry> entries = ViewContextMenuEntries(view->ContextState());
    std::vector<int> checked;
    std::vector<int> disabled;
    const auto collect = [&](const ContextMenuEntry& entry) {
        if (entry.checked)
            checked.push_back(entry.id);
        if (!entry.enabled)
            disabled.push_back(entry.id);
    };
    for (const ContextMenuEntry& entry : entries) {
        collect(entry);
        for (const ContextMenuEntry& sub : entry.subEntries)
            collect(sub);
    }
    EXPECT_EQ(checked, (std::vector<int>{kSinglePageScrolling, kFitWidth}));
    EXPECT_EQ(disabled, (std::vector<int>{kPreviousView, kNextView, kTranslateDocument}));

    // "Document Properties..." opens the properties of the document on their first page.
    bool shown = false;
    int page = -1;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<DocumentPropertiesDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            page = dialog->SelectedTab();
            dialog->close();
        }
    });
    view->RunContextCommand(kDocumentProperties);
    EXPECT_TRUE(shown) << "the properties dialog showed";
    EXPECT_EQ(page, DocumentPropertiesDialog::kDescriptionTab);

    view->RunContextCommand(kRotateCounterClockwise);
    EXPECT_EQ(view->Rotation(), 3);
    view->RunContextCommand(kRotateClockwise);
    EXPECT_EQ(view->Rotation(), 0);
    view->RunContextCommand(kSeparateCoverPage);
    int columns = 0;
    EXPECT_EQ(view->GetDisplayMode(&columns), kLayoutContinuousFacing);
    EXPECT_EQ(columns, 2);
    view->RunContextCommand(kActualSize);
    EXPECT_EQ(view->Viewer()->GetZoomMode(), kZoomActualSize);
}

// A group's button chooses the group's first tool at first, goes back to the Hand while one
// of its tools is current, and then chooses the tool last used from the group; it is checked
// while one of its tools is current.
TEST_F(ViewCommandsTest, ToolGroupButtonsRememberTheirLastTool) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    using namespace view_commands;
    struct Step {
        int id;
        const char* toolAfter;
    };
    const Step steps[] = {
        {tool_group_buttons::kTextBoxes, "TypeWriter"},
        {tool_group_buttons::kTextBoxes, "Hand"},
        {kRectangle, "Rectangle"},
        {tool_group_buttons::kDrawingTools, "Hand"},
        {tool_group_buttons::kDrawingTools, "Rectangle"},
        {kLine, "Line"},
        {kHandTool, "Hand"},
        {tool_group_buttons::kDrawingTools, "Line"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        EXPECT_TRUE(window_->OnCommand(step.id));
        EXPECT_EQ(CurrentTool(), step.toolAfter);
    }
    EXPECT_EQ(window_->UpdateCommand(tool_group_buttons::kDrawingTools).checked, true);
    EXPECT_EQ(window_->UpdateCommand(tool_group_buttons::kTextBoxes).checked, false);
}

// A group's button shows the tool it would choose: the group's own icon at first, the
// current tool's while one of the group is current, and the last one's after the Hand.
TEST_F(ViewCommandsTest, ToolGroupButtonsShowTheToolTheyWouldChoose) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    using namespace view_commands;
    auto* strip = window_->GetPDFView()->findChild<TabToolStrip*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->SelectTab(static_cast<int>(StripTab::Comment)));
    ThemeManager& theme = *ThemeManager::GetInstance();
    const auto shownIcon = [&] {
        strip->UpdateCommandStates();
        const ToolbarButtonItem* button = strip->FindButton(tool_group_buttons::kDrawingTools);
        return button ? button->NormalImage() : nullptr;
    };
    constexpr int kArrowIcon = 6;
    constexpr int kRectangleIcon = 7;
    constexpr int kEllipseIcon = 8;
    struct Step {
        int id;
        int icon;
    };
    const Step steps[] = {
        {0, kArrowIcon},
        {kRectangle, kRectangleIcon},
        {kHandTool, kRectangleIcon},
        {kEllipse, kEllipseIcon},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        if (step.id) {
            EXPECT_TRUE(window_->OnCommand(step.id));
        }
        EXPECT_EQ(shownIcon(), theme.GetAnnotationToolIcon(step.icon));
    }
    QWidget owner;
    PopupMenu menu(&owner);
    FillToolGroupMenu(menu, *FindToolGroup(tool_group_buttons::kDrawingTools), services_.host, "Ellipse");
    const PopupMenuEntry* ellipse = menu.FindMenuItemById(kEllipse);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->normalImage, *theme.GetAnnotationToolIcon(kEllipseIcon));
}

// A group's drop-down greys the tools the program does not have, so that no entry does
// nothing, and checks the current tool.
TEST_F(ViewCommandsTest, ToolGroupMenuGreysToolsTheProgramLacks) {
    using namespace view_commands;
    QWidget owner;
    PopupMenu menu(&owner);
    FillToolGroupMenu(menu, *FindToolGroup(tool_group_buttons::kDrawingTools), services_.host, "Ellipse");
    const struct {
        int id;
        bool enabled;
        bool checked;
    } cases[] = {
        {kPencil, false, false}, {kLine, true, false},      {kRectangle, true, false},
        {kEllipse, true, true},  {kPolyline, false, false}, {kPolygon, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const PopupMenuEntry* item = menu.FindMenuItemById(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->enabled, c.enabled);
        EXPECT_EQ(item->mark, c.checked);
    }
}

// A display mode chosen in the tool strip's menu turns a cover page off; the menu checks
// the cover page while it is on.
TEST_F(ViewCommandsTest, DisplayModeMenuChoices) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    PdfView* view = window_->GetPDFView();
    using namespace view_context_commands;
    view->RunDisplayModeChoice(kSeparateCoverPage);
    EXPECT_EQ(view->CheckedDisplayMode(), kSeparateCoverPage);
    view->RunDisplayModeChoice(kTwoPage);
    EXPECT_EQ(view->Viewer()->GetCoverPageMode(), 0);
    EXPECT_EQ(view->CheckedDisplayMode(), kTwoPage);
    view->RunDisplayModeChoice(kTwoPageScrolling);
    EXPECT_EQ(view->CheckedDisplayMode(), kTwoPageScrolling);
}

// The print source answers for the view: its document, current page and the part of it in
// view, and whether the document may be printed.
TEST_F(ViewCommandsTest, PageViewAsPrintSource) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages));
    PdfView* view = window_->GetPDFView();
    view->GoToPage(2, 1);
    PrintSource source = view->GetPrintSource();
    EXPECT_EQ(source.document, document_->GetPDFDocument());
    EXPECT_EQ(source.pageCount, 4);
    EXPECT_EQ(source.currentPage, 2);
    EXPECT_TRUE(source.canPrint);
    EXPECT_GT(source.currentView.right - source.currentView.left, 100);
    EXPECT_GT(source.currentView.top - source.currentView.bottom, 100);
    EXPECT_EQ(PrintPages(source, {PrintPageChoice::Kind::CurrentView, {}}), std::vector<int>{2});

    Open(Restricted("no-print.pdf", {QStringLiteral("--print=none")}));
    EXPECT_FALSE(window_->GetPDFView()->GetPrintSource().canPrint);
}

// Dropped images are placed in page units at the drop point, at most 200 on a side, one
// below the other, skipping files that are no images; each is one undo step, and the saved
// file holds them.
TEST_F(ViewCommandsTest, DroppedImagesArePlacedAtTheDropPoint) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("drop");
    const std::filesystem::path copy = folder / "doc.pdf";
    pelcaro_test::CopyWritable(view_test::CorpusPath(kFourPages).toStdString(), copy);
    const auto image = [&](const char* name, int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = QString::fromStdString((folder / name).string());
        EXPECT_TRUE(picture.save(path));
        return path;
    };
    const QString wide = image("wide.png", 1000, 500);
    const QString tall = image("tall.png", 300, 900);
    const QString text = QString::fromStdString((folder / "notes.png").string());
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not an image");
    notes.close();

    Open(QString::fromStdString(copy.string()));
    PdfView* view = window_->GetPDFView();
    view->GoToPage(1, 1);
    view->grab();
    PageViewItem* item = view->GetPageItem(1);
    IPDF_Page* page = item->GetPage();
    const int before = page->CountObjects();
    const QPoint drop = QRect(item->GetRect(1).left, item->GetRect(1).top, 300, 300).center();
    const FloatPoint at = item->DeviceToPagePoint(IntPoint{drop.x(), drop.y()});

    EXPECT_EQ(view->InsertDroppedImages({wide, text, tall}, drop), 2);
    ASSERT_EQ(page->CountObjects(), before + 2);
    const struct { float left, top, width, height; } expected[] = {{at.x, at.y, 200, 100}, {at.x, at.y - 100, 66, 200}};
    for (int i = 0; i < 2; ++i) {
        PageRect bounds{};
        page->GetObject(before + i)->GetBounds(&bounds);
        EXPECT_NEAR(bounds.left, expected[i].left, 0.5) << i;
        EXPECT_NEAR(bounds.top, expected[i].top, 0.5) << i;
        EXPECT_NEAR(bounds.right - bounds.left, expected[i].width, 0.5) << i;
        EXPECT_NEAR(bounds.top - bounds.bottom, expected[i].height, 0.5) << i;
    }
    EXPECT_EQ(CurrentTool(), "EditPara");
    EXPECT_TRUE(document_->IsModified());

    document_->GetUndoManager()->Undo();
    EXPECT_EQ(page->CountObjects(), before + 1);
    document_->GetUndoManager()->Undo();
    document_->GetUndoManager()->Redo();
    EXPECT_EQ(page->CountObjects(), before + 1);
    ASSERT_TRUE(document_->Save());

    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QString::fromStdString(copy.string())});
    images.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'));
    int onPageTwo = 0;
    for (const QString& line : lines) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 4 && fields[0] == QStringLiteral("2") && fields[3] == QStringLiteral("1000") &&
            fields[4] == QStringLiteral("500"))
            ++onPageTwo;
    }
    EXPECT_EQ(onPageTwo, 1);
}

// Without the right to change the document nothing is placed.
TEST_F(ViewCommandsTest, DroppedImagesNeedTheModifyRight) {
    Open(Restricted("no-modify.pdf", {QStringLiteral("--modify=none")}));
    const QString path = QString::fromStdString((pelcaro_test::NewTempFolder("drop") / "a.png").string());
    QImage(20, 20, QImage::Format_RGB32).save(path);
    pelcaro_test::ModalCloser closer;
    EXPECT_EQ(window_->GetPDFView()->InsertDroppedImages({path}, QPoint(100, 100)), 0);
    EXPECT_EQ(closer.closed, 1);
    EXPECT_FALSE(document_->IsModified());
}

TEST(DroppedImages, FitIntoTwoHundredUnits) {
    EXPECT_EQ(FitDroppedImage(1000, 500), QSize(200, 100));
    EXPECT_EQ(FitDroppedImage(300, 900), QSize(66, 200));
    EXPECT_EQ(FitDroppedImage(120, 80), QSize(120, 80));
}

TEST(PrintSource, PagesOfAChoice) {
    PrintSource source;
    source.pageCount = 9;
    source.currentPage = 4;
    using Kind = PrintPageChoice::Kind;
    struct Case {
        PrintPageChoice choice;
        std::optional<std::vector<int>> pages;
    };
    const Case cases[] = {
        {{Kind::All, {}}, std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {{Kind::CurrentPage, {}}, std::vector<int>{4}},
        {{Kind::Ranges, QStringLiteral("1-3, 5")}, std::vector<int>{0, 1, 2, 4}},
        {{Kind::Ranges, QStringLiteral(" 9 ,2-2")}, std::vector<int>{8, 1}},
        {{Kind::Ranges, QStringLiteral("3-1")}, std::nullopt},
        {{Kind::Ranges, QStringLiteral("0")}, std::nullopt},
        {{Kind::Ranges, QStringLiteral("10")}, std::nullopt},
        {{Kind::Ranges, QStringLiteral("2-")}, std::nullopt},
        {{Kind::Ranges, QStringLiteral("1-2-3")}, std::nullopt},
        {{Kind::Ranges, QStringLiteral("")}, std::nullopt},
        {{Kind::Ranges, QStringLiteral("a")}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.ranges.toStdString());
        EXPECT_EQ(PrintPages(source, c.choice), c.pages);
    }
    const std::pair<int, const char*> units[] = {{0, "px"}, {1, "in"}, {2, "cm"}, {3, "pica"},
                                                 {4, "mm"}, {5, ""},   {-1, ""}};
    for (const auto& [unit, name] : units)
        EXPECT_EQ(GetUnitName(unit), QString::fromLatin1(name)) << unit;
}

}  // namespace
