// The main window's commands in the real program's window: each id goes through the router
// to its handler, from its menu or its key, and shows its state.
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "IPDF_Document.h"
#include "IPDF_Viewer.h"
#include "pdsdk.h"
#include "platform/settings/SettingsFile.h"
#include "scripted_services.h"
#include "commands/MenuTable.h"
#include "dialogs/AppearancePopup.h"
#include "dialogs/ColorPickerPopup.h"
#include "dialogs/ProgramRestart.h"
#include "dialogs/PromptDialog.h"
#include "dialogs/SavePromptDialog.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "document/RecentFileList.h"
#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "base/host/AnnotHandlerInterface.h"
#include "base/host/ToolInterface.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/pane/MainToolPane.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"
#include "view/PageViewItem.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"
#include "pages/InsertBlankPagesDialog.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"
#include "commands/MainWindowCommands.h"
#include "caption/CaptionBar.h"
#include "caption/CaptionTabBar.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"
#include "ui/ThemeManager.h"
#include "frame/DocumentView.h"
#include "frame/ReadingPane.h"
#include "view/PdfView.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/search/SearchPanel.h"
#include "panels/search/NormalSearchDialog.h"
#include "panels/search/SearchReplaceDialog.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "ui/kit/SkinnedEdit.h"
#include "document/UndoManager.h"
#include "document/UndoAction.h"

// Records the web pages the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

namespace {

using namespace command_ids;
using pelcaro_test::WhenModal;

// An undo step that counts what was asked of it.
struct CountingStep : UndoAction {
    int* undone;
    int* redone;
    CountingStep(int* u, int* r) : undone(u), redone(r) {}
    void Release() override { delete this; }
    QString GetName() const override { return QStringLiteral("step"); }
    void Undo() override { ++*undone; }
    void Redo() override { ++*redone; }
    void Refresh() override {}
};

// Counts how often the page view asks whether the clipboard holds something to paste.
class PasteSpy final : public SelectionHandler {
public:
    const char* GetTypeName() override { return "Annot_PasteSpy"; }
    int OnKeyDown(DocumentInterface*, SelectableItem*, uint32_t, uint32_t) override { return 0; }
    int OnKeyUp(DocumentInterface*, SelectableItem*, uint32_t, uint32_t) override { return 0; }
    int CanPaste(DocumentInterface*) override {
        ++asked;
        return 0;
    }
    int asked = 0;
};

// A current tool by the name of the hand tool, which pastes what the clipboard holds.
class HandStandIn final : public ToolInterface {
public:
    void SetHost(AppHost*) override {}
    void Release() override {}
    const char* GetName() override { return "Hand"; }
    void Activate(int) override {}
    void Deactivate(ToolInterface*) override {}
};

class FrameCommandsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }
    void SetUp() override {
        // The settings (languages, recent files) live in this test's own file.
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
        folder_ = pelcaro_test::NewTempFolder("frame-commands");
        MainWindow::Commands commands;
        commands.open = [this](const QString& path) { opened_ << path; };
        commands.restart = [this] { ++restarts_; };
        frame_ = std::make_unique<MainWindow>(services_.host, std::move(commands));
    }
    void TearDown() override {
        frame_.reset();
        Languages().SetLanguageId(0);
    }

    DocumentWindow* OpenWindow(const char* name, int pages = 3) {
        const auto path = pelcaro_test::PdfBuilder().AddPages(pages).WriteTo(folder_ / name);
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        auto document = std::make_unique<PdfDocument>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        auto* window = new DocumentWindow(std::move(document));
        frame_->AddChildFrame(window);
        return window;
    }

    // Shows the window with one document, so that its page view has laid out its pages.
    PdfView* ShowWithDocument() {
        window_ = OpenWindow("a.pdf");
        frame_->resize(900, 700);
        frame_->show();
        frame_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
        QApplication::processEvents();
        PdfView* view = frame_->GetActivePDFView();
        EXPECT_NE(view, nullptr);
        EXPECT_NE(view ? view->Viewer() : nullptr, nullptr);
        return view;
    }

    // Shows the thumbnails panel with the first page in view and chooses the page there too
    // (Control and a click); the thumbnails, or null when they do not show.
    ThumbnailsPanel* ChooseFirstAndInThumbnails(PdfView* view, int page) {
        ReadingPane* reading = frame_->GetCurrentView()->ReadingView();
        reading->SetNavPanelExpanded(true);
        reading->NavPanel()->OnCommand(nav_panel::kThumbnails);
        QApplication::processEvents();
        ThumbnailsPanel* thumbnails = reading->NavPanel()->ThumbnailsView();
        if (!thumbnails || !thumbnails->isVisible())
            return nullptr;
        thumbnails->RenderAll();
        view->GoToPage(0, 1);
        QApplication::processEvents();
        QTest::mouseClick(thumbnails, Qt::LeftButton, Qt::ControlModifier, thumbnails->PageImageRect(page).center());
        return thumbnails;
    }

    QAction* ActionOf(int id, CommandOrigin origin = CommandOrigin::Main) {
        for (QAction* action : frame_->findChildren<QAction*>()) {
            if (CommandId(action) == id && action->property(kCommandOriginProperty).toInt() == static_cast<int>(origin))
                return action;
        }
        return nullptr;
    }

    // Before the services, which keep pointers to them.
    PasteSpy pasteSpy_;
    HandStandIn hand_;
    std::filesystem::path folder_;
    ScriptedServices services_;
    std::unique_ptr<MainWindow> frame_;
    DocumentWindow* window_ = nullptr;
    QStringList opened_;
    int restarts_ = 0;
};

