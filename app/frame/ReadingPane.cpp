/*
 * Arranges a document's navigation panel, page view and right panel side by side and routes
 * requests to them. The constructor makes the first two; ShowRightPanel makes the right one on the
 * first request, so rightPanel_ is tested for null before use. Width changes, the right panel's
 * layout requests and resizes all end in RecalcLayout, which also restores the tab order.
 */
#include "frame/ReadingPane.h"

#include <QCursor>
#include <QResizeEvent>

#include <algorithm>

#include "IPDF_Viewer.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/rightpanel/RightPanelView.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "frame/SmartCommandHooks.h"

// pageView_ is declared before navPanel_ and so is made first; the navigation panel's constructor
// needs it.
ReadingPane::ReadingPane(DocumentInterface* document, AppHostCore& host, QWidget* parent,
                         const UiConfigState& configuration)
    : QWidget(parent), pageView_(new PdfView(document, host, this)),
      navPanel_(new NavigationPanel(document, host, pageView_, this, configuration)) {
    // Connected before SetExpanded, so a width change it reports already reaches the layout.
    connect(navPanel_, &NavigationPanel::WidthChanged, this, &ReadingPane::RecalcLayout);
    // A positive value expands the panel, a negative one collapses it, and 0 leaves the choice to
    // the stored setting.
    const int configured = configuration.GetSidebarExpanded();
    navPanel_->SetExpanded(configured != 0 ? configured > 0 : Settings().Read(setting::kNavPanelExpanded) != 0);
}

void ReadingPane::ApplyUiConfig(const UiConfigState& configuration) { navPanel_->ApplyUiConfig(configuration); }

void ReadingPane::OnInitialUpdate() {
    RecalcLayout();
    pageView_->OnInitialUpdate();
}

void ReadingPane::RecalcLayout() {
    const QRect client = rect();
    const int panelWidth = std::min(navPanel_->PanelWidth(), client.width());
    navPanel_->setGeometry(client.left(), client.top(), panelWidth, client.height());
    navPanel_->show();
    int right = client.right() + 1;
    if (rightPanel_) {
        // isVisible() would not do here: it stays false until the show() below has run, and while
        // the window itself is hidden.
        if (rightPanel_->IsShown()) {
            // QRect::right() is left + width - 1, hence the + 1. With a client 1000 wide and a
            // navigation panel of 250, beside is 750: a right panel that wants 400 gets min(400,
            // max(390, 375)) = 390 and the page 360. With a client of 800, beside is 550, the
            // limit is max(190, 275) = 275, and the page gets 275.
            const int beside = client.right() + 1 - panelWidth;
            const int width = std::min(GetRightPanelWidth(), std::max(beside - kPageRoom, beside / 2));
            right = client.right() + 1 - width;
            rightPanel_->setGeometry(right, client.top(), client.right() + 1 - right, client.height());
            rightPanel_->show();
        } else {
            rightPanel_->hide();
        }
    }
    pageView_->setGeometry(panelWidth, client.top(), std::max(right - panelWidth, 0), client.height());
    pageView_->show();
    KeepPageAfterPanel();
}

void ReadingPane::KeepPageAfterPanel() {
    // Tab reads the panel at the left, with the views it made since, before the page.
    QWidget* last = navPanel_;
    // The focus chain is a ring; the walk stops at the first widget outside the panel, at the
    // latest on the panel itself, which is not its own ancestor.
    while (navPanel_->isAncestorOf(last->nextInFocusChain()))
        last = last->nextInFocusChain();
    if (last->nextInFocusChain() != pageView_)
        setTabOrder(last, pageView_);
}

void ReadingPane::RefreshAll() {
    pageView_->ReloadViewer();
    navPanel_->RefreshAll();
}

void ReadingPane::OnAnnotAdded(int page, IPDF_Annot* annotation) { navPanel_->OnAnnotAdded(page, annotation); }

void ReadingPane::OnAnnotRemoved(int page, IPDF_Annot* annotation) { navPanel_->OnAnnotRemoved(page, annotation); }

void ReadingPane::OnAnnotChanged() { navPanel_->OnAnnotChanged(); }

void ReadingPane::SetNavPanelExpanded(bool expand) { navPanel_->SetExpanded(expand); }

bool ReadingPane::IsNavPanelExpanded() const { return navPanel_->IsExpanded(); }

int ReadingPane::AddBookmark(int page, const QString& title, float x, float y, float zoom) {
    navPanel_->SetExpanded(true);
    navPanel_->OnCommand(nav_panel::kBookmarks);
    return navPanel_->AddBookmarkAt(page, title, x, y, zoom);
}

void ReadingPane::ShowRightPanel(bool show, int kind) {
    if (!show) {
        if (rightPanel_)
            rightPanel_->HidePanel();
        return;
    }
    if (!rightPanel_) {
        rightPanel_ = new RightPanelView(pageView_, this);
        connect(rightPanel_, &RightPanelView::LayoutRequested, this, &ReadingPane::RecalcLayout);
        rightPanel_->ShowPanel();
        pageView_->SetZoom(kZoomFitWidth, 1.0);
    }
    // A kind without a page gives a negative index; the panel then opens on the page it already
    // had.
    if (const int slot = RightPanelKindToIndex(kind); slot >= 0)
        rightPanel_->SelectPage(slot);
    rightPanel_->ShowPanel();
}

bool ReadingPane::IsRightPanelShowing(int kind) const {
    return rightPanel_ && rightPanel_->isVisible() && rightPanel_->IsShowingKind(kind);
}

bool ReadingPane::RunRightPanelCommand(int kind, int command) {
    // The AI menu's Smart Command opens its own window under the AI button, not a panel page.
    if (kind == right_panel::kAiAssistant && command == view_commands::kAiPdfAssistant) {
        OpenSmartCommandWindow(*pageView_, QRect(QCursor::pos(), QSize(1, 1)));
        return true;
    }
    ShowRightPanel(true, kind);
    return rightPanel_ && rightPanel_->RunPageCommand(kind, command);
}

void ReadingPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An empty size is skipped, so the children keep their last geometry instead of being squeezed
    // to nothing.
    if (event->size().width() != 0 && event->size().height() != 0)
        RecalcLayout();
}
