// MainWindow: the document area: the home page or the document window shown, its page view,
// full screen, the window's saved state, and the theme change handed on to the page views.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include "base/startup/StartupMarks.h"
#include "cloud/SignInDialog.h"
#include "cloud/ResourceFetch.h"
#include "cloud/UiConfig.h"
#include "home/HomePageWidget.h"
#include "pages/photobook/PhotoBookWindow.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "platform/shell/FileManager.h"
#include "base/resources/StringTable.h"
#include "caption/CaptionBar.h"
#include "caption/CaptionTabBar.h"
#include "frame/DocumentWindow.h"
#include "dialogs/PromptDialog.h"
#include "frame/MainWindow.h"
#include "base/host/AppHostCore.h"
#include "base/lang/LanguageLayer.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "toolbars/pane/MainToolPaneInstall.h"
#include "ui/ScreenFit.h"
#include "ui/ThemeChangedEvent.h"
#include "frame/DocumentView.h"
#include "frame/ReadingPane.h"
#include "view/PdfView.h"

// An index outside the tabs is ignored: with 3 tabs, 0 to 2 switch and -1 or 3 do nothing.
void MainWindow::SwitchToTab(int index) {
    if (index >= 0 && index < tabs_->count())
        tabs_->setCurrentIndex(index);
}

// Null when no document window is active; GetActivePDFView passes that null on, so callers of
// either must test the result.
DocumentView* MainWindow::GetCurrentView() const {
    DocumentWindow* frame = ActiveFrame();
    return frame ? frame->GetDocumentView() : nullptr;
}

PdfView* MainWindow::GetActivePDFView() const {
    DocumentView* view = GetCurrentView();
    return view ? view->GetPDFView() : nullptr;
}

bool MainWindow::IsDocumentAreaShown() const { return stack_->currentWidget() == tabs_ && ActiveFrame() != nullptr; }

// The null test matters: an empty stack has a null current widget, which would otherwise compare
// equal to a photo book not built yet.
bool MainWindow::IsPhotoBookShown() const { return photoBook_ && stack_->currentWidget() == photoBook_; }

// The photo book is built on first use and then kept. HidePhotoBook takes away only its tab, so
// the next call adds a tab for the same widget.
void MainWindow::ShowPhotoBook() {
    if (!photoBook_) {
        photoBook_ = new PhotoBookWindow(host_, stack_);
        stack_->addWidget(photoBook_);
    }
    CaptionTabBar* strip = caption_->Tabs();
    if (!strip->ContainsWindow(photoBook_))
        strip->AddTab(photoBook_, LoadLangString(strings::kPhotoBook));
    stack_->setCurrentWidget(photoBook_);
    homeTab_ = false;
    strip->SelectTabOfWindow(photoBook_);
    router_->RequestUpdate();
}

// The widget stays in the stack. Another page is brought forward only if the photo book was in
// front; otherwise the user's current page is left alone.
void MainWindow::HidePhotoBook() {
    caption_->Tabs()->RemoveTab(photoBook_);
    if (IsPhotoBookShown())
        ShowHomePageOrTabs();
}

namespace {

constexpr int kFileOpenCommand = 57601;
constexpr int kEditPdfCommand = 33947;
constexpr int kEditTabIndex = 1;

}  // namespace

// The unchecked cast holds because EnsureHomePage stores a HomePageWidget in homePage_. Before
// that the result is null.
HomePageWidget* MainWindow::HomePage() const { return static_cast<HomePageWidget*>(homePage_); }

void MainWindow::ShowFileInFolder(const QString& path) {
    if (!path.isEmpty() && !platform::ShowInFolder(path))
        PromptDialog::ShowNotice(QString(), LoadLangString(strings::kShowInFolderFailed), this);
}

