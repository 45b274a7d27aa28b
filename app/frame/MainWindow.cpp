/*
 * Runs the main window around its document windows. Each window is a page of tabs_ and has a
 * matching tab in the caption, so adding, renaming and removing always touch both.
 * OnCurrentTabChanged is where a switch takes effect: it changes the tool, notifies the host and
 * updates the commands. Closing the main window takes two passes, first asking about every
 * document and then removing the windows, so a refusal leaves them all open. Files from the open
 * dialog, from drops and from handed-over messages are opened through commands_.open.
 */
#include "frame/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabWidget>

#include <utility>

#include "IPDF_Document.h"
#include "cloud/CloudProgressTransfer.h"
#include "cloud/SessionTokenWatcher.h"
#include "base/resources/StringTable.h"
#include "caption/CaptionBar.h"
#include "caption/CaptionTabBar.h"
#include "frame/application/CommandLine.h"
#include "frame/application/DroppedFiles.h"
#include "document/PdfDocument.h"
#include "base/files/SameFile.h"
#include "dialogs/PromptDialog.h"
#include "dialogs/SavePromptDialog.h"
#include "platform/print/PrinterBackend.h"
#include "print-mail/DirectPrint.h"
#include "frame/DocumentWindow.h"
#include "commands/MainWindowCommands.h"
#include "base/host/AppHostCore.h"
#include "base/host/ToolInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "batch/BatchDialogOpeners.h"
#include "page-design/PageDesignDialogs.h"
#include "panels/bookmarks/SetDestinationDialog.h"
#include "scan-ocr/TextRecognitionDialogs.h"
#include "batch/optimizer/OptimizerDialogInstall.h"
#include "toolbars/PageViewToolbarsInstall.h"
#include "toolbars/pane/MainToolPaneInstall.h"
#include "frame/DocumentView.h"
#include "view/PdfView.h"

namespace {

// The tool of a document window that was never left.
constexpr char kNeutralTool[] = "Hand";

}  // namespace

MainWindow::MainWindow(AppHostCore& host, Commands commands, QWidget* parent)
    : QMainWindow(parent), host_(host), commands_(std::move(commands)),
      cloudUpload_(std::make_unique<CloudProgressTransfer>(this)) {
    setObjectName(QStringLiteral("NorvantaMainWnd"));
    setWindowTitle(LoadLangString(strings::kAppTitle));
    setAcceptDrops(true);
    resize(1280, 860);

    stack_ = new QStackedWidget(this);
    // The document windows' tabs are the caption's.
    tabs_ = new QTabWidget(stack_);
    tabs_->setDocumentMode(true);
    // Its tab bar stays hidden: Tab passes it by.
    tabs_->setFocusPolicy(Qt::NoFocus);
    stack_->addWidget(tabs_);
    setCentralWidget(stack_);
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::OnCurrentTabChanged);
    // The router must exist before the first tab does, because OnCurrentTabChanged and
    // UpdateDocumentTab use it without a check.
    router_ = new CommandRouter([this] { return Route(); }, this);
    ConnectCaption();
    AddFrameCommands();
    InstallDocumentCompare();
    BuildMenus();
    MainToolPane::Services paneServices;
    // The services are callbacks, so the tool pane gets the page view of the moment and not the
    // one at installation, when there is no document yet.
    paneServices.activeView = [this] { return GetActivePDFView(); };
    // The first entry of the menu bar is taken as the file menu, so the order in which the menus
    // are built matters here.
    paneServices.fileMenu = [this]() -> QMenu* {
        const QList<QAction*> menus = menuBar()->actions();
        return menus.isEmpty() ? nullptr : menus.first()->menu();
    };
    paneServices.documentAreaShown = [this] { return IsDocumentAreaShown(); };
    paneServices.layout = [this] { LayoutToolPane(); };
    InstallToolPane(*this, &host_, std::move(paneServices));
    InstallPageViewToolbars(host_);
    InstallDestinationPrompt(host_);
    InstallPageDesignDialogs(host_, [this](IPDF_PageDesigner& designer, int markType, bool update, QWidget* parent) {
        RunPageMarkBatch(designer, markType, update, parent);
    });
    InstallTextRecognitionDialogs(host_, [this](QWidget* parent, const QString& path) {
        RunBatchCommand(batch::kDoubleLayerCommand, path, parent);
    });
    InstallOptimizerDialog(host_);
    host_.SetReplacedFileReloader([this](const QString& path) { ReloadFiles({path}); });
    BindKeys();
    connect(qApp, &QApplication::focusChanged, router_, &CommandRouter::RequestUpdate);
    if (commands_.showHomePage)
        ShowHomePage(true);
    ApplyCachedUiConfig();
    router_->UpdateAll();
}