TEST_F(FrameCommandsTest, PageViewCommandsReachThePageViewFromTheirMenusAndKeys) {
    PdfView* view = ShowWithDocument();
    ASSERT_TRUE(view && view->Viewer());
    IPDF_Viewer* viewer = view->Viewer();
    struct Case {
        const char* what;
        int id;
        CommandOrigin origin;
        std::function<bool()> ran;
    };
    float zoom = 0;
    const auto zoomGrew = [&] { return viewer->GetZoom() > zoom; };
    const auto zoomShrank = [&] { return viewer->GetZoom() < zoom; };
    const auto modeIs = [&](int mode) { return [viewer, mode] { return viewer->GetZoomMode() == mode; }; };
    const auto layoutIs = [&](int layout) {
        return [viewer, layout] {
            int mode = -1;
            int columns = 0;
            viewer->GetPageLayout(&mode, &columns);
            return mode == layout;
        };
    };
    const Case cases[] = {
        {"zoom in", kZoomIn, CommandOrigin::Main, zoomGrew},
        {"zoom out", kZoomOut, CommandOrigin::Main, zoomShrank},
        {"fit width", command_ids::kZoomFitWidth, CommandOrigin::Main, modeIs(4)},
        {"fit page", command_ids::kZoomFitPage, CommandOrigin::Main, modeIs(3)},
        {"actual size", command_ids::kZoomActualSize, CommandOrigin::Main, modeIs(2)},
        {"fit height of the page menu", kPageMenuFitHeight, CommandOrigin::PageMenu, modeIs(5)},
        {"fit page of the page menu", kPageMenuFitPage, CommandOrigin::PageMenu, modeIs(3)},
        {"two pages of the page menu", kPageMenuTwoPage, CommandOrigin::PageMenu, layoutIs(2)},
        {"one page scrolling", 33056, CommandOrigin::PageMenu, layoutIs(1)},
        {"next page", kNextPage, CommandOrigin::Main, [view] { return view->CurrentPage() == 1; }},
        {"previous page", kPreviousPage, CommandOrigin::Main, [view] { return view->CurrentPage() == 0; }},
        {"rotate right", kRotateRight, CommandOrigin::Main, [view] { return view->Rotation() == 1; }},
        {"rotate left", kRotateLeft, CommandOrigin::Main, [view] { return view->Rotation() == 0; }},
    };
    for (const Case& c : cases) {
        zoom = viewer->GetZoom();
        EXPECT_TRUE(frame_->Router().StateOf(c.id, c.origin).enabled) << c.what;
        EXPECT_TRUE(frame_->Dispatch(c.id, c.origin)) << c.what;
        EXPECT_TRUE(c.ran()) << c.what;
    }
    // A chosen zoom mode and page layout show their check marks in the page menu's items.
    EXPECT_TRUE(frame_->Router().StateOf(33056, CommandOrigin::PageMenu).checked);
    EXPECT_FALSE(frame_->Router().StateOf(kPageMenuTwoPage, CommandOrigin::PageMenu).checked);

    // The same commands from the keyboard, wherever the focus lies in the window.
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> ran;
    };
    const Key keys[] = {
        {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, modeIs(4)},
        {"Ctrl+keypad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, zoomGrew},
        {"Ctrl+keypad minus", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, zoomShrank},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, modeIs(3)},
        {"Ctrl+3", Qt::Key_3, Qt::ControlModifier, modeIs(5)},
        {"Ctrl+Shift+R", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, [view] { return view->Rotation() == 1; }},
        {"Ctrl+Shift+L", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, [view] { return view->Rotation() == 0; }},
    };
    view->setFocus();
    for (const Key& k : keys) {
        zoom = viewer->GetZoom();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame_.get(), k.key, k.modifiers);
        EXPECT_TRUE(k.ran()) << k.what;
    }
}

// The photo book stands as a tab among the documents' tabs: moving tabs keeps the documents
// in the strip's order, and closing its tab hides it and shows the documents again.
TEST_F(FrameCommandsTest, ThePhotoBookIsATabOfItsOwnAmongTheDocuments) {
    DocumentWindow* first = OpenWindow("a.pdf");
    DocumentWindow* second = OpenWindow("b.pdf");
    frame_->resize(900, 700);
    frame_->show();
    ASSERT_TRUE(frame_->Dispatch(command_ids::kPhotoBook));
    CaptionTabBar* strip = frame_->Caption()->Tabs();
    ASSERT_EQ(strip->Count(), 3);
    QWidget* book = strip->WindowAt(2);
    EXPECT_EQ(strip->TitleAt(2), QStringLiteral("PhotoBook"));
    EXPECT_EQ(strip->SelectedWindow(), book);
    EXPECT_TRUE(frame_->IsPhotoBookShown());
    EXPECT_FALSE(frame_->IsDocumentAreaShown()) << "document commands wait while the book is in front";

    strip->MoveTab(2, 0);  // the book first
    strip->MoveTab(2, 1);  // b between the book and a
    EXPECT_EQ(strip->WindowAt(1), second);
    frame_->SwitchToTab(0);
    EXPECT_EQ(frame_->ActiveFrame(), second) << "the documents follow the strip's order";

    emit strip->TabCloseRequested(book);
    EXPECT_FALSE(strip->ContainsWindow(book));
    EXPECT_FALSE(frame_->IsPhotoBookShown());
    EXPECT_TRUE(frame_->IsDocumentAreaShown());
    ASSERT_TRUE(frame_->Dispatch(command_ids::kPhotoBook));
    EXPECT_EQ(strip->WindowAt(2), book) << "the same book comes back";
    (void)first;
}

TEST_F(FrameCommandsTest, UndoAndRedoReachTheDocumentsUndoSteps) {
    ShowWithDocument();
    int undone = 0;
    int redone = 0;
    window_->GetActiveDocument()->GetUndoManager()->AddAction(new CountingStep(&undone, &redone));
    QTest::keyClick(frame_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1) << "Ctrl+Z";
    QTest::keyClick(frame_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(redone, 1) << "Ctrl+Shift+Z";
    EXPECT_TRUE(frame_->Dispatch(kEditUndo));
    EXPECT_EQ(undone, 2) << "the menu item";
}

// Whether the page view can paste asks the clipboard, a round trip to the display server whose
// first answer loads every image plugin. The commands' states are read again before every key
// is matched to a shortcut: only the paste command's own state asks, or typing waits on the
// display server once per command; and it asks only once the page view has shown its pages,
// so that a start with a file does not wait on it before the first page is seen.
TEST_F(FrameCommandsTest, OnlyThePasteCommandAsksTheClipboardOnceThePagesAreShown) {
    PasteSpy& spy = pasteSpy_;
    services_.host.AddSelectionHandler(&spy);
    services_.host.AddTool(&hand_);
    services_.host.SetCurrentTool(&hand_, 0);
    window_ = OpenWindow("a.pdf");
    frame_->Router().StateOf(kEditPaste);
    EXPECT_EQ(spy.asked, 0) << "the pages were not shown yet";

    frame_->resize(900, 700);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    PdfView* view = frame_->GetActivePDFView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->HasShownPages(); }));
    EXPECT_TRUE(QTest::qWaitFor([&spy] { return spy.asked > 0; })) << "the commands are updated once shown";
    spy.asked = 0;
    for (const int id : {int(kEditUndo), int(kEditCopy), int(kEditDelete)})
        frame_->Router().StateOf(id);
    EXPECT_EQ(spy.asked, 0);
    frame_->Router().StateOf(kEditPaste);
    EXPECT_GT(spy.asked, 0);
}