// Builds the home page once, on first need; later calls return at once. The page's actions read
// commands_ when they are invoked, so handlers set after the page was built are still used.
bool MainWindow::EnsureHomePage() {
    if (homePage_)
        return true;
    HomeFileActions actions;
    actions.openDocument = [this](const QString& path) {
        if (commands_.open)
            commands_.open(path);
    };
    actions.showInFolder = [this](const QString& path) { ShowFileInFolder(path); };
    actions.hideHomePage = [this] { ShowHomePage(false); };
    actions.cloudService = [this] { return commands_.cloudFiles ? commands_.cloudFiles() : nullptr; };
    actions.signIn = [this] { SignInWithDialog(this); };
    const auto runCommand = [this](int command) {
        if (command != kEditPdfCommand) {
            Dispatch(command);
            return;
        }
        // "Edit PDF": the file the user picks opens on the Edit tab, with the paragraph tool
        // current where the program has it.
        const DocumentWindow* before = ActiveFrame();
        Dispatch(kFileOpenCommand);
        // Tested straight after Dispatch returns, so only a document opened within that call
        // counts. If the active window is the same as before, nothing was opened, and the user's
        // present tab and tool stay as they are.
        if (!IsDocumentAreaShown() || ActiveFrame() == before)
            return;
        if (MainToolPane* pane = ToolPane())
            pane->SelectTab(kEditTabIndex);
        host_.SetCurrentToolByName("EditPara", 1);
    };
    auto* page = new HomePageWidget(std::move(actions), runCommand, stack_);
    homePage_ = page;
    stack_->addWidget(homePage_);
    // A layout configuration that came before the page existed was put aside by ApplyUiConfig; it
    // is applied now and then forgotten.
    if (pendingHomeLists_) {
        page->ApplyLayoutConfig(pendingHomeHidden_, pendingHiddenIds_);
        pendingHomeLists_ = false;
        pendingHomeHidden_.clear();
        pendingHiddenIds_.clear();
    }
    return true;
}

// Looked up afresh on each call, and null while there is no band or the band holds no pane.
MainToolPane* MainWindow::ToolPane() const {
    ToolPaneBand* band = FindToolPaneBand(*this);
    return band ? band->findChild<MainToolPane*>() : nullptr;
}

// Takes both the cached and the fetched configuration. Text that can't be parsed changes nothing,
// as the check comes before the first use.
void MainWindow::ApplyUiConfig(const std::string& text) {
    UiLayoutConfig layout;
    if (!ParseUiLayoutConfig(text, layout))
        return;
    // The pane tells the page views' tab strips, which fit themselves again.
    if (MainToolPane* pane = ToolPane())
        pane->ApplyUiConfiguration(text);
    LayoutToolPane();
    if (HomePageWidget* page = HomePage()) {
        page->ApplyLayoutConfig(layout.homeHiddenIds, layout.hiddenIds);
    } else {
        // Kept until EnsureHomePage builds the page; a later configuration replaces an earlier
        // one. The flag is separate from the lists because two empty lists are still a
        // configuration to apply.
        pendingHomeHidden_ = layout.homeHiddenIds;
        pendingHiddenIds_ = layout.hiddenIds;
        pendingHomeLists_ = true;
    }
    // Must come before the loop, which hands uiConfig_ to the reading view of each open document.
    uiConfig_.Apply(layout);
    for (int i = 0; i < tabs_->count(); ++i) {
        // The cast relies on every page of tabs_ being a DocumentWindow; a widget of another type
        // must not be added there.
        if (DocumentView* view = static_cast<DocumentWindow*>(tabs_->widget(i))->GetDocumentView())
            view->ReadingView()->ApplyUiConfig(uiConfig_);
    }
}

void MainWindow::ApplyCachedUiConfig() {
    std::string text;
    if (LoadUiConfigCache(text))
        ApplyUiConfig(text);
}

void MainWindow::FetchUiConfig() {
    if (!commands_.serviceContext)
        return;
    ResourceFetch::Start(this, commands_.serviceContext(), cloud::ApiClient::kUiConfig,
                         [this](const std::string& text) {
                             // Stored as received, before parsing; ApplyCachedUiConfig puts the
                             // text through the same parse check when it reads it back.
                             SaveUiConfigCache(text);
                             ApplyUiConfig(text);
                         });
}

void MainWindow::LayoutToolPane() {
    MainToolPane* pane = ToolPane();
    if (!pane)
        return;
    // The layout is worked out first, then the tabs are centred on a global x. For a window 1200
    // wide whose left edge is at global 100, that is 100 + 600 = 700.
    pane->RecalcLayout();
    // The tabs stand over the window's middle, where side panels, dialogs and the page view's
    // own strip leave them.
    pane->CenterTabsAt(mapToGlobal(QPoint(width() / 2, 0)).x());
    pane->update();
    pane->FloatingGroups().RepositionFloatingGroups();
}

bool MainWindow::ShowHomePage(bool show) {
    if (show) {
        // Noted before EnsureHomePage, which would make it true in any case. The recent list is
        // refreshed only for a page that existed already and is coming back into view.
        const bool existed = homePage_ != nullptr;
        EnsureHomePage();
        if (existed && !IsHomePageShown())
            HomePage()->RefreshRecentList();
        stack_->setCurrentWidget(homePage_);
        homeTab_ = true;
        caption_->Tabs()->DeselectAll();
    } else {
        homeTab_ = false;
        // With no document open there is nothing to switch to, so the stack keeps its current
        // page.
        if (tabs_->count() > 0) {
            stack_->setCurrentWidget(tabs_);
            caption_->Tabs()->SelectTabOfWindow(tabs_->currentWidget());
        }
    }
    router_->RequestUpdate();
    if (MainToolPane* pane = ToolPane())
        pane->FloatingGroups().RepositionFloatingGroups();
    return true;
}

