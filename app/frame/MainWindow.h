// MainWindow: the program's main window: the home page while no document is open, otherwise
// one tab per document window. The window has no system frame: its own caption band
// (MainWindowCaption.cpp) carries the logo, the document tabs and the window buttons, and a
// thin band around the window resizes it. It keeps the document-window listeners told which window is
// active, takes files dropped on it or handed over by a later start of the program, and
// asks about every changed document before it closes. Only the active document window is
// shown; it can fill the screen. Its menus and keys come from the menu tables and send their
// commands through the command router: the active view first, then its document, then the
// frame's own commands (MainWindowCommandTable.cpp).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cloud/ApiClient.h"
#include "cloud/UiConfig.h"
#include "commands/CommandRouter.h"
#include "frame/ClosedDocumentsMemory.h"
#include "view/PageViewFrame.h"

class AppHostCore;
class IPDF_PageDesigner;
class CaptionBar;
class DocumentWindow;
class PdfDocument;
class DocumentView;
class ComparisonView;
class HomePageWidget;
struct AiCompareResult;
namespace batch {
struct BatchPreset;
}
struct CompareOutcome;
class PdfView;
class PopupMenu;
class MainToolPane;
class CloudProgressTransfer;
class ICloudFileService;
class QAction;
class QMenu;
class QStackedWidget;
class QTabWidget;

class MainWindow : public QMainWindow, public PageViewFrame {
    Q_OBJECT
public:
    struct Commands {
        std::function<void(const QString& path)> open;
        std::function<void()> about;
        // After a language change: true when the user wants the program to start again now.
        std::function<bool()> confirmRestart{};
        // Closes this window (with its save questions) and starts the program again only
        // when it really closed.
        std::function<void()> restart{};
        // The cloud file service of the home page's lists; null when there is none.
        std::function<ICloudFileService*()> cloudFiles{};
        // Where the web service's UI configuration is fetched from; unset: it is not.
        std::function<cloud::RequestContext()> serviceContext{};
        // False when the program starts with files to open: the home page is built only
        // when something shows it.
        bool showHomePage = true;
        // The window closed for good: later starts wait for this copy to end.
        std::function<void()> closed{};
    };

