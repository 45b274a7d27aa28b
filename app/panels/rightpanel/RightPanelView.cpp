/*
 * Keeps a stack of feature pages in a fixed array of slots and shows one by switching widget
 * visibility. The constructor builds each page hidden, files it under the index worked out from
 * its kind, then selects the first one. Commands are passed on by page kind, and two keys go to
 * the page view. Showing or hiding the panel sets a flag and then emits LayoutRequested, so
 * placing the panel is left to whoever handles that signal.
 */
#include "panels/rightpanel/RightPanelView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ai/panel/AiAccountSetting.h"
#include "ai/panel/AiAssistantPanel.h"
#include "cloud/SessionTokenFile.h"
#include "cloud/SessionTokenWatcher.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/resources/StringTable.h"
#include "base/settings/Settings.h"
#include "panels/redaction/RedactionPanelDialog.h"
#include "panels/signatures/SignatureListPanel.h"
#include "translate-compare/translate/TranslationResultView.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"

namespace {

constexpr int kPanelWidth = 420;

// The callbacks keep the raw page view pointer and use it whenever they run, not just here. With a
// null view the host comes back before any callback is set.
AiPanelHost AiHostOf(PdfView* pageView) {
    AiPanelHost host;
    if (!pageView)
        return host;
    host.service = [pageView] { return pageView->Host().GetAiService(); };
    host.goToPage = [pageView](int pageNumber) { pageView->OnGoToPageNumber(pageNumber); };
    host.close = [pageView] { pageView->ShowRightPanel(false, right_panel::kAiAssistant); };
    host.accountId = [] { return Settings().Read(setting::kCloudAccountId); };
    // Chat history goes in the folder that holds the session token file.
    host.chatHistoryFolder = QFileInfo(cloud::SessionTokenPath()).absolutePath();
    return host;
}

}  // namespace

int GetRightPanelWidth() { return kPanelWidth; }

int RightPanelKindToIndex(int kind) {
    if (kind >= 1 && kind <= 6)
        return kind - 1;
    // Kind 7 has no slot, so the kinds after it move down by two instead of one and the slots stay
    // contiguous: 6 gives 5 and 8 gives 6.
    if (kind >= 8 && kind <= 10)
        return kind - 2;
    return -1;
}

RightPanelView::RightPanelView(PdfView* pageView, QWidget* parent) : QWidget(parent), pageView_(pageView) {
    // Qt no longer clears the background with this attribute, so paintEvent must fill the whole
    // exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    translation_ = new TranslationResultView(pageView_, this);
    translation_->hide();
    // The cast needs a kind that has a slot; -1 would turn into a huge index past the array.
    slots_[static_cast<std::size_t>(RightPanelKindToIndex(right_panel::kTranslation))] = translation_;
    signatures_ = new SignatureListPanel(pageView_, this);
    signatures_->hide();
    slots_[static_cast<std::size_t>(RightPanelKindToIndex(right_panel::kSignatures))] = signatures_;
    assistant_ = new AiAssistantPanel(pageView_ ? pageView_->Document() : nullptr, AiHostOf(pageView_), this);
    // A sign-in or sign-out shows the assistant the new account's conversations.
    auto* session = new cloud::SessionTokenWatcher(this);
    connect(session, &cloud::SessionTokenWatcher::UserChanged, assistant_, &AiAssistantPanel::OnUserChanged);
    assistant_->hide();
    slots_[static_cast<std::size_t>(RightPanelKindToIndex(right_panel::kAiAssistant))] = assistant_;
    redaction_ = new RedactionPanelDialog(pageView_, this);
    redaction_->hide();
    slots_[static_cast<std::size_t>(RightPanelKindToIndex(right_panel::kRedaction))] = redaction_;
    // Runs once the slots are filled; current_ is still -1, so the early return in SelectPage does
    // not apply.
    SelectPage(kTranslationSlot);
}

void RightPanelView::SetSourceText(PageViewItem* item, const QString& text) {
    if (translation_)
        translation_->SetSourceText(item, text);
}

bool RightPanelView::RunPageCommand(int kind, int command) {
    if (kind == right_panel::kTranslation && translation_)
        return translation_->OnCommand(command);
    if (kind == right_panel::kAiAssistant && assistant_) {
        switch (command) {
        case view_commands::kAiTalkPdf: assistant_->SwitchTab(kAiModeDocumentChat); return true;
        case view_commands::kAiSummarize: assistant_->SwitchTab(kAiModeSummary); return true;
        case view_commands::kAiMindMap:
            // Choosing the mind map from the menu asks for it at once.
            assistant_->SwitchTab(kAiModeMindMap);
            assistant_->OnSend();
            return true;
        default: break;
        }
    }
    // An assistant command that the switch does not know also ends here and gives false.
    return kind == right_panel::kRedaction && redaction_ && redaction_->RunCommand(command);
}

// A slot out of range, such as the -1 for an unknown kind, leaves the current page in place.
void RightPanelView::SelectPage(int slot) {
    if (slot == current_ || slot < 0 || slot >= kSlotCount)
        return;
    current_ = slot;
    for (int i = 0; i < kSlotCount; ++i) {
        if (QWidget* page = slots_[static_cast<std::size_t>(i)])
            page->setVisible(i == current_);
    }
    update();
}

void RightPanelView::ShowPanel() {
    // Set before the signal, so a directly connected layout already reads the new state from
    // IsShown().
    shown_ = true;
    show();
    emit LayoutRequested();
}

void RightPanelView::HidePanel() {
    shown_ = false;
    hide();
    emit LayoutRequested();
}

void RightPanelView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

void RightPanelView::resizeEvent(QResizeEvent*) {
    // Hidden pages are resized too, so SelectPage can show one without laying it out.
    for (QWidget* page : slots_) {
        if (page)
            page->setGeometry(rect());
    }
}

void RightPanelView::keyPressEvent(QKeyEvent* event) {
    if (pageView_ && (event->key() == Qt::Key_F11 || event->key() == Qt::Key_Escape)) {
        QCoreApplication::sendEvent(pageView_, event);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Accepting the event stops Qt from passing the wheel on to the parent widget.
void RightPanelView::wheelEvent(QWheelEvent* event) { event->accept(); }
