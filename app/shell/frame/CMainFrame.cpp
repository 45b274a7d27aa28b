#include "shell/frame/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>

#include "IPDF_Document.h"
#include "resources/StringTable.h"
#include "shell/app/CommandLine.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/frame/CChildFrame.h"
#include "shell/host/AppHostCore.h"
#include "shell/lang/LanguageLayer.h"
#include "shell/lang/Localize.h"
#include "view/CNorvantaView.h"

namespace {

// Command numbers of the main window's menus.
enum Command : int {
    kFileOpen = 57601,
    kFileClose = 57602,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kAppExit = 57665,
    kAppAbout = 57664,
};

QAction* AddCommand(QMenu* menu, const QString& text, int command, const QKeySequence& keys = {}) {
    QAction* action = menu->addAction(text);
    SetCommandId(action, command);
    action->setShortcut(keys);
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
    stack_->addWidget(homePage_);
    stack_->addWidget(tabs_);
    setCentralWidget(stack_);
    connect(tabs_, &QTabWidget::currentChanged, this, &CMainFrame::OnCurrentTabChanged);
    connect(tabs_, &QTabWidget::tabCloseRequested, this, &CMainFrame::CloseTab);
    BuildMenus();
}

CMainFrame::~CMainFrame() {
    // Document windows go first, while the host they tell is still there.
    while (tabs_->count() > 0) {
        QWidget* frame = tabs_->widget(0);
        tabs_->removeTab(0);
        delete frame;
    }
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(AddCommand(file, QStringLiteral("&Open..."), kFileOpen, QKeySequence::Open), &QAction::triggered, this,
            &CMainFrame::OpenWithDialog);
    connect(AddCommand(file, QStringLiteral("&Save"), kFileSave, QKeySequence::Save), &QAction::triggered, this,
            [this] { SaveActive(false); });
    connect(AddCommand(file, QStringLiteral("Save &As..."), kFileSaveAs, QKeySequence::SaveAs), &QAction::triggered,
            this, [this] { SaveActive(true); });
    connect(AddCommand(file, QStringLiteral("&Close"), kFileClose, QKeySequence::Close), &QAction::triggered, this,
            [this] { CloseTab(tabs_->currentIndex()); });
    file->addSeparator();
    connect(AddCommand(file, QStringLiteral("E&xit"), kAppExit, QKeySequence::Quit), &QAction::triggered, this,
            &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(AddCommand(help, QStringLiteral("&About Pelcaro"), kAppAbout), &QAction::triggered, this, [this] {
        if (commands_.about)
            commands_.about();
    });
}

void CMainFrame::AddChildFrame(CChildFrame* frame) {
    const int index = tabs_->addTab(frame, QString());
    CNorvantaDoc* document = frame->GetActiveDocument();
    IPDF_Document* engine = document->GetPDFDocument();
    UpdateDocumentTab(document, document->Title(), document->IsModified(), engine && engine->IsEncrypted());
    tabs_->setCurrentIndex(index);
    ShowHomePageOrTabs();
}

CChildFrame* CMainFrame::FrameOf(const CNorvantaDoc* document) const {
    for (int i = 0; i < tabs_->count(); ++i) {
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

void CMainFrame::UpdateDocumentTab(const CNorvantaDoc* document, const QString& title, bool modified, bool encrypted) {
    CChildFrame* frame = FrameOf(document);
    if (!frame)
        return;
    QString text = title.isEmpty() ? frame->GetTabTitle() : title;
    if (text.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        text.chop(4);
    if (encrypted)
        text += u'[' + LoadLangString(strings::kEncrypted) + u']';
    if (modified)
        text += u'*';
    tabs_->setTabText(tabs_->indexOf(frame), text);
}

QString CMainFrame::TabText(const CNorvantaDoc* document) const {
    CChildFrame* frame = FrameOf(document);
    return frame ? tabs_->tabText(tabs_->indexOf(frame)) : QString();
}

bool CMainFrame::CloseTab(int index) {
    auto* frame = static_cast<CChildFrame*>(tabs_->widget(index));
    if (!frame || !frame->RequestClose())
        return false;
    if (frame == activeFrame_) {
        host_.FireDocDeactivated(frame->GetActiveDocument());
        activeFrame_ = nullptr;
    }
    tabs_->removeTab(tabs_->indexOf(frame));
    delete frame;
    ShowHomePageOrTabs();
    return true;
}

void CMainFrame::OnCurrentTabChanged(int index) {
    auto* next = static_cast<CChildFrame*>(tabs_->widget(index));
    if (activeFrame_ && activeFrame_ != next && activeFrame_->GetActiveDocument()->GetPDFDocument())
        host_.FireDocDeactivated(activeFrame_->GetActiveDocument());
    activeFrame_ = next;
    if (CNorvantaView* view = next ? next->GetDocumentView() : nullptr)
        view->OnActivateView(true);
    // Listeners hear of the activation once it is complete.
    if (next && next->GetActiveDocument()->GetPDFDocument()) {
        QMetaObject::invokeMethod(
            this,
            [this, frame = QPointer<CChildFrame>(next)] {
                if (frame)
                    host_.FireViewActivated(frame->GetActiveDocument());
            },
            Qt::QueuedConnection);
    }
}

void CMainFrame::ShowHomePageOrTabs() { stack_->setCurrentWidget(tabs_->count() > 0 ? tabs_ : homePage_); }

void CMainFrame::HandOver(const QString& message) {
    for (const QString& path : FilesOfHandOverMessage(message)) {
        if (commands_.open)
            commands_.open(path);
    }
    BringToFront();
}

void CMainFrame::BringToFront() {
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
    raise();
    activateWindow();
}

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

void CMainFrame::OpenWithDialog() {
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, QString(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("PDF Files(*.pdf)"));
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