// Each call makes another watcher, so a second call would double the fetches at every change of
// user. The watcher is a child of the window and ends with it.
void MainWindow::StartServiceFetches() {
    FetchUiConfig();
    RefreshRevocationList();
    // When another user signs in or the user signs out, what the service holds for the user
    // is fetched again.
    auto* session = new cloud::SessionTokenWatcher(this);
    connect(session, &cloud::SessionTokenWatcher::UserChanged, this, [this] {
        FetchUiConfig();
        RefreshRevocationList();
    });
}

// After a normal close no tabs are left and the loop does nothing. It serves a window that is
// destroyed without a close event, and it asks no save question.
MainWindow::~MainWindow() {
    // Document windows go first, while the host they tell is still there.
    while (tabs_->count() > 0) {
        QWidget* frame = tabs_->widget(0);
        caption_->Tabs()->RemoveTab(frame);
        // removeTab does not delete the page, and it can run OnCurrentTabChanged, which still
        // reads the old activeFrame_. The window is therefore deleted only afterwards.
        tabs_->removeTab(0);
        delete frame;
    }
}

void MainWindow::StepTab(int step) {
    const int count = tabs_->count();
    // Adding count keeps the sum from going negative for a step back. With 3 tabs, step -1 from
    // index 0 gives (0 - 1 + 3) % 3 = 2, the last tab; step 1 from index 2 gives 6 % 3 = 0, the
    // first.
    if (count > 1)
        SwitchToTab((tabs_->currentIndex() + step + count) % count);
}

void MainWindow::AddChildFrame(DocumentWindow* frame) {
    // The paste command asks the clipboard only once the window's pages are shown.
    if (const DocumentView* view = frame->GetDocumentView(); view && view->GetPDFView())
        connect(view->GetPDFView(), &PdfView::PagesShown, router_, &CommandRouter::RequestUpdate);
    caption_->Tabs()->AddTab(frame, QString());
    // The first tab added to an empty tab widget becomes current at once, so OnCurrentTabChanged
    // runs inside this call. The caption has its tab by then and can select it.
    const int index = tabs_->addTab(frame, QString());
    PdfDocument* document = frame->GetActiveDocument();
    IPDF_Document* engine = document->GetPDFDocument();
    // The texts were left empty until now because UpdateDocumentTab finds the window through
    // tabs_. A document without an engine document counts as not encrypted.
    UpdateDocumentTab(document, document->Title(), document->IsModified(), engine && engine->IsEncrypted());
    tabs_->setCurrentIndex(index);
    ShowHomePageOrTabs();
}

DocumentWindow* MainWindow::FrameOf(const PdfDocument* document) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        // This cast, like the others on pages of tabs_, is unchecked: nothing but document windows
        // may be added there.
        auto* frame = static_cast<DocumentWindow*>(tabs_->widget(i));
        if (frame->GetActiveDocument() == document)
            return frame;
    }
    return nullptr;
}

DocumentWindow* MainWindow::FrameOfFile(const QString& path) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* frame = static_cast<DocumentWindow*>(tabs_->widget(i));
        const PdfDocument* document = frame->GetActiveDocument();
        // A document made in memory has no file yet, whatever its name.
        if (!document->NeedsFileName() && SameFile(document->PathName(), path))
            return frame;
    }
    return nullptr;
}

