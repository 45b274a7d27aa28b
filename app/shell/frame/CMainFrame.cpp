/*
 * Runs the main window: a stack that shows either the home page or the document tabs, the menus,
 * and the ways files come in (dialog, drop, hand-over message), which all end in the open command
 * given by the creator. A frame enters through AddChildFrame and leaves through CloseTab or the
 * destructor. A change of the current tab leads to OnCurrentTabChanged, which keeps activeFrame_
 * in step and tells the host which document was left and which is now active.
 */
#include "shell/frame/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabWidget>

#include "IPDF_Document.h"
#include "resources/StringTable.h"
#include "shell/app/CommandLine.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/MainFrameCommands.h"
#include "shell/host/AppHostCore.h"
#include "shell/lang/LanguageLayer.h"
#include "shell/lang/Localize.h"
#include "view/CNorvantaView.h"

namespace {

// The action answers its keys wherever the focus lies inside the main window.
QAction* AddCommand(QWidget* owner, const QString& text, int command, const QKeySequence& keys = {}) {
    auto* action = new QAction(text, owner);
    SetCommandId(action, command);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // On a menu this also adds the visible entry; on the main window it just makes the keys work.
    owner->addAction(action);
    return action;
}

}  // namespace

CMainFrame::CMainFrame(AppHostCore& host, Commands commands, QWidget* parent)
    : QMainWindow(parent), host_(host), commands_(std::move(commands)) {
    setObjectName(QStringLiteral("NorvantaMainWnd"));
    setWindowTitle(LoadLangString(strings::kAppTitle));
    setAcceptDrops(true);
    resize(1280, 860);

    stack_ = new QStackedWidget(this);
    homePage_ = new QLabel(stack_);
    tabs_ = new QTabWidget(stack_);
    tabs_->setTabsClosable(true);
    tabs_->setDocumentMode(true);
    tabs_->setMovable(true);
    // The first widget added becomes the current one, so the window starts on the home page.
    stack_->addWidget(homePage_);
    stack_->addWidget(tabs_);
    setCentralWidget(stack_);
    connect(tabs_, &QTabWidget::currentChanged, this, &CMainFrame::OnCurrentTabChanged);
    connect(tabs_, &QTabWidget::tabCloseRequested, this, &CMainFrame::CloseTab);
    // Comes last because it ends in EnableDocumentCommands, which reads tabs_.
    BuildMenus();
}