TEST_F(FrameCommandsTest, FullScreenComesAndGoesByItsKeysAndShowsItsCheckMark) {
    ShowWithDocument();
    QTest::keyClick(frame_.get(), Qt::Key_F11);
    EXPECT_TRUE(frame_->IsFullScreen());
    EXPECT_FALSE(frame_->menuBar()->isVisible());
    EXPECT_TRUE(frame_->Router().StateOf(kFullScreen).checked);
    QTest::keyClick(frame_.get(), Qt::Key_Escape);
    EXPECT_FALSE(frame_->IsFullScreen());
    EXPECT_TRUE(frame_->menuBar()->isVisible());
    EXPECT_FALSE(frame_->Router().StateOf(kExitFullScreen).enabled) << "Escape belongs to others again";
}

TEST_F(FrameCommandsTest, DocumentCommandsWaitForADocumentInFront) {
    struct Case {
        int id;
        CommandOrigin origin;
    };
    const Case documentCommands[] = {{kZoomIn, CommandOrigin::Main},
                                     {kNextPage, CommandOrigin::Main},
                                     {kGoToPage, CommandOrigin::Main},
                                     {kFullScreen, CommandOrigin::Main},
                                     {kCloseTab, CommandOrigin::Main},
                                     {kEditSelectAll, CommandOrigin::Main},
                                     {kPageMenuFitHeight, CommandOrigin::PageMenu},
                                     {kShowInFolder, CommandOrigin::PageMenu}};
    for (const Case& c : documentCommands)
        EXPECT_FALSE(frame_->Router().StateOf(c.id, c.origin).enabled) << c.id << " without a document";
    EXPECT_TRUE(frame_->Router().StateOf(kFileOpen).enabled);
    EXPECT_TRUE(frame_->Router().StateOf(kAppAbout).enabled);

    ShowWithDocument();
    for (const Case& c : documentCommands)
        EXPECT_TRUE(frame_->Router().StateOf(c.id, c.origin).enabled) << c.id << " with a document";
    EXPECT_TRUE(frame_->Router().StateOf(kCreateFromScanner).enabled) << "the scanner dialog opens";
    EXPECT_FALSE(frame_->Router().StateOf(kSaveToCloud).enabled) << "no cloud service in this window";
    EXPECT_TRUE(frame_->Router().StateOf(kPlugins).enabled) << "the installed plugins can be listed";
    EXPECT_TRUE(frame_->Router().StateOf(kPrintAll).enabled) << "the open documents can be printed";

    EXPECT_TRUE(frame_->Dispatch(kHomeButton));
    EXPECT_TRUE(frame_->IsHomePageShown());
    EXPECT_FALSE(frame_->Router().StateOf(kZoomIn).enabled) << "the home page is in front";
    frame_->Router().UpdateAll();
    EXPECT_FALSE(ActionOf(kZoomIn)->isEnabled()) << "and its menu item and key say so";
}

// Edit > Delete takes the selected annotation off its page through the router, recording an
// undo step; it is greyed while no annotation is selected.
TEST_F(FrameCommandsTest, EditDeleteRemovesTheSelectedAnnotation) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = folder_ / "annotated.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "024-annotations/annotated_pdf.pdf", path);
    const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
    auto document = std::make_unique<PdfDocument>(services_);
    document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
    PdfDocument* shown = document.get();
    frame_->AddChildFrame(new DocumentWindow(std::move(document)));
    frame_->resize(900, 700);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    QApplication::processEvents();
    PdfView* view = frame_->GetActivePDFView();
    ASSERT_TRUE(view);
    PageViewItem* item = view->GetPageItem(0);
    ASSERT_TRUE(item && item->GetPage());
    IPDF_AnnotList* list = item->GetPage()->GetAnnotList();
    const int before = list->GetCount();
    ASSERT_GT(before, 0);

    EXPECT_FALSE(frame_->Router().StateOf(kEditDelete).enabled) << "nothing is selected";
    SelectAnnotation(item, list->GetAnnot(0), false);
    EXPECT_TRUE(frame_->Router().StateOf(kEditDelete).enabled);
    QAction* entry = ActionOf(kEditDelete);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(frame_->menuBar()->findChildren<QAction*>().indexOf(entry), -1) << "it is in the Edit menu";
    frame_->Router().UpdateAll();
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(list->GetCount(), before - 1);
    EXPECT_TRUE(shown->IsModified());
    EXPECT_FALSE(frame_->Router().StateOf(kEditDelete).enabled);
    EXPECT_TRUE(shown->GetUndoManager()->CanUndo()) << "an undo step was recorded";
}

// A tool's drop-down goes on its tool-strip button in every document window.
TEST_F(FrameCommandsTest, AToolPopupGoesOnTheButtonOfEveryWindow) {
    DocumentWindow* first = OpenWindow("first.pdf");
    OpenWindow("second.pdf");
    frame_->resize(900, 700);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    QApplication::processEvents();
    frame_->ActivateFrame(first);  // each window's page view is set up when first shown
    QApplication::processEvents();
    const auto buttons = [this] {
        std::vector<ToolbarButtonItem*> found;
        for (TabToolStrip* strip : frame_->findChildren<TabToolStrip*>())
            if (ToolbarButtonItem* button = strip->FindButton(strip_buttons::kDisplayMode))
                found.push_back(button);
        return found;
    };
    ASSERT_EQ(buttons().size(), 2u);
    QWidget popup;
    frame_->SetToolButtonPopupAllViews(strip_buttons::kDisplayMode, &popup);
    for (ToolbarButtonItem* button : buttons())
        EXPECT_EQ(button->Popup(), &popup);
    frame_->SetToolButtonPopupAllViews(strip_buttons::kDisplayMode, nullptr);
    for (ToolbarButtonItem* button : buttons())
        EXPECT_EQ(button->Popup(), nullptr);
}