// Null when there are no tabs.
DocumentWindow* MainWindow::ActiveFrame() const { return static_cast<DocumentWindow*>(tabs_->currentWidget()); }

void MainWindow::ActivateFrame(DocumentWindow* frame) {
    const int index = tabs_->indexOf(frame);
    if (index >= 0)
        tabs_->setCurrentIndex(index);
}

int MainWindow::FrameCount() const { return tabs_->count(); }

void MainWindow::SetToolButtonPopupAllViews(int commandId, QWidget* popup) {
    for (int i = tabs_->count() - 1; i >= 0; --i) {
        const DocumentView* view = static_cast<DocumentWindow*>(tabs_->widget(i))->GetDocumentView();
        if (PdfView* pageView = view ? view->GetPDFView() : nullptr)
            pageView->SetToolButtonPopup(commandId, popup);
    }
}

bool MainWindow::IsHomePageShown() const { return homePage_ && stack_->currentWidget() == homePage_; }

// Does nothing for a document that has no tab. An empty title falls back to the window's own, and
// both tab bars get the same finished text.
void MainWindow::UpdateDocumentTab(const PdfDocument* document, const QString& title, bool modified, bool encrypted) {
    DocumentWindow* frame = FrameOf(document);
    if (!frame)
        return;
    const QString text = TabTitle(title.isEmpty() ? frame->GetTabTitle() : title, modified, encrypted);
    tabs_->setTabText(tabs_->indexOf(frame), text);
    caption_->Tabs()->SetTabTitle(frame, text);
    // Save and the other commands that follow the document's state are asked again.
    router_->RequestUpdate();
    emit DocumentTabChanged(document, modified);
}

QString MainWindow::TabTitle(const QString& title, bool modified, bool encrypted) {
    QString text = title;
    const qsizetype lastDot = text.lastIndexOf(u'.');
    // A dot at position 0 is not cut, so a file named ".pdf" keeps its name. "Report.PDF" becomes
    // "Report", and with unsaved changes "Report*"; the encrypted mark goes between the name and
    // the star.
    if (lastDot > 0 && text.endsWith(QLatin1String("pdf"), Qt::CaseInsensitive))
        text.truncate(lastDot);
    if (encrypted)
        text += QStringLiteral(" [") + LoadLangString(strings::kEncrypted) + u']';
    if (modified)
        text += u'*';
    return text;
}

QString MainWindow::TabText(const PdfDocument* document) const {
    DocumentWindow* frame = FrameOf(document);
    return frame ? tabs_->tabText(tabs_->indexOf(frame)) : QString();
}

// An index without a tab gives a null window and false, the same answer as when the user keeps the
// document open.
bool MainWindow::CloseTab(int index) {
    auto* frame = static_cast<DocumentWindow*>(tabs_->widget(index));
    if (!frame || !frame->RequestClose())
        return false;
    RemoveFrame(frame);
    return true;
}

// Takes the window out without asking anything; the caller has already settled the save question
// and told the document that it is closing. The index is looked up here, so an index from before a
// dialog is not relied on.
void MainWindow::RemoveFrame(DocumentWindow* frame) {
    if (frame == activeFrame_) {
        host_.FireDocDeactivated(frame->GetActiveDocument());
        // Cleared before removeTab, which can run OnCurrentTabChanged. With the old value still
        // set, that method could report the deactivation a second time and would store a tool for
        // a window about to be deleted.
        activeFrame_ = nullptr;
    }
    caption_->Tabs()->RemoveTab(frame);
    tabs_->removeTab(tabs_->indexOf(frame));
    delete frame;
    closedMemory_.DocumentClosed();
    ShowHomePageOrTabs();
}