CMainFrame::~CMainFrame() {
    // Document windows go first, while the host they tell is still there.
    while (tabs_->count() > 0) {
        QWidget* frame = tabs_->widget(0);
        // removeTab leaves the page alive and can emit currentChanged, so OnCurrentTabChanged
        // still reaches the frame's document before the frame is deleted.
        tabs_->removeTab(0);
        delete frame;
    }
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open =
        AddCommand(file, QStringLiteral("&Open..."), command_ids::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &CMainFrame::OpenWithDialog);
    saveAction_ =
        AddCommand(file, QStringLiteral("&Save"), command_ids::kFileSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction_, &QAction::triggered, this, [this] { SaveActive(false); });
    saveAsAction_ = AddCommand(file, QStringLiteral("Save &As..."), command_ids::kFileSaveAs,
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAsAction_, &QAction::triggered, this, [this] { SaveActive(true); });
    closeAction_ =
        AddCommand(file, QStringLiteral("&Close"), command_ids::kFileClose, QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeAction_, &QAction::triggered, this, [this] { CloseTab(tabs_->currentIndex()); });
    file->addSeparator();
    connect(AddCommand(file, QStringLiteral("E&xit"), command_ids::kAppExit, QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* about = AddCommand(help, QStringLiteral("&About Pelcaro"), command_ids::kAppAbout);
    connect(about, &QAction::triggered, this, [this] {
        if (commands_.about)
            commands_.about();
    });

    // Tab switching keys belong to the window, not to the tab bar, which rarely has the focus.
    QAction* next = AddCommand(this, QStringLiteral("Next Document"), command_ids::kNextWindow,
                               QKeySequence(Qt::CTRL | Qt::Key_Tab));
    connect(next, &QAction::triggered, this, [this] { StepTab(1); });
    QAction* previous = AddCommand(this, QStringLiteral("Previous Document"), command_ids::kPreviousWindow);
    // With Shift held, X11 reports Tab as Backtab.
    previous->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
    connect(previous, &QAction::triggered, this, [this] { StepTab(-1); });
    EnableDocumentCommands();
}

void CMainFrame::EnableDocumentCommands() {
    const bool hasDocument = tabs_->count() > 0;
    for (QAction* action : {saveAction_, saveAsAction_, closeAction_})
        action->setEnabled(hasDocument);
}

void CMainFrame::StepTab(int step) {
    const int count = tabs_->count();
    // Adding count keeps the sum from going negative: with three tabs, stepping back from tab 0
    // gives (0 - 1 + 3) % 3 = 2, and forward from tab 2 gives (2 + 1 + 3) % 3 = 0.
    if (count > 1)
        SwitchToTab((tabs_->currentIndex() + step + count) % count);
}

void CMainFrame::AddChildFrame(CChildFrame* frame) {
    // The tab has to exist before it is named, since UpdateDocumentTab looks the frame up among
    // the tabs. A first tab becomes current right here, so OnCurrentTabChanged runs before the
    // title is set.
    const int index = tabs_->addTab(frame, QString());
    CNorvantaDoc* document = frame->GetActiveDocument();
    IPDF_Document* engine = document->GetPDFDocument();
    UpdateDocumentTab(document, document->Title(), document->IsModified(), engine && engine->IsEncrypted());
    tabs_->setCurrentIndex(index);
    ShowHomePageOrTabs();
}

CChildFrame* CMainFrame::FrameOf(const CNorvantaDoc* document) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        // The cast holds because pages get into tabs_ through AddChildFrame, which takes a
        // CChildFrame.
        auto* frame = static_cast<CChildFrame*>(tabs_->widget(i));
        if (frame->GetActiveDocument() == document)
            return frame;
    }
    return nullptr;
}

CChildFrame* CMainFrame::ActiveFrame() const { return static_cast<CChildFrame*>(tabs_->currentWidget()); }

void CMainFrame::ActivateFrame(CChildFrame* frame) {
    const int index = tabs_->indexOf(frame);
    if (index >= 0)
        tabs_->setCurrentIndex(index);
}

int CMainFrame::FrameCount() const { return tabs_->count(); }

bool CMainFrame::IsHomePageShown() const { return stack_->currentWidget() == homePage_; }

// Does nothing for a document without a tab. An empty title stands for the frame's own title.
void CMainFrame::UpdateDocumentTab(const CNorvantaDoc* document, const QString& title, bool modified, bool encrypted) {
    CChildFrame* frame = FrameOf(document);
    if (!frame)
        return;
    tabs_->setTabText(tabs_->indexOf(frame), TabTitle(title.isEmpty() ? frame->GetTabTitle() : title, modified,
                                                      encrypted));
}

// Report.v2.PDF, when modified, becomes Report.v2*: the cut is at the last dot and the letter case
// of the ending does not matter. A name whose only dot comes first, such as .pdf, is kept, as
// nothing would be left of it. The encrypted mark goes before the star.
QString CMainFrame::TabTitle(const QString& title, bool modified, bool encrypted) {
    QString text = title;
    const qsizetype lastDot = text.lastIndexOf(u'.');
    if (lastDot > 0 && text.endsWith(QLatin1String("pdf"), Qt::CaseInsensitive))
        text.truncate(lastDot);
    if (encrypted)
        text += QStringLiteral(" [") + LoadLangString(strings::kEncrypted) + u']';
    if (modified)
        text += u'*';
    return text;
}

QString CMainFrame::TabText(const CNorvantaDoc* document) const {
    CChildFrame* frame = FrameOf(document);
    return frame ? tabs_->tabText(tabs_->indexOf(frame)) : QString();
}