// A button of a feature this build lacks is greyed on the tab strip and sends nothing, while
// its neighbours stay live. Choosing a tab opens no web page, though the Tool tab's id is also
// "User Guide" in the menu, which still opens the guide. The Save button follows the document.
TEST_F(FrameCommandsTest, TabStripButtonsOfMissingFeaturesAreGreyed) {
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "Open");
    ShowWithDocument();
    TabToolStrip* strip = frame_->findChild<TabToolStrip*>();
    MainToolPane* pane = frame_->findChild<MainToolPane*>();
    ASSERT_TRUE(strip && pane);
    struct Case {
        int tab;
        int button;
        bool enabled;
    };
    // 12821 is "To Word" in Convert (a cloud conversion) and, sending no command, the signature
    // drop-down in Protect.
    // The display mode, the assistant and To Image open menus of their own. The Comment tab's
    // tool groups (drawing, text, measure, stamp, media) name tools this fixture does not
    // register (it adds only the hand tool), so here they stand for missing features; Crop and
    // Split need no tool.
    // (The Organize tab shows the page organiser with a strip of its own.)
    const Case cases[] = {{3, 12821, true},  {3, 12825, true},  {5, 12821, true},  {6, 34176, true},
                          {6, 12826, true},  {6, 12828, true},  {6, 34729, true},  {0, 34723, true},
                          {0, 34720, true},  {2, 33109, false}, {2, 33200, false}, {2, 33201, false},
                          {2, 12802, false}, {2, 33202, false}, {1, 12808, true},  {1, 12790, true}};
    for (const Case& c : cases) {
        pane->ClickTab(c.tab);
        QApplication::processEvents();
        ToolbarButtonItem* button = strip->FindButton(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->IsDisabled(), !c.enabled) << "button " << c.button << " in tab " << c.tab;
        // A greyed button of a feature this build lacks says why under its own tooltip.
        if (!c.enabled && c.button != 34729) {
            EXPECT_TRUE(button->ShownTooltip().contains(QStringLiteral("not available in this version")))
                << c.button << ": " << button->ShownTooltip().toStdString();
        }
    }
    EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.value(0).toString().toStdString();

    // The Save button follows the document: greyed while unchanged, live once it changes.
    ToolbarButtonItem* save = pane->FileGroup()->FindItem(kFileSave);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->IsDisabled());
    PdfDocument* document = window_->GetActiveDocument();
    document->SetModified(1);
    frame_->UpdateDocumentTab(document, QString(), true, false);  // as the program's services do
    QApplication::processEvents();
    EXPECT_FALSE(save->IsDisabled());
    ActionOf(kUserGuide)->trigger();
    EXPECT_EQ(opened.urls.size(), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// The quarter turns of the page.
int RotationOf(IPDF_Document* engine, int page) {
    IPDF_Page* loaded = engine->LoadPage(page);
    const int turns = loaded ? loaded->GetRotation() : -1;
    if (loaded)
        loaded->Release();
    return turns;
}

// The Organize tab's page commands, sent while the reading view is shown, act on the page in
// view while the thumbnails are not shown, on the pages chosen there while they are.
TEST_F(FrameCommandsTest, OrganizeCommandsInTheReadingViewRunThePageCommands) {
    PdfView* view = ShowWithDocument();
    ASSERT_NE(view, nullptr);
    IPDF_Document* engine = window_->GetActiveDocument()->GetPDFDocument();
    const auto rotation = [engine](int page) { return RotationOf(engine, page); };
    // answer: what the command's dialog is told, once it shows.
    const auto press = [this](int button, std::function<void(QWidget*)> answer = {}) {
        ASSERT_TRUE(frame_->Router().StateOf(button).enabled) << button;
        if (answer)
            WhenModal<QWidget>(answer);
        EXPECT_TRUE(frame_->Dispatch(button)) << button;
        QApplication::processEvents();
    };
    ReadingPane* reading = frame_->GetCurrentView()->ReadingView();
    reading->SetNavPanelExpanded(false);
    view->GoToPage(1, 1);
    QApplication::processEvents();
    press(12807);  // rotate right
    EXPECT_EQ(rotation(1), 1) << "the page in view turns";
    EXPECT_EQ(rotation(0), 0);
    press(33057);  // rotate left
    EXPECT_EQ(rotation(1), 0);
    press(33047, [](QWidget* dialog) {  // blank pages, before the page in view
        auto* input = qobject_cast<InsertBlankPagesDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        input->AmountEdit()->SetText(QStringLiteral("2"));
        input->OkButton()->click();
    });
    EXPECT_EQ(engine->GetPageCount(), 5);
    press(12809);  // delete the page in view
    EXPECT_EQ(engine->GetPageCount(), 4);
    EXPECT_TRUE(window_->GetActiveDocument()->IsModified());

    ThumbnailsPanel* thumbnails = ChooseFirstAndInThumbnails(view, 3);
    ASSERT_TRUE(thumbnails);
    ASSERT_EQ(thumbnails->Selection().size(), 2u);
    press(12807);
    EXPECT_EQ(rotation(0), 1) << "the pages chosen in the thumbnails turn";
    EXPECT_EQ(rotation(3), 1);
    EXPECT_EQ(rotation(1), 0);
}

// Ctrl+H shows the search panel where the thumbnails were: its button is the one lit, and the
// Organize commands then act on the page in view, not on the pages chosen in the hidden
// thumbnails.
TEST_F(FrameCommandsTest, CtrlHMakesTheSearchPanelTheCurrentOne) {
    PdfView* view = ShowWithDocument();
    ASSERT_NE(view, nullptr);
    IPDF_Document* engine = window_->GetActiveDocument()->GetPDFDocument();
    NavigationPanel* panel = frame_->GetCurrentView()->ReadingView()->NavPanel();
    ThumbnailsPanel* thumbnails = ChooseFirstAndInThumbnails(view, 2);
    ASSERT_TRUE(thumbnails);
    ASSERT_EQ(thumbnails->Selection().size(), 2u);

    QTest::keyClick(frame_.get(), Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_NE(panel->View(nav_panel::kSearch), nullptr);
    EXPECT_TRUE(panel->View(nav_panel::kSearch)->isVisible());
    EXPECT_FALSE(thumbnails->isVisible());
    EXPECT_EQ(panel->CurrentButton(), nav_panel::kSearch);
    EXPECT_TRUE(panel->Column().FindItem(nav_panel::kSearch)->IsChecked());
    EXPECT_FALSE(panel->Column().FindItem(nav_panel::kThumbnails)->IsChecked())
        << "the hidden panel's button is not lit";

    ASSERT_TRUE(frame_->Router().StateOf(12807).enabled);
    EXPECT_TRUE(frame_->Dispatch(12807));  // rotate right
    QApplication::processEvents();
    EXPECT_EQ(RotationOf(engine, 0), 1) << "the page in view turns";
    EXPECT_EQ(RotationOf(engine, 2), 0) << "the page also chosen in the hidden thumbnails does not";
}

// The Organize tab shows the document's pages as the organiser's grid in place of the reading
// view, in every document window until another tab is chosen. The organiser's own strip acts on
// the pages chosen in the grid, each command one undo step; pages are dragged to a new place,
// and Delete deletes the chosen ones. Copying and finding are not offered there.
// A theme chosen while the organiser shows reaches it: its background is the new theme's.
TEST_F(FrameCommandsTest, TheOrganiserTakesANewTheme) {
    ASSERT_TRUE(ShowWithDocument());
    MainToolPane* pane = frame_->findChild<MainToolPane*>();
    ASSERT_NE(pane, nullptr);
    pane->ClickTab(static_cast<int>(StripTab::Organize));
    QApplication::processEvents();
    ThumbnailsPanel* organizer = frame_->GetCurrentView()->Organizer();
    ASSERT_TRUE(organizer && organizer->isVisible());
    ThemeManager* theme = ThemeManager::GetInstance();
    constexpr int kOrganizerBackground = 366;
    for (const int mode : {ThemeManager::kDarkMode, ThemeManager::kLightMode}) {
        theme->ApplyTheme(0, mode, false, true);
        QApplication::processEvents();
        organizer->RenderAll();
        const QImage image = organizer->grab().toImage();
        const QRgb corner = image.pixel(image.width() - 30, image.height() - 30);
        EXPECT_EQ(qRgb(qRed(corner), qGreen(corner), qBlue(corner)), theme->Color(kOrganizerBackground) | 0xFF000000u)
            << "mode " << mode;
    }
}

TEST_F(FrameCommandsTest, TheOrganizeTabShowsThePageOrganiser) {
    ASSERT_TRUE(ShowWithDocument());
    MainToolPane* pane = frame_->findChild<MainToolPane*>();
    ASSERT_NE(pane, nullptr);
    DocumentView* view = frame_->GetCurrentView();
    IPDF_Document* engine = window_->GetActiveDocument()->GetPDFDocument();
    const auto rotations = [engine] {
        std::vector<int> turns;
        for (int page = 0; page < engine->GetPageCount(); ++page)
            turns.push_back(RotationOf(engine, page));
        return turns;
    };
    pane->ClickTab(static_cast<int>(StripTab::Organize));
    QApplication::processEvents();
    ThumbnailsPanel* organizer = view->Organizer();
    ASSERT_NE(organizer, nullptr);
    EXPECT_TRUE(organizer->isVisible());
    EXPECT_FALSE(view->ReadingView()->isVisible());
    EXPECT_EQ(organizer->geometry(), view->rect());
    ASSERT_NE(organizer->Viewer(), nullptr);
    organizer->RenderAll();
    EXPECT_EQ(organizer->ZoomStep(), ThumbnailsPanel::kOrganizerZoomStep);
    EXPECT_GT(organizer->Viewer()->GetColumnCount(), 1) << "the pages stand side by side";
    TabToolStrip* strip = organizer->OrganizerStrip();
    ASSERT_TRUE(strip && strip->isVisible());
    EXPECT_EQ(strip->CurrentIndex(), static_cast<int>(StripTab::Organize));
    EXPECT_GT(organizer->CellRect(0).top(), strip->geometry().bottom()) << "the strip covers no page";
    frame_->Router().UpdateAll();
    for (const int button : {12804, 33047, 12805, 12806, 12810, 33057, 12807, 12809}) {
        ToolbarButtonItem* item = strip->FindButton(button);
        ASSERT_NE(item, nullptr) << button;
        EXPECT_FALSE(item->IsDisabled()) << button;
    }
    const auto click = [organizer](int page, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(organizer, Qt::LeftButton, modifiers, organizer->PageImageRect(page).center());
    };
    const auto pressStrip = [strip](int button) {
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->FindButton(button)->Rect().center());
        QApplication::processEvents();
    };

    // Shift chooses the pages from the one chosen before; the strip turns them in one step.
    UndoManager& undo = *window_->GetActiveDocument()->GetUndoManager();
    const int steps = undo.GetPosition();
    click(0);
    click(1, Qt::ShiftModifier);
    EXPECT_EQ(organizer->RangeText(), QStringLiteral("1-2,"));
    pressStrip(12807);  // rotate right
    EXPECT_EQ(rotations(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(undo.GetPosition(), steps + 1);
    QTest::keyClick(frame_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rotations(), (std::vector<int>{0, 0, 0}));

    // The first page, turned to tell it, dragged after the third. (A click on a chosen page
    // keeps the choice; one outside it starts a new one.)
    click(2);
    click(0);
    pressStrip(12807);
    const QPoint from = organizer->PageImageRect(0).center();
    const QRect third = organizer->CellRect(2);
    const QPoint target(third.right() - 5, third.bottom() - 5);
    QTest::mousePress(organizer, Qt::LeftButton, {}, from);
    QTest::mouseMove(organizer, from + QPoint(30, 0));
    QTest::mouseMove(organizer, target);
    QMouseEvent release(QEvent::MouseButtonRelease, target, organizer->mapToGlobal(target), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(organizer, &release);
    EXPECT_EQ(rotations(), (std::vector<int>{0, 0, 1}));

    EXPECT_FALSE(frame_->Router().StateOf(kEditCopy).enabled) << "the organiser shows no page to copy from";
    EXPECT_FALSE(frame_->Router().StateOf(kEditFind).enabled);
    click(0);
    click(1, Qt::ShiftModifier);
    QTest::keyClick(organizer, Qt::Key_Delete);
    EXPECT_EQ(engine->GetPageCount(), 1);
    EXPECT_EQ(rotations(), (std::vector<int>{1}));

    // A document opened now shows in the organiser too; another tab brings the reading view
    // back, also in the window shown next.
    DocumentWindow* second = OpenWindow("b.pdf");
    QApplication::processEvents();
    DocumentView* secondView = second->GetDocumentView();
    EXPECT_TRUE(secondView->IsOrganizerShown());
    EXPECT_FALSE(secondView->ReadingView()->isVisible());
    pane->ClickTab(static_cast<int>(StripTab::Read));
    QApplication::processEvents();
    EXPECT_FALSE(secondView->IsOrganizerShown());
    EXPECT_TRUE(secondView->ReadingView()->isVisible());
    frame_->ActivateFrame(window_);
    QApplication::processEvents();
    EXPECT_TRUE(view->ReadingView()->isVisible());
    EXPECT_FALSE(view->IsOrganizerShown());
}

// File > Create's "From ..." entries and those of the new-document menu open the Create PDF
// task; File > Export To's office formats run the Convert tab's conversions of the document.
TEST_F(FrameCommandsTest, CreateAndExportEntriesOpenTheirConversions) {
    ASSERT_TRUE(ShowWithDocument());
    const auto dialogOf = [this](int id) {
        QString shown;
        WhenModal<QWidget>([&shown](QWidget* dialog) {
            shown = QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        });
        EXPECT_TRUE(frame_->Router().StateOf(id).enabled) << id;
        EXPECT_TRUE(frame_->Dispatch(id)) << id;
        return shown;
    };
    for (const int id : {kCreateFromWord, kCreateFromExcel, kCreateFromPpt, kCreateFromImage, kCreateFromText,
                         kCreateFromOfd, kNewFromWord, kNewFromPowerPoint, kNewFromExcel})
        EXPECT_EQ(dialogOf(id), QStringLiteral("BatchTaskDialog")) << id;
    for (const int id : {kExportWord, kExportPpt, kExportExcel})
        EXPECT_EQ(dialogOf(id), QStringLiteral("OcrProgressDialog")) << id;
}

// Edit > Replace (Ctrl+H) opens the navigation panel on the search panel's replace page, its
// find box ready for typing.
TEST_F(FrameCommandsTest, ReplaceOpensTheSearchPanelsReplacePage) {
    ASSERT_TRUE(ShowWithDocument());
    ReadingPane* reading = frame_->GetCurrentView()->ReadingView();
    reading->SetNavPanelExpanded(false);
    QTest::keyClick(frame_.get(), Qt::Key_H, Qt::ControlModifier);
    NavigationPanel* panel = reading->NavPanel();
    EXPECT_TRUE(panel->IsExpanded());
    auto* search = qobject_cast<SearchPanel*>(panel->View(nav_panel::kSearch));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->ReplacePage()->isVisible());
    EXPECT_FALSE(search->NormalPage()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), search->ReplacePage()->FindBox());
}

// Switching between light and dark while the program runs repaints the tool pane's tabs in
// the new text colour, the checked tab included.
TEST_F(FrameCommandsTest, TheCheckedTabTakesTheNewTextColourWhenTheThemeSwitches) {
    // As in the program, a theme is in place (with the application's style) before the window.
    ThemeManager::GetInstance()->ApplyTheme(0, ThemeManager::kLightMode, false, false);
    ShowWithDocument();
    MainToolPane* pane = frame_->findChild<MainToolPane*>();
    ASSERT_NE(pane, nullptr);
    pane->ClickTab(2);
    QApplication::processEvents();
    const QRect tabs = pane->TabGroup()->GetRect();
    ThemeManager* theme = ThemeManager::GetInstance();
    for (const int mode : {ThemeManager::kDarkMode, ThemeManager::kLightMode}) {
        theme->ApplyTheme(0, mode, false, true);
        QApplication::processEvents();
        for (const int index : {0, 2}) {
            const ToolbarButtonItem* tab = pane->TabGroup()->GetItem(index);
            EXPECT_EQ(tab->CheckedTextColor(), theme->Color(200)) << mode << " tab " << index;
        }
        EXPECT_EQ(pane->TabGroup()->GetRect(), tabs) << "the tabs stay centred over the strip";
    }
}

// The tool tabs stay where they stand while a side panel opens and closes, other tabs are
// picked and the organiser stands in place of the reading view.
TEST_F(FrameCommandsTest, TheToolTabsStayStillWhileTheViewBesideThemChanges) {
    ASSERT_TRUE(ShowWithDocument());
    frame_->resize(1400, 800);  // room for the tabs to stand apart from the file group
    QApplication::processEvents();
    MainToolPane* pane = frame_->findChild<MainToolPane*>();
    ASSERT_NE(pane, nullptr);
    ReadingPane* reading = frame_->GetCurrentView()->ReadingView();
    const QRect tabs = pane->TabGroup()->GetRect();
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"right panel opened", [reading] { reading->ShowRightPanel(true, 0); }},
        {"right panel closed", [reading] { reading->ShowRightPanel(false, 0); }},
        {"Comment tab", [pane] { pane->ClickTab(static_cast<int>(StripTab::Comment)); }},
        {"organiser", [pane] { pane->ClickTab(static_cast<int>(StripTab::Organize)); }},
        {"Read tab", [pane] { pane->ClickTab(static_cast<int>(StripTab::Read)); }},
    };
    for (const auto& change : changes) {
        change.change();
        QApplication::processEvents();
        EXPECT_EQ(pane->TabGroup()->GetRect(), tabs) << change.what;
    }
}