// Runs for a user's switch as well as for added and removed tabs. After the last tab is gone the
// index is -1 and next is null, so only the leaving half does anything.
void MainWindow::OnCurrentTabChanged(int index) {
    auto* next = static_cast<DocumentWindow*>(tabs_->widget(index));
    if (activeFrame_ && activeFrame_ != next && activeFrame_->GetActiveDocument()->GetPDFDocument())
        host_.FireDocDeactivated(activeFrame_->GetActiveDocument());
    // The index can change while the window stays the same, for instance when a tab before it is
    // removed. The tool is then left as the user has it.
    if (activeFrame_ != next)
        SwitchTool(activeFrame_, next);
    activeFrame_ = next;
    // While the home page or the compare view is in front, the caption's selection must not jump
    // to a document tab.
    if (next && IsDocumentAreaShown())
        caption_->Tabs()->SelectTabOfWindow(next);
    router_->RequestUpdate();
    if (DocumentView* view = next ? next->GetDocumentView() : nullptr)
        view->OnActivateView(true);
    LayoutToolPane();
    // Listeners hear of the activation once it is complete.
    if (next && next->GetActiveDocument()->GetPDFDocument()) {
        // The window can be closed before the queued call runs. The QPointer is null by then and
        // the call does nothing.
        QMetaObject::invokeMethod(
            this,
            [this, frame = QPointer<DocumentWindow>(next)] {
                if (frame)
                    host_.FireViewActivated(frame->GetActiveDocument());
            },
            Qt::QueuedConnection);
    }
}

void MainWindow::SwitchTool(DocumentWindow* left, DocumentWindow* shown) {
    ToolInterface* tool = host_.GetCurrentTool();
    // left is null for the first window, and also when RemoveFrame has just taken the active one
    // out, so nothing is stored for a closing window.
    if (left && tool)
        left->RememberTool(tool->GetName());
    // With no window to show, the current tool stays set.
    if (!shown)
        return;
    // A window never left starts with the neutral tool.
    const std::string& name = shown->RememberedTool();
    host_.SetCurrentToolByName(name.empty() ? kNeutralTool : name.c_str(), 1);
}

void MainWindow::ShowHomePageOrTabs() { ShowHomePage(tabs_->count() == 0); }

// A message takes one of three ways: it is held while the close question is up, printed without
// raising the window, or opened in front.
void MainWindow::HandOver(const QString& message) {
    if (askingToClose_) {
        // The files would go with the window unseen: the close stops instead.
        heldHandOvers_ << message;
        // Dismissing the question lets the loop in closeEvent end without waiting for the user.
        // Whatever answer comes of it, the message now in heldHandOvers_ makes closeEvent keep the
        // window.
        if (auto* question = qobject_cast<SavePromptDialog*>(QApplication::activeModalWidget()))
            question->reject();
        return;
    }
    const ParsedCommandLine handed = ParseHandOverMessage(message);
    // Printing leaves the window where it is; only what kept a file from printing is told.
    if (!handed.print.files.isEmpty()) {
        const std::unique_ptr<PrinterBackend> printers = NewSystemPrinterBackend();
        PrintFilesDirectly(handed.print, *printers, this,
                           [this](const QString& text) { PromptDialog::ShowNotice(QString(), text, this); });
        // A message with files to print opens nothing, even if it also lists files to open.
        return;
    }
    // The window comes forward first, so what opening a file has to say is seen.
    BringToFront();
    for (const QString& path : handed.files) {
        if (commands_.open)
            commands_.open(path);
    }
}

void MainWindow::BringToFront() {
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
    raise();
    activateWindow();
}

// Goes from the last tab to the first and stops at the first refusal. lettingGo may be empty. It
// is called during the walk, so documents near the end may already have been reported when a later
// question is cancelled.
bool MainWindow::AskToSaveAll(const std::function<void(PdfDocument*)>& lettingGo) {
    for (int i = tabs_->count() - 1; i >= 0; --i) {
        auto* frame = static_cast<DocumentWindow*>(tabs_->widget(i));
        if (!frame->AskToSave())
            return false;
        PdfDocument* document = frame->GetActiveDocument();
        // AskToSave returned true, so a document still modified here is taken as one whose changes
        // the user gave up.
        if (lettingGo && document->IsModified())
            lettingGo(document);
    }
    return true;
}

