// PdfView: the bars that float over the pages: the find bar and the page-navigation
// bar with its stand-in, the page-number badge.
#include <algorithm>

#include "base/host/PageViewToolbars.h"
#include "view/PdfView.h"
#include "view/findbar/FindBarDialog.h"
#include "view/navbar/PageNavBar.h"
#include "view/navbar/PageNumberBadge.h"

namespace {

// How far the page-navigation windows keep from the view's bottom-right corner.
constexpr int kPageNavInset = 12;
// The find bar's first place: this far in from the view's right edge, at its top.
constexpr int kFindBarRightInset = 20;
// Room between a hit and the find bar moved off it.
constexpr int kFindBarHitGap = 8;
// What is repainted around a bar that was hidden, for its shadow.
constexpr int kHiddenBarMargin = 6;

}  // namespace

void PdfView::CreatePageNavBars() {
    navBar_ = new PageNavBar(this);
    navBar_->resize(navBar_->GetIdealSize());
    navBar_->hide();
    badge_ = new PageNumberBadge(this);
    badge_->resize(badge_->MeasureText());
    badge_->show();
    connect(navBar_, &PageNavBar::GoToPageRequested, this, [this](int index) { GoToPage(index, 1); });
    connect(navBar_, &PageNavBar::ShrinkRequested, this, [this] { TogglePageNavBars(navBar_, 0); });
    connect(badge_, &PageNumberBadge::ExpandRequested, this, [this] { TogglePageNavBars(badge_, 0); });
}

FindBarDialog* PdfView::FindBar() const { return findBar_; }

PageNavBar* PdfView::NavBar() const { return navBar_; }

PageNumberBadge* PdfView::Badge() const { return badge_; }

void PdfView::DestroyFloatingBars() {
    delete findBar_;
    delete navBar_;
    delete badge_;
}

void PdfView::PlacePageNavBars() {
    if (!navBar_ || !badge_)
        return;
    const QRect client = rect();
    const QSize barSize = navBar_->GetIdealSize();
    navBar_->setGeometry(client.width() - kPageNavInset - barSize.width(),
                         client.height() - kPageNavInset - barSize.height(), barSize.width(), barSize.height());
    const QSize badgeSize = badge_->MeasureText();
    badge_->setGeometry(client.width() - kPageNavInset - badgeSize.width(),
                        client.height() - kPageNavInset - badgeSize.height(), badgeSize.width(), badgeSize.height());
}

void PdfView::UpdatePageDisplays() {
    if (!navBar_ || !badge_)
        return;
    navBar_->SetPage(currentPage_, PageItemCount());
    badge_->SetPage(currentPage_, PageItemCount());
}

void PdfView::TogglePageNavBars(QWidget* sender, int expand) {
    QWidget* bar = navBar_;
    QWidget* badge = badge_;
    if (!sender || (sender != bar && sender != badge))
        return;
    const bool showBar = (sender == bar) == (expand != 0);
    QWidget* shown = showBar ? bar : badge;
    QWidget* hidden = showBar ? badge : bar;
    hidden->hide();
    shown->show();
    shown->raise();
    update(hidden->geometry().adjusted(-kHiddenBarMargin, -kHiddenBarMargin, kHiddenBarMargin, kHiddenBarMargin));
}

void PdfView::OnEditFind() {
    if (!findBar_) {
        findBar_ = new FindBarDialog(*this);
        // Under the tab tool strip when the view has one.
        const int top = toolStrip_ && toolStrip_->IsShown() ? toolStrip_->Geometry().bottom() + 2 : 0;
        findBar_->move(std::max(width() - kFindBarRightInset - findBar_->width(), 0), top);
    }
    findBar_->ShowAt(currentPage_);
}

int PdfView::ToolStripBottom() const {
    return toolStrip_ && toolStrip_->IsShown() ? toolStrip_->Geometry().bottom() + 1 : 0;
}

bool PdfView::IsUnderFindBar(const QRect& area) const {
    return findBar_ && findBar_->isVisible() && findBar_->geometry().intersects(area);
}

void PdfView::KeepFindBarOff(const QRect& area) {
    if (!IsUnderFindBar(area))
        return;
    const int below = area.bottom() + 1 + kFindBarHitGap;
    if (below + findBar_->height() <= height())
        findBar_->move(findBar_->x(), below);
    else
        findBar_->move(findBar_->x(), std::max(area.top() - kFindBarHitGap - findBar_->height(), 0));
    update();
}

QRect PdfView::GetFindBarRect() const {
    if (!findBar_ || !findBar_->isVisible())
        return {};
    return QRect(findBar_->mapToGlobal(QPoint(0, 0)), findBar_->size());
}