// Menu items read as written English, and show their keys one way: as the platform writes
// the item's own shortcut.
TEST_F(FrameCommandsTest, MenuItemsReadCleanlyAndShowTheirKeysOneWay) {
    const struct {
        int command;
        const char* text;
        const char* keys;
    } cases[] = {
        {kFileOpen, "Open", "Ctrl+O"},
        {kFileSave, "Save", "Ctrl+S"},
        {kFileSaveAs, "Save As", "Ctrl+Shift+S"},
        {kFilePrint, "Print...", "Ctrl+P"},
        {kProperties, "Properties...", "Ctrl+D"},
        {kAppExit, "Exit", "Ctrl+Q"},
        {kEditUndo, "Undo", "Ctrl+Z"},
        {kEditPaste, "&Paste", "Ctrl+V"},
        {kEditCut, "Cu&t", "Ctrl+X"},
        {kExportWord, "Word (.docx)", ""},
        {kExportPpt, "PowerPoint (.pptx)", ""},
        {kExportExcel, "Excel (.xlsx)", ""},
        {kNextWindow, "Next Document", "Ctrl+Tab"},
        {kPreviousWindow, "Previous Document", "Ctrl+Shift+Tab"},
    };
    // What a menu shows beside an item: its own shortcut, or for a key the window takes
    // first, the text after the tab.
    const auto shownKeys = [](const QAction* action) {
        const QString text = action->text();
        return text.contains(u'\t') ? text.section(u'\t', 1) : action->shortcut().toString(QKeySequence::NativeText);
    };
    for (const auto& c : cases) {
        QAction* action = ActionOf(c.command);
        ASSERT_NE(action, nullptr) << c.command;
        EXPECT_EQ(action->text().section(u'\t', 0, 0), QString::fromUtf8(c.text)) << c.command;
        EXPECT_EQ(shownKeys(action), QString::fromLatin1(c.keys)) << c.text;
    }
    for (QAction* action : frame_->menuBar()->findChildren<QAction*>()) {
        const QString keys = shownKeys(action);
        EXPECT_FALSE(keys.contains(u'(') || keys.contains(QStringLiteral(" + ")) || action->text().contains(u'\uFF08'))
            << action->text().toStdString();
    }
}