// In tab order. The windows own the documents, so a pointer is good only until its tab closes.
std::vector<PdfDocument*> MainWindow::OpenDocuments() const {
    std::vector<PdfDocument*> documents;
    for (int i = 0; i < tabs_->count(); ++i)
        documents.push_back(static_cast<DocumentWindow*>(tabs_->widget(i))->GetActiveDocument());
    return documents;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every changed document is asked about, the last tab first; a Cancel, or a save that did
    // not happen, keeps the window and every document open, and so does a file handed over
    // meanwhile.
    askingToClose_ = true;
    const bool answered = AskToSaveAll();
    askingToClose_ = false;
    if (!answered || !heldHandOvers_.isEmpty()) {
        event->ignore();
        // The list is emptied first, so the next attempt to close is not stopped by old messages.
        // The queued calls run after this event, with askingToClose_ false, and open or print as
        // usual.
        const QStringList held = std::exchange(heldHandOvers_, {});
        for (const QString& message : held)
            QMetaObject::invokeMethod(
                this, [this, message] { HandOver(message); }, Qt::QueuedConnection);
        return;
    }
    // An upload of Save To Cloud ends with the window, whatever the service does.
    cloudUpload_->Cancel();
    // Full screen is left before SaveWindowState, so the state is saved from the ordinary window.
    if (fullScreen_)
        ExitFullScreen();
    SaveWindowState();
    while (tabs_->count() > 0) {
        auto* frame = static_cast<DocumentWindow*>(tabs_->widget(tabs_->count() - 1));
        // RequestClose would ask again here, because a document answered with No is still
        // modified. Only the notice is given, and RemoveFrame then deletes the window.
        frame->CloseDocument();
        RemoveFrame(frame);
    }
    event->accept();
    if (commands_.closed)
        commands_.closed();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting the drag is what lets the drop arrive, so dropEvent can count on URLs being there.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const DroppedFiles dropped = SortDroppedFiles(event->mimeData()->urls());
    event->acceptProposedAction();
    if (dropped.images.isEmpty()) {
        for (const QString& path : dropped.documents) {
            if (commands_.open)
                commands_.open(path);
        }
        return;
    }
    // Pictures go on a page of the document in front, where they were dropped; the
    // documents of the same drop stay unopened. Without a document in front nothing happens.
    PdfView* view = IsDocumentAreaShown() ? GetActivePDFView() : nullptr;
    // The drop position is relative to the main window, and going through global coordinates turns
    // it into a point of the page view.
    if (view)
        view->InsertDroppedImages(dropped.images, view->mapFromGlobal(mapToGlobal(event->position().toPoint())));
}

// Tries the folder last chosen in the dialog, then the folder of the document in front, then the
// home folder. The first two are checked on disk, as a folder may have been removed since.
QString MainWindow::OpenDialogFolder() const {
    if (!lastOpenFolder_.isEmpty() && QFileInfo(lastOpenFolder_).isDir())
        return lastOpenFolder_;
    if (DocumentWindow* frame = ActiveFrame()) {
        const QFileInfo document(frame->GetActiveDocument()->PathName());
        if (document.dir().exists())
            return document.absolutePath();
    }
    return QDir::homePath();
}

void MainWindow::OpenWithDialog() {
    QFileDialog dialog(this, QString(), OpenDialogFolder(), QStringLiteral("PDF Files(*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList paths = dialog.selectedFiles();
    // The files picked in one dialog share a folder, so the first one is enough. A cancelled
    // dialog has returned earlier and leaves the remembered folder as it was.
    if (!paths.isEmpty())
        lastOpenFolder_ = QFileInfo(paths.first()).absolutePath();
    for (const QString& path : paths) {
        if (commands_.open)
            commands_.open(path);
    }
}