void MainWindow::SaveWindowState() const {
    Settings settings;
    settings.Write(setting::kMainWindowMaximized, isMaximized() ? 1 : 0);
    // The geometry the window has when neither maximized nor full screen, so a window closed while
    // maximized still remembers its smaller size. An invalid rectangle leaves the values saved
    // earlier.
    const QRect normal = normalGeometry();
    if (normal.isValid()) {
        settings.Write(setting::kMainWindowLeft, normal.x());
        settings.Write(setting::kMainWindowTop, normal.y());
        settings.Write(setting::kMainWindowWidth, normal.width());
        settings.Write(setting::kMainWindowHeight, normal.height());
    }
}

void MainWindow::ShowAsLastTime() {
    Settings settings;
    const QRect normal(settings.Read(setting::kMainWindowLeft), settings.Read(setting::kMainWindowTop),
                       settings.Read(setting::kMainWindowWidth), settings.Read(setting::kMainWindowHeight));
    // A place on a screen that is gone keeps the default place; the size still counts. Either
    // way the window fits the screen as the program sees it now (a larger scale makes it
    // smaller).
    QRect place = geometry();
    // Example: 1200 x 800 saved at (2500, 100) has its centre near (3099, 499). With a single 1920
    // x 1080 screen no screen holds that point, so the window keeps its present corner and takes
    // only the 1200 x 800 size.
    if (normal.width() > 0 && normal.height() > 0)
        place = QGuiApplication::screenAt(normal.center()) ? normal : QRect(place.topLeft(), normal.size());
    // Set before showing, so that a maximized window has this rectangle to return to.
    setGeometry(FitRectInto(place, AvailableScreenArea(place.center())));
    if (settings.Read(setting::kMainWindowMaximized))
        showMaximized();
    else
        show();
}

// Needs an active page view, and does nothing when already in full screen, so the state saved for
// the way back is not overwritten.
void MainWindow::EnterFullScreen() {
    if (fullScreen_ || !GetActivePDFView())
        return;
    fullScreen_ = true;
    stateBeforeFullScreen_ = windowState();
    menuBar()->hide();
    if (ToolPaneBand* band = FindToolPaneBand(*this))
        band->hide();
    PlaceCaption();
    showFullScreen();
    router_->RequestUpdate();
}

void MainWindow::ExitFullScreen() {
    if (!fullScreen_)
        return;
    fullScreen_ = false;
    menuBar()->show();
    if (ToolPaneBand* band = FindToolPaneBand(*this))
        band->show();
    PlaceCaption();
    // Brings back the earlier state, such as maximized. The full-screen bit is masked out in case
    // the window already had it on entry, which would otherwise keep it full screen.
    setWindowState(stateBeforeFullScreen_ & ~Qt::WindowFullScreen);
    router_->RequestUpdate();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        caption_->update();
        if (MainToolPane* pane = ToolPane()) {
            // A new event for each receiver; it may live on the stack because sendEvent delivers
            // it before returning.
            QEvent changed(ThemeChangedEventType());
            QCoreApplication::sendEvent(pane, &changed);
        }
        // The search covers all descendants, so views in tabs not in front get the change too.
        for (PdfView* view : findChildren<PdfView*>()) {
            QEvent changed(ThemeChangedEventType());
            QCoreApplication::sendEvent(view, &changed);
        }
        // A document's page organiser draws its background from the theme as well.
        for (DocumentView* view : findChildren<DocumentView*>()) {
            if (QWidget* organizer = view->Organizer()) {
                QEvent changed(ThemeChangedEventType());
                QCoreApplication::sendEvent(organizer, &changed);
            }
        }
    }
    const bool handled = QMainWindow::event(event);
    // Tested after the base class has handled the event, and painted_ lets only the first paint
    // through. The zero timer puts off FirstFrameDrawn until control is back in the event loop, so
    // its slots don't run inside the paint.
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        startup_marks::MarkOnceFrameIsDrawn(startup_marks::kWindowShown);
        QTimer::singleShot(0, this, [this] { emit FirstFrameDrawn(); });
    }
    return handled;
}