TEST_F(FrameCommandsTest, PropertiesAndAppearanceOpenTheirWindows) {
    ShowWithDocument();
    QString shown;
    WhenModal<QWidget>([&shown](QWidget* dialog) {
        shown = QString::fromLatin1(dialog->metaObject()->className());
        dialog->close();
    });
    EXPECT_TRUE(frame_->Dispatch(kProperties));
    EXPECT_EQ(shown, QStringLiteral("DocumentPropertiesDialog"));

    EXPECT_TRUE(frame_->Dispatch(kAppearance));
    QApplication::processEvents();
    const QList<AppearancePopup*> popups = frame_->findChildren<AppearancePopup*>();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups[0]->isVisible());
    popups[0]->close();
}

// Dropped documents open; dropped pictures go on the page in front, and the documents of
// the same drop stay unopened.
TEST_F(FrameCommandsTest, DropsOpenDocumentsOrPlacePictures) {
    const auto drop = [this](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at(frame_->width() / 2, frame_->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame_.get(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame_.get(), &event);
    };
    const QString picture = QString::fromStdString((folder_ / "dot.png").string());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString other = QString::fromStdString((folder_ / "other.pdf").string());

    drop({picture});
    EXPECT_TRUE(opened_.isEmpty()) << "no document in front: the picture goes nowhere";

    ShowWithDocument();
    drop({other});
    EXPECT_EQ(opened_, QStringList{other});

    opened_.clear();
    drop({other, picture});
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(window_->GetActiveDocument()->GetUndoManager()->CanUndo()) << "the picture was placed";
}

TEST_F(FrameCommandsTest, TheMenusListEveryCommandWithItsKeys) {
    struct Case {
        int id;
        CommandOrigin origin;
        const char* keys;  // the first key
    };
    const Case cases[] = {
        {kFileOpen, CommandOrigin::Main, "Ctrl+O"},
        {kFileSave, CommandOrigin::Main, "Ctrl+S"},
        {kEditUndo, CommandOrigin::Main, "Ctrl+Z"},
        {kEditRedo, CommandOrigin::Main, "Ctrl+Shift+Z"},
        {kEditCopy, CommandOrigin::Main, "Ctrl+C"},
        {kEditSelectAll, CommandOrigin::Main, "Ctrl+A"},
        {command_ids::kZoomFitWidth, CommandOrigin::Main, "Ctrl+Num+2"},
        {kFullScreen, CommandOrigin::Main, "F11"},
        {kGoToPage, CommandOrigin::Main, "Ctrl+G"},
        {kCloseTab, CommandOrigin::Main, "Ctrl+W"},
        {kAppExit, CommandOrigin::Main, "Ctrl+Q"},
        {kProperties, CommandOrigin::Main, "Ctrl+D"},
        {kAppearance, CommandOrigin::Main, ""},
        {kSetDefaultReader, CommandOrigin::Main, ""},
        {kShowInFolder, CommandOrigin::PageMenu, ""},
        {kRotateRight, CommandOrigin::Main, "Ctrl+Shift+R"},
    };
    for (const Case& c : cases) {
        QAction* action = ActionOf(c.id, c.origin);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_NE(frame_->menuBar()->findChildren<QAction*>().indexOf(action), -1) << c.id << " is in a menu";
        EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(c.keys)) << c.id;
    }
    // Keys the window takes before the menus have actions of their own.
    EXPECT_EQ(ActionOf(kFileSaveAs, CommandOrigin::FrameKey)->shortcut().toString(), QStringLiteral("Ctrl+Shift+S"));
    EXPECT_EQ(ActionOf(kZoomIn, CommandOrigin::FrameKey)->shortcut().toString(), QStringLiteral("Ctrl++"));
    EXPECT_EQ(ActionOf(kPageMenuFitHeight, CommandOrigin::PageMenu)->shortcut().toString(), QStringLiteral("Ctrl+3"));
}

