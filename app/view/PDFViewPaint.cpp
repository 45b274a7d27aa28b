// CVktEdt_PDFView: painting. The viewer's bitmap goes into the view's memory picture through
// the engine device, the overlays are painted over it, and the picture is copied to the
// window; the viewer's page callback draws the frames around the pages.
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "IPDF_Viewer.h"
#include "pdsdk.h"
#include "base/host/AppHostCore.h"
#include "base/host/iVktEdt_AnnotHandler.h"
#include "base/host/iVktEdt_AnnotMarkPainter.h"
#include "base/host/iVktEdt_Tool.h"
#include "base/startup/StartupMarks.h"
#include "ui/ScrollBarHelper.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/OverlayShadows.h"
#include "view/CVktEdt_PDFView.h"
#include "base/engine/EngineHandle.h"
#include "view/PageCaret.h"
#include "view/ViewCanvas.h"
#include "view/ViewGeometry.h"
#include "view/forms/FormFiller.h"

namespace {

constexpr int kViewBackgroundSlot = 28;
constexpr uint32_t kPageFrameColor = 0x64CED6E1;
constexpr uint32_t kTrackFillColor = 0x5A0000FF;
// Text selections and search hits are the accent colour at this opacity.
constexpr uint32_t kSelectionAlpha = 0x50;

// The accent colour is read at each painting, so a new accent shows with the next repaint.
QColor SelectionColor() {
    return theme_color::ToQColor(theme_color::WithAlpha(CVktEdt_ThemeManager::GetAccentColor(), kSelectionAlpha));
}

// What the annotations' handlers draw over them on the item's page.
void DrawAnnotationMarks(AppHostCore& host, PageViewItem& item, QPainter& painter) {
    // The null test sits in the loop condition, so a page without an annotation list simply draws
    // nothing.
    IPDF_AnnotList* list = item.GetPage()->GetAnnotList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        IPDF_Annot* annotation = list->GetAnnot(i);
        iVktEdt_AnnotHandler* handler = annotation ? host.GetAnnotHandlerById(annotation->GetType()) : nullptr;
        // The cast of a null handler gives null, so testing marks covers both a type without a
        // handler and a handler that draws no marks. Accepts can still turn down the single
        // annotation.
        auto* marks = dynamic_cast<iVktEdt_AnnotMarkPainter*>(handler);
        if (marks && handler->Accepts(annotation))
            marks->DrawOnPage(&item, annotation, &painter);
    }
}

}  // namespace

void CVktEdt_PDFView::paintEvent(QPaintEvent* event) {
    QPainter window(this);
    // The bitmap stays null without a document, in an empty view or before the viewer is ready,
    // which leads to the plain background below.
    IPDF_DIBitmap* bitmap = nullptr;
    if (document_ && !rect().isEmpty() && viewerReady_ && viewer_)
        bitmap = viewer_->RenderView(1);
    if (!bitmap || !canvas_->Prepare(QSize(bitmap->GetWidth(), bitmap->GetHeight()), scale_.ratio)) {
        window.fillRect(event->rect(),
                        theme_color::ToQColor(CVktEdt_ThemeManager::GetInstance()->Color(kViewBackgroundSlot)));
        DrawViewOverlayShadow(window, this);
        return;
    }
    // A bitmap returned with the fields drawn replaces the viewer's own and is released by the
    // handle when this function returns. Null means that the viewer's bitmap is used as it is.
    const EngineHandle<IPDF_DIBitmap> withFields = Forms().DrawFields(bitmap);
    canvas_->Device()->DrawBitmap(withFields ? withFields.get() : bitmap, 0, 0, 0);
    {
        // The block ends this painter before DrawTrackRect draws into the same picture through the
        // engine device.
        QPainter painter(&canvas_->Image());
        painter.setClipRect(event->rect());
        DrawOverlays(painter);
    }
    DrawTrackRect(*canvas_);
    {
        // The shadow and the scroll bars come last in the picture, so they cover the pages and the
        // tracking rectangle. This painter has no clip, but the copy below takes over only the
        // event's rectangle.
        QPainter painter(&canvas_->Image());
        DrawViewOverlayShadow(painter, this);
        if (vScrollBar_)
            vScrollBar_->Draw(painter);
        if (hScrollBar_)
            hScrollBar_->Draw(painter);
    }
    // The event is in logical pixels and the picture in device pixels: at a ratio of 1.5, the area
    // at (10, 20) of 100 x 40 is read from (15, 30) at 150 x 60.
    const QRectF area(event->rect());
    const QRectF source(area.topLeft() * scale_.ratio, area.size() * scale_.ratio);
    window.drawImage(area, canvas_->Image(), source);
    // A pass that is over has drawn every page in view: their pixels are on the window now.
    if (!rendering_ && !pagesShown_) {
        // The flag is set before the signal goes out, so a slot that causes another repaint cannot
        // make it go out twice.
        pagesShown_ = true;
        startup_marks::Mark(startup_marks::kFirstPagePainted);
        emit PagesShown();
    }
}