    MainWindow(AppHostCore& host, Commands commands, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Adds a document window as a tab and activates it.
    void AddChildFrame(DocumentWindow* frame);
    DocumentWindow* FrameOf(const PdfDocument* document) const;
    // The window of the document that has that file (by any path to it); null when none.
    DocumentWindow* FrameOfFile(const QString& path) const;
    DocumentWindow* ActiveFrame() const;
    void ActivateFrame(DocumentWindow* frame);
    int FrameCount() const;
    // Attaches the popup (null detaches it) to the tool-strip button with that command id in
    // the page view of every document window.
    void SetToolButtonPopupAllViews(int commandId, QWidget* popup);
    // Sets the text of the document's tab (TabTitle of the title, or of the window's title
    // when the title is empty).
    void UpdateDocumentTab(const PdfDocument* document, const QString& title, bool modified, bool encrypted);
    // A tab's text: a title ending in "pdf" (any case) is cut at its last dot unless that dot
    // is its first character; then " [Encrypted]" when encrypted and "*" when modified.
    static QString TabTitle(const QString& title, bool modified, bool encrypted);
    QString TabText(const PdfDocument* document) const;
    // Closes the document window at that tab (after the save question); false when it stays.
    bool CloseTab(int index);

    // The caption band above the menu bar, with the document tabs.
    CaptionBar* Caption() const { return caption_; }

    // The router of the menus, keys and buttons of this window.
    CommandRouter& Router() { return *router_; }
    // Sends a command as a menu of this window would.
    bool Dispatch(int id, CommandOrigin origin = CommandOrigin::Main) { return router_->Dispatch(id, origin); }
    // Opens the entry of the recent-file list at that index (0 the newest); a file that is
    // gone is offered for removal from the list. An index outside the list does nothing.
    void OpenRecentFile(int index);
    // Stores the language for the next start, then offers to start again now.
    void SwitchLanguage(int languageId);

    // The home page: made on first need; shown in front of the documents, or hidden. Shown
    // again, it reads the recent files anew.
    bool EnsureHomePage();
    bool ShowHomePage(bool show);
    HomePageWidget* HomePage() const;
    // Shows the file selected in the desktop's file manager; says so when that fails.
    void ShowFileInFolder(const QString& path);

    // The web service's UI configuration (its JSON text): the tool pane's hidden buttons,
    // custom tab and floating groups, the home page's hidden parts and the document windows'
    // navigation panels. Text that does not parse changes nothing. A home page or a document
    // window made later gets its part when it is made.
    void ApplyUiConfig(const std::string& text);
    // What of the configuration applies now to the navigation panels.
    const UiConfigState& UiConfig() const { return uiConfig_; }
    // The copy kept from the last time, when there is one.
    void ApplyCachedUiConfig();
    // Asks the service for its configuration; when it answers, the answer is kept and applied.
    void FetchUiConfig();
    // Asks the service for its configuration and the plugin revocation list, now and again
    // whenever the signed-in user changes; the API client holds the stored session by then.
    void StartServiceFetches();
    // The tool pane laid out again, its tabs centred over the active page view's tab strip,
    // and the floating tool groups placed.
    void LayoutToolPane();
    MainToolPane* ToolPane() const;

    // Shows the window as it was left: maximised, or at its last place and size.
    void ShowAsLastTime();

    // A message of a later start of the program: comes forward, then opens each file it names.
    // While the window asks before it closes, the question is cancelled and so is the close:
    // the files open once the question is gone.
    void HandOver(const QString& message);
    void BringToFront();

    // Set while a document window is being made.
    void SetOpeningDocument(bool opening) { openingDocument_ = opening; }
    bool IsOpeningDocument() const { return openingDocument_; }
    bool IsHomePageShown() const;
    // The photo book: made on first use, shown as a tab of its own; closing the tab hides it
    // and its pictures stay until the window goes.
    void ShowPhotoBook();
    bool IsPhotoBookShown() const;
    // The compare view: made for the first result, shown as a tab of its own and given every
    // later result while it is open; closing its tab destroys it.
    void OpenCompareView(const CompareOutcome& outcome, const AiCompareResult* ai);
    ComparisonView* CompareView() const { return compareView_; }
    void CloseCompareView();

    // Makes the tab's window the one shown.
    void SwitchToTab(int index);
    // The files of the open documents, in tab order; documents without a file are left out.
    QStringList OpenDocumentPaths() const;
    // The documents of the tabs, in tab order.
    std::vector<PdfDocument*> OpenDocuments() const;
    // Asks about every changed document whether to save it, the last tab first; false once
    // the user cancels or a save does not happen. `lettingGo` hears of each document whose
    // changes the user chose not to save.
    bool AskToSaveAll(const std::function<void(PdfDocument*)>& lettingGo = {});
    // The view of the active document window, and its page view; null without one. They are
    // looked up each time, so a window that closed is never answered.
    DocumentView* GetCurrentView() const;
    PdfView* GetActivePDFView() const;
    // Whether a document window, not the home page, is in front.
    bool IsDocumentAreaShown() const;
    // Whether the window has been drawn yet; FirstFrameDrawn tells when its first frame is done.
    bool HasBeenPainted() const { return painted_; }
    // Where the Open dialog starts: the folder it was last used in, else the active
    // document's folder, else the home folder.
    QString OpenDialogFolder() const;

    // The multi-file task dialog filled in by someone else (the assistant's commands); the user
    // starts the run.
    void RunPresetBatch(const batch::BatchPreset& preset, QWidget* parent);

    // PageViewFrame: the document area fills the screen, without menus and tabs.
    bool IsFrameMaximized() const override { return isMaximized(); }
    bool IsFullScreen() const override { return fullScreen_; }
    // Nothing without an active document window or while already in full screen.
    void EnterFullScreen() override;
    void ExitFullScreen() override;

signals:
    // The window's first frame is done: the window and everything in it drawn.
    void FirstFrameDrawn();
    // The text of a document's tab was set anew; `modified` is its changed state.
    void DocumentTabChanged(const PdfDocument* document, bool modified);

protected:
    // A theme change reaches the page views too: their pictures hold the theme's background.
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct FrameCommand {
        std::function<void()> run;
        std::function<CommandAnswer()> update;  // unset: enabled
    };

    // MainWindowCommandTable.cpp: the menus, the keys, the route and the frame's commands.
    void BuildMenus();
    void BindKeys();
    void AddFrameCommands();
    CommandRoute Route();
    CommandStop FrameStop();
    CommandAnswer FrameUpdate(int id);
    void FitRecentMenu(QMenu* menu);
    // The settings menu's entries of the floating tool groups, made anew as it opens.
    void AddFloatingGroupEntries(QMenu* menu);
    void OpenSitePage(const QString& path, const QString& query = {});
    void SetAsDefaultReader();
    void ShowActiveDocumentInFolder();
    void GoToPageWithPrompt();
    void ShowDocumentProperties();
    QString ActiveDocumentPath() const;

    // MainWindowServices.cpp: the commands of the web service and of the plugins.
    void AddServiceCommands();
    // The multi-file task dialog: its commands, and its opener for the page view and the
    // page-design dialogs.
    void AddBatchCommands();
    void RunBatchCommand(int command, const QString& currentFile, QWidget* parent);
    void RunPageMarkBatch(IPDF_PageDesigner& designer, int markType, bool update, QWidget* parent);
    // Reads the files again in the tabs that show them, after their new version replaced them.
    void ReloadFiles(const QStringList& paths);
    // Uploads the shown document's file as a new cloud file (saving the document first when
    // it has changes or no file yet, and signing in first when nobody is). The window stays
    // free while the upload runs; closing it ends the upload.
    void SaveActiveDocumentToCloud();
    // The upload of Save To Cloud; once more after signing in again when the session ran out
    // and mayRetry is set.
    void UploadToCloud(const QString& path, bool mayRetry);
    void SignInOrOut();
    void ShowToast(const QString& text);
    // Fetches the platform's plugin revocation list and keeps it when it verifies.
    void RefreshRevocationList();

    // MainWindowCaption.cpp: the caption band, kept in step with the document tabs.
    void ConnectCaption();
    // Places the caption on top and leaves the resize band free around the window; neither
    // shows in full screen, and a maximised window has no band.
    void PlaceCaption();
    void OnCaptionTabActivated(QWidget* window);
    // The caption strip may hold the photo book's tab among the documents' tabs: the
    // documents keep the strip's order.
    void FollowCaptionTabOrder(int from, int to);
    void HidePhotoBook();
    void ShowCompareView();
    void InstallDocumentCompare();
    // Greys the entries whose commands the router finds unavailable.
    void DisableUnavailableEntries(PopupMenu& menu, CommandOrigin origin);
    void ShowNewDocumentMenu(QPoint globalPosition);
    void ShowTabMenu(QWidget* window, QPoint globalPosition);
    void ShowMainMenu(QPoint globalPosition);

    void SaveWindowState() const;
    // Takes the window of that tab out and deletes it; nothing is asked.
    void RemoveFrame(DocumentWindow* frame);
    // Shows the tab `step` places on, going round at either end.
    void StepTab(int step);
    void OnCurrentTabChanged(int index);
    // The window left keeps its tool; the window shown gets back its own.
    void SwitchTool(DocumentWindow* left, DocumentWindow* shown);
    void ShowHomePageOrTabs();
    void OpenWithDialog();

    AppHostCore& host_;
    Commands commands_;
    CommandRouter* router_ = nullptr;
    std::map<int, FrameCommand> frameCommands_;
    QStackedWidget* stack_ = nullptr;
    QWidget* homePage_ = nullptr;
    QWidget* photoBook_ = nullptr;  // the photo book window
    ComparisonView* compareView_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    // Files to read again once no dialog is open over their tabs.
    QStringList pendingReloads_;
    CaptionBar* caption_ = nullptr;
    // The main menu of the menu bar, which the caption's "More Settings" button opens too.
    QPointer<QMenu> mainMenu_;
    QPointer<DocumentWindow> activeFrame_;
    bool homeTab_ = false;
    QString lastOpenFolder_;
    bool openingDocument_ = false;
    // Set while the close asks about changed documents; hand-overs meanwhile wait in
    // heldHandOvers_ and keep the window open.
    bool askingToClose_ = false;
    QStringList heldHandOvers_;
    bool fullScreen_ = false;
    bool painted_ = false;
    Qt::WindowStates stateBeforeFullScreen_;
    UiConfigState uiConfig_;
    // The home page's part of a UI configuration that came before the home page.
    bool pendingHomeLists_ = false;
    QStringList pendingHomeHidden_;
    QStringList pendingHiddenIds_;
    // The upload of Save To Cloud; one at a time.
    std::unique_ptr<CloudProgressTransfer> cloudUpload_;
    ClosedDocumentsMemory closedMemory_;
};