// Language packs beside the test program, for as long as the object lives.
class InstalledPacks {
public:
    explicit InstalledPacks(const QStringList& codes) : folder_(QCoreApplication::applicationDirPath() + "/lang") {
        for (const QString& code : codes) {
            QDir().mkpath(folder_ + u'/' + code);
            QFile pack(folder_ + u'/' + code + "/lang_" + code + ".xml");
            EXPECT_TRUE(pack.open(QIODevice::WriteOnly));
            pack.write("<Pack><Norvanta><Strings/></Norvanta></Pack>");
        }
    }
    ~InstalledPacks() { QDir(folder_).removeRecursively(); }

private:
    QString folder_;
};

TEST_F(FrameCommandsTest, LanguagesAreCheckedAndStoredForTheNextStart) {
    const InstalledPacks packs({QStringLiteral("de_de"), QStringLiteral("fr_fr")});
    int asked = 0;
    bool answer = false;
    MainWindow::Commands commands;
    commands.confirmRestart = [&] {
        ++asked;
        return answer;
    };
    commands.restart = [this] { ++restarts_; };
    MainWindow frame(services_.host, std::move(commands));
    // Only the languages whose packs are there are offered, English always.
    const auto offered = [&frame](int command) {
        for (QAction* action : frame.menuBar()->findChildren<QAction*>())
            if (CommandId(action) == command)
                return action->isVisible();
        return false;
    };
    EXPECT_TRUE(offered(12001));
    EXPECT_TRUE(offered(12004));
    EXPECT_FALSE(offered(12009)) << "no Chinese pack";
    // Asked for anyway, a missing pack is named and nothing changes.
    WhenModal<QWidget>([](QWidget* dialog) { dialog->close(); });
    EXPECT_TRUE(frame.Dispatch(12009));
    EXPECT_EQ(LanguageLayer::GetLanguageId(), 0);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(frame.Router().StateOf(12001).checked);
    EXPECT_TRUE(frame.Dispatch(12004));
    EXPECT_EQ(LanguageLayer::GetLanguageId(), 15);
    EXPECT_TRUE(frame.Router().StateOf(12004).checked);
    EXPECT_FALSE(frame.Router().StateOf(12001).checked);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(restarts_, 0) << "Later: the language waits for the next start";

    answer = true;
    EXPECT_TRUE(frame.Dispatch(12002));
    EXPECT_EQ(LanguageLayer::GetLanguageId(), 13);
    EXPECT_EQ(restarts_, 1) << "Restart Now";
}

