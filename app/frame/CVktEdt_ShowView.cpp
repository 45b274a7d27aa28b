/*
 * Places the navigation panel at the left, the page view in the middle and, once it has been asked
 * for, a right panel at the other side. RecalcLayout is the one place that sets their geometry; it
 * runs on the first update, on a resize and whenever a panel signals a change of width or layout.
 * Annotation and bookmark calls are handed on to the navigation panel, and right panel commands
 * open their page before they run.
 */
#include "frame/CVktEdt_ShowView.h"

#include <QCursor>
#include <QResizeEvent>

#include <algorithm>

#include "IPDF_Viewer.h"
#include "panels/navpanel/CVktEdt_NavPanelView.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/rightpanel/CVktEdt_RightPanelView.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewCommandIds.h"
#include "frame/SmartCommandHooks.h"

// The navigation panel is constructed with the page view, so the page view member has to be
// initialised before it.
CVktEdt_ShowView::CVktEdt_ShowView(iVktEdt_Document* document, AppHostCore& host, QWidget* parent,
                                   const UiConfigState& configuration)
    : QWidget(parent), pageView_(new CVktEdt_PDFView(document, host, this)),
      navPanel_(new CVktEdt_NavPanelView(document, host, pageView_, this, configuration)) {
    connect(navPanel_, &CVktEdt_NavPanelView::WidthChanged, this, &CVktEdt_ShowView::RecalcLayout);
    const int configured = configuration.GetSidebarExpanded();
    // A configured value of 0 means no preference, and the stored setting decides; a positive
    // value expands the panel and a negative one collapses it.
    navPanel_->SetExpanded(configured != 0 ? configured > 0 : Settings().Read(setting::kNavPanelExpanded) != 0);
}

void CVktEdt_ShowView::ApplyUiConfig(const UiConfigState& configuration) { navPanel_->ApplyUiConfig(configuration); }

void CVktEdt_ShowView::OnInitialUpdate() {
    // The layout comes first, so that the page view already has its size when it does its own
    // first update.
    RecalcLayout();
    pageView_->OnInitialUpdate();
}

void CVktEdt_ShowView::RecalcLayout() {
    const QRect client = rect();
    const int panelWidth = std::min(navPanel_->PanelWidth(), client.width());
    navPanel_->setGeometry(client.left(), client.top(), panelWidth, client.height());
    navPanel_->show();
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge just
    // past it.
    int right = client.right() + 1;
    if (rightPanel_) {
        if (rightPanel_->IsShown()) {
            const int beside = client.right() + 1 - panelWidth;
            // The right panel gets the width it asks for, up to a cap that leaves the page
            // kPageRoom, or half of the space when that is more generous to the panel. In a client
            // 1000 wide with a navigation panel of 200, 800 remain and the cap is at least 400; a
            // right panel of 300 then starts at 700 and the page takes 200 to 700.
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
}

void CVktEdt_ShowView::RefreshAll() {
    pageView_->ReloadViewer();
    navPanel_->RefreshAll();
}

void CVktEdt_ShowView::OnAnnotAdded(int page, IPDF_Annot* annotation) { navPanel_->OnAnnotAdded(page, annotation); }

void CVktEdt_ShowView::OnAnnotRemoved(int page, IPDF_Annot* annotation) {
    navPanel_->OnAnnotRemoved(page, annotation);
}

void CVktEdt_ShowView::OnAnnotChanged() { navPanel_->OnAnnotChanged(); }

void CVktEdt_ShowView::SetNavPanelExpanded(bool expand) { navPanel_->SetExpanded(expand); }

bool CVktEdt_ShowView::IsNavPanelExpanded() const { return navPanel_->IsExpanded(); }

int CVktEdt_ShowView::AddBookmark(int page, const QString& title, float x, float y, float zoom) {
    // The panel is opened and switched to the bookmarks before the bookmark is added, so the user
    // sees the new entry.
    navPanel_->SetExpanded(true);
    navPanel_->OnCommand(nav_panel::kBookmarks);
    return navPanel_->AddBookmarkAt(page, title, x, y, zoom);
}

void CVktEdt_ShowView::ShowRightPanel(bool show, int kind) {
    if (!show) {
        // Hiding a panel that was never made does not create it.
        if (rightPanel_)
            rightPanel_->HidePanel();
        return;
    }
    if (!rightPanel_) {
        rightPanel_ = new CVktEdt_RightPanelView(pageView_, this);
        connect(rightPanel_, &CVktEdt_RightPanelView::LayoutRequested, this, &CVktEdt_ShowView::RecalcLayout);
        rightPanel_->ShowPanel();
        // Only the first opening sets the zoom to fit the width; later ones leave the user's zoom
        // alone.
        pageView_->SetZoom(kZoomFitWidth, 1.0);
    }
    // A kind with no page of its own gives a negative slot, and the panel then opens on the page
    // it last had.
    if (const int slot = RightPanelKindToIndex(kind); slot >= 0)
        rightPanel_->SelectPage(slot);
    rightPanel_->ShowPanel();
}

bool CVktEdt_ShowView::IsRightPanelShowing(int kind) const {
    return rightPanel_ && rightPanel_->isVisible() && rightPanel_->IsShowingKind(kind);
}

bool CVktEdt_ShowView::RunRightPanelCommand(int kind, int command) {
    // The AI menu's Smart Command opens its own window under the AI button, not a panel page.
    if (kind == right_panel::kAiAssistant && command == view_commands::kAiPdfAssistant) {
        OpenSmartCommandWindow(*pageView_, QRect(QCursor::pos(), QSize(1, 1)));
        return true;
    }
    ShowRightPanel(true, kind);
    // The panel may only just have been made by the call above, so the command has to come after
    // it.
    return rightPanel_ && rightPanel_->RunPageCommand(kind, command);
}

void CVktEdt_ShowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != 0 && event->size().height() != 0)
        RecalcLayout();
}
