/*
 * Gives the child view its geometry before starting it, and again on each resize that leaves some
 * area.
 */
#include "view/CVktEdt_ShowView.h"

#include <QResizeEvent>

#include "view/CVktEdt_PDFView.h"

CVktEdt_ShowView::CVktEdt_ShowView(iVktEdt_Document* document, AppHostCore& host, QWidget* parent)
    : QWidget(parent), pageView_(new CVktEdt_PDFView(document, host, this)) {}

void CVktEdt_ShowView::OnInitialUpdate() {
    RecalcLayout();
    pageView_->OnInitialUpdate();
}

void CVktEdt_ShowView::RecalcLayout() {
    pageView_->setGeometry(rect());
    pageView_->show();
}

void CVktEdt_ShowView::RefreshAll() { pageView_->ReloadViewer(); }

void CVktEdt_ShowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A size with a zero side is skipped, so at 800 x 0 the page view keeps its last geometry.
    if (event->size().width() != 0 && event->size().height() != 0)
        RecalcLayout();
}