// A restart opens again the documents that were open, in tab order.
TEST_F(FrameCommandsTest, TheOpenDocumentsAreListedForARestart) {
    ShowWithDocument();
    OpenWindow("b.pdf");
    EXPECT_EQ(frame_->OpenDocumentPaths(), (QStringList{QString::fromStdString((folder_ / "a.pdf").string()),
                                                        QString::fromStdString((folder_ / "b.pdf").string())}));
}

TEST_F(FrameCommandsTest, RecentFilesOpenFromTheirMenuOrLeaveTheListWhenGone) {
    const auto kept = pelcaro_test::PdfBuilder().AddPages(1).WriteTo(folder_ / "kept.pdf");
    RecentFileList::Add(QString::fromStdString((folder_ / "gone.pdf").string()), 0);
    RecentFileList::Add(QString::fromStdString(kept.string()), 0);

    const CommandState first = frame_->Router().StateOf(kRecentFirst);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.label, QStringLiteral("1 kept.pdf"));
    EXPECT_EQ(frame_->Router().StateOf(kRecentFirst + 1).label, QStringLiteral("2 gone.pdf"));
    EXPECT_FALSE(frame_->Router().StateOf(kRecentFirst + 2).enabled);
    EXPECT_FALSE(frame_->Router().StateOf(kRecentTenth).enabled);

    EXPECT_TRUE(frame_->Dispatch(kRecentFirst));
    EXPECT_EQ(opened_, QStringList{QString::fromStdString(kept.string())});

    opened_.clear();
    WhenModal<PromptDialog>([](PromptDialog* dialog) { dialog->CancelButton()->click(); });
    frame_->Dispatch(kRecentFirst + 1);
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(RecentFileList::Read().size(), 2u) << "declining keeps the entry";
    WhenModal<PromptDialog>([](PromptDialog* dialog) { dialog->OkButton()->click(); });
    frame_->Dispatch(kRecentFirst + 1);
    ASSERT_EQ(RecentFileList::Read().size(), 1u);
    EXPECT_EQ(RecentFileList::Read()[0].file, QString::fromStdString(kept.string()));

    RecentFileList::RemoveAt(0);
    EXPECT_TRUE(RecentFileList::Read().empty());
    EXPECT_FALSE(frame_->Router().StateOf(kRecentFirst).enabled) << "\"No Recent\"";
}

TEST_F(FrameCommandsTest, ClosingTheWindowAsksAboutEveryChangedDocument) {
    DocumentWindow* a = OpenWindow("a.pdf", 1);
    DocumentWindow* b = OpenWindow("b.pdf", 1);
    frame_->show();
    a->GetActiveDocument()->SetModified(1);
    b->GetActiveDocument()->SetModified(1);
    const std::string original = pelcaro_test::ReadFile(folder_ / "a.pdf");

    // Cancel at the first question (the last tab's) keeps everything open and unchanged.
    WhenModal<SavePromptDialog>([](SavePromptDialog* prompt) { prompt->CancelButton()->click(); });
    EXPECT_FALSE(frame_->close());
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(frame_->FrameCount(), 2);
    EXPECT_EQ(a->GetActiveDocument()->IsModified(), 1);
    EXPECT_EQ(pelcaro_test::ReadFile(folder_ / "a.pdf"), original);

    // No for the last tab, then Cancel for the first: the whole close ends, and the document
    // answered No stays open as well.
    int answers = 0;
    std::function<void()> noThenCancel = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* prompt = qobject_cast<SavePromptDialog*>(QApplication::activeModalWidget())) {
                if (++answers == 1) {
                    noThenCancel();
                    prompt->NoButton()->click();
                } else {
                    prompt->CancelButton()->click();
                }
            }
        });
    };
    noThenCancel();
    EXPECT_FALSE(frame_->close());
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(frame_->FrameCount(), 2);
    EXPECT_EQ(b->GetActiveDocument()->IsModified(), 1);

    // A save that does not happen keeps the window as well.
    {
        const auto aside = folder_ / "b.pdf.aside";
        std::filesystem::rename(folder_ / "b.pdf", aside);
        std::filesystem::create_directory(folder_ / "b.pdf");
        WhenModal<SavePromptDialog>([](SavePromptDialog* prompt) { prompt->SaveButton()->click(); });
        EXPECT_FALSE(frame_->close()) << "a save that did not happen keeps the window";
        EXPECT_EQ(frame_->FrameCount(), 2);
        EXPECT_EQ(b->GetActiveDocument()->IsModified(), 1);
        std::filesystem::remove(folder_ / "b.pdf");
        std::filesystem::rename(aside, folder_ / "b.pdf");
    }

    // A restart waits for a real close: cancelled, nothing starts.
    QList<QStringList> started;
    ProgramRestart restart([&started](const QString&, const QStringList& arguments) {
        started << arguments;
        return true;
    });
    WhenModal<SavePromptDialog>([](SavePromptDialog* prompt) { prompt->CancelButton()->click(); });
    EXPECT_FALSE(restart.CloseAndSchedule(frame_.get()));
    EXPECT_FALSE(restart.StartIfScheduled(QStringLiteral("/opt/pelcaro/Pelcaro")));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(frame_->FrameCount(), 2);

    // No to both: the window closes with the files as they were.
    int questions = 0;
    std::function<void()> answerNo = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* prompt = qobject_cast<SavePromptDialog*>(QApplication::activeModalWidget())) {
                ++questions;
                answerNo();
                prompt->NoButton()->click();
            }
        });
    };
    answerNo();
    EXPECT_TRUE(restart.CloseAndSchedule(frame_.get()));
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(frame_->isVisible());
    EXPECT_EQ(frame_->FrameCount(), 0);
    EXPECT_TRUE(restart.StartIfScheduled(QStringLiteral("/opt/pelcaro/Pelcaro")));
    EXPECT_EQ(started, QList<QStringList>{QStringList{QStringLiteral("/restart")}});
    EXPECT_EQ(pelcaro_test::ReadFile(folder_ / "a.pdf"), original);
}

}  // namespace

#include "frame_commands_test.moc"