// Answers false when there is no such tab or the frame refused to close; the tab then stays.
bool CMainFrame::CloseTab(int index) {
    auto* frame = static_cast<CChildFrame*>(tabs_->widget(index));
    if (!frame || !frame->RequestClose())
        return false;
    // Deactivation is reported while the document object still exists. Clearing activeFrame_ keeps
    // the currentChanged signal of removeTab from reporting it again.
    if (frame == activeFrame_) {
        host_.FireDocDeactivated(frame->GetActiveDocument());
        activeFrame_ = nullptr;
    }
    // The index is looked up afresh, because tabs may have moved while the save prompt was open.
    tabs_->removeTab(tabs_->indexOf(frame));
    delete frame;
    ShowHomePageOrTabs();
    return true;
}

void CMainFrame::OnCurrentTabChanged(int index) {
    // With no tab left the index is -1 and widget returns null, so activeFrame_ becomes null and
    // no activation follows.
    auto* next = static_cast<CChildFrame*>(tabs_->widget(index));
    if (activeFrame_ && activeFrame_ != next && activeFrame_->GetActiveDocument()->GetPDFDocument())
        host_.FireDocDeactivated(activeFrame_->GetActiveDocument());
    activeFrame_ = next;
    if (CNorvantaView* view = next ? next->GetDocumentView() : nullptr)
        view->OnActivateView(true);
    // Listeners hear of the activation once it is complete.
    if (next && next->GetActiveDocument()->GetPDFDocument()) {
        // Queued, so it runs from the event loop after the tab change has finished. The QPointer
        // turns null if the frame is deleted before that.
        QMetaObject::invokeMethod(
            this,
            [this, frame = QPointer<CChildFrame>(next)] {
                if (frame)
                    host_.FireViewActivated(frame->GetActiveDocument());
            },
            Qt::QueuedConnection);
    }
}

// Run this after the number of tabs changes, since OnCurrentTabChanged does not lead here.
void CMainFrame::ShowHomePageOrTabs() {
    stack_->setCurrentWidget(tabs_->count() > 0 ? tabs_ : homePage_);
    EnableDocumentCommands();
}

void CMainFrame::HandOver(const QString& message) {
    // The window comes forward first, so what opening a file has to say is seen.
    BringToFront();
    for (const QString& path : FilesOfHandOverMessage(message)) {
        if (commands_.open)
            commands_.open(path);
    }
}

void CMainFrame::BringToFront() {
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
    // raise puts the window above the others and activateWindow asks for the keyboard focus;
    // neither does the work of the other.
    raise();
    activateWindow();
}

// Closes the current tab each time, so that the save prompt concerns the document in view. The
// first refusal keeps the window open, but tabs closed before it stay closed.
void CMainFrame::closeEvent(QCloseEvent* event) {
    while (tabs_->count() > 0) {
        if (!CloseTab(tabs_->currentIndex())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Unless the enter event is accepted, Qt delivers no drop; which URLs are local files is
    // sorted out in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile() && commands_.open)
            commands_.open(url.toLocalFile());
    }
    event->acceptProposedAction();
}

// Tries the folder of the last choice, then that of the active document, then the home folder; the
// first two count only while they exist.
QString CMainFrame::OpenDialogFolder() const {
    if (!lastOpenFolder_.isEmpty() && QFileInfo(lastOpenFolder_).isDir())
        return lastOpenFolder_;
    if (CChildFrame* frame = ActiveFrame()) {
        const QFileInfo document(frame->GetActiveDocument()->PathName());
        if (document.dir().exists())
            return document.absolutePath();
    }
    return QDir::homePath();
}

void CMainFrame::OpenWithDialog() {
    QFileDialog dialog(this, QString(), OpenDialogFolder(), QStringLiteral("PDF Files(*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList paths = dialog.selectedFiles();
    // Remembered before the files are opened, so the folder is kept whatever becomes of them. A
    // cancelled dialog leaves the old one.
    if (!paths.isEmpty())
        lastOpenFolder_ = QFileInfo(paths.first()).absolutePath();
    for (const QString& path : paths) {
        if (commands_.open)
            commands_.open(path);
    }
}

void CMainFrame::SaveActive(bool asCopy) {
    CChildFrame* frame = ActiveFrame();
    if (!frame)
        return;
    if (asCopy)
        frame->GetActiveDocument()->SaveCopy();
    else
        frame->GetActiveDocument()->Save();
}