// Marks that belong to a page are drawn page by page; the tool's overlay, the annotation
// selection, the caret and the tracking outline follow once for the whole view and so lie on top.
void CVktEdt_PDFView::DrawOverlays(QPainter& painter) {
    const QColor selection = SelectionColor();
    for (const uint32_t index : visiblePages_) {
        PageViewItem* item = ItemAt(static_cast<int>(index), false);
        if (!item || !item->HasPage())
            continue;
        QRegion selected;
        item->GetSelectionRegions(nullptr, &selected);
        // The rectangles of a region do not overlap, so the translucent colour is laid only once
        // on each spot of the selection.
        for (const QRect& part : selected)
            painter.fillRect(part, selection);
        if (item->HasHighlight())
            painter.fillRect(ToQRect(item->PageToDeviceRect(item->Highlight())), selection);
        DrawAnnotationMarks(host_, *item, painter);
    }
    if (iVktEdt_Tool* tool = CurrentTool())
        tool->DrawOverlay(ItemAt(currentPage_, true), &painter);
    DrawAnnotationSelection(painter);
    if (caret_)
        caret_->Draw(painter);
    // An empty rectangle means that there is no tracking outline to draw.
    if (ToQRect(trackRect_).isEmpty())
        return;
    // The pen and the antialiasing hint change only between save and restore, so the caller gets
    // its painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(theme_color::FromColorRef(trackColorRef_), trackPenWidth_));
    const QPoint topLeft(trackRect_.left, trackRect_.top);
    const QPoint bottomLeft(trackRect_.left, trackRect_.bottom);
    const QPoint bottomRight(trackRect_.right, trackRect_.bottom);
    const QPoint topRight(trackRect_.right, trackRect_.top);
    // A polyline does not close itself, so the first corner is repeated at the end.
    painter.drawPolyline(QPolygon({topLeft, bottomLeft, bottomRight, topRight, topLeft}));
    painter.restore();
}

// Paints the rectangle that DrawOverlays outlines, this time through the engine device. That
// device works in device pixels, so both the corners and the pen width are scaled first.
void CVktEdt_PDFView::DrawTrackRect(ViewCanvas& canvas) {
    if (ToQRect(trackRect_).isEmpty() || !canvas.Device())
        return;
    const IntRect device = scale_.ToDevice(trackRect_);
    const auto left = static_cast<float>(device.left);
    const auto top = static_cast<float>(device.top);
    const auto right = static_cast<float>(device.right);
    const auto bottom = static_cast<float>(device.bottom);
    const PathPoint path[] = {{left, top, kPathMoveTo},
                              {right, top, kPathLineTo},
                              {right, bottom, kPathLineTo},
                              {left, bottom, kPathLineTo},
                              {left, top, kPathLineTo}};
    canvas.Device()->DrawPolygon(path, 5, scale_.ToDevice(trackPenWidth_), 0, kTrackFillColor, 1);
}

void CVktEdt_PDFView::DrawPageFrame(IPDF_DIBitmap* bitmap, int index) {
    if (!viewer_ || !bitmap)
        return;
    // Pixels of the viewer's bitmap, as the page was placed for this pass.
    const IntRect page = viewer_->GetPageViewRect(index, 0);
    // Each edge is clamped along its length but keeps its own position. For a page from x -50 to
    // 700 in a bitmap 600 wide, the top line runs from 0 to 600 while the left edge stays at -50,
    // outside the picture. A page cut off by the view thus gets no false frame line at the cut.
    const int left = std::max(page.left, 0);
    const int right = std::min(page.right, bitmap->GetWidth());
    const int top = std::max(page.top, 0);
    const int bottom = std::min(page.bottom, bitmap->GetHeight());
    // The device is made for this one call, and its handle releases it on every way out, also when
    // the bitmap cannot be attached.
    EngineHandle<IPDF_FxgeDevice> device(PDSDK_CreateFxgeDevice());
    if (!device || !device->AttachBitmap(bitmap))
        return;
    const auto f = [](int value) { return static_cast<float>(value); };
    device->DrawLine(f(left), f(page.top), f(right), f(page.top), kPageFrameColor, 0, 0);
    device->DrawLine(f(page.left), f(top), f(page.left), f(bottom), kPageFrameColor, 0, 0);
    device->DrawLine(f(left), f(page.bottom), f(right), f(page.bottom), kPageFrameColor, 2, 45);
    device->DrawLine(f(page.right), f(top), f(page.right), f(bottom), kPageFrameColor, 0, 0);
}
