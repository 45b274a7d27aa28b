// PdfView: painting. The viewer's bitmap goes onto the window as it is, the overlays
// are painted over it; the viewer's page callback draws the frames around the pages.
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "IPDF_Viewer.h"
#include "pdsdk.h"
#include "base/host/AppHostCore.h"
#include "base/host/AnnotHandlerInterface.h"
#include "base/host/AnnotMarkPainter.h"
#include "base/host/ToolInterface.h"
#include "base/startup/StartupMarks.h"
#include "ui/ScrollBarHelper.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/OverlayShadows.h"
#include "view/PdfView.h"
#include "base/engine/EngineHandle.h"
#include "view/PageCaret.h"
#include "view/ViewGeometry.h"
#include "view/forms/FormFiller.h"

namespace {

constexpr int kViewBackgroundSlot = 28;
constexpr uint32_t kPageFrameColor = 0x64CED6E1;
constexpr uint32_t kTrackFillColor = 0x5A0000FF;
// Text selections and search hits are the accent colour at this opacity.
constexpr uint32_t kSelectionAlpha = 0x50;

QColor SelectionColor() {
    return theme_color::ToQColor(theme_color::WithAlpha(ThemeManager::GetAccentColor(), kSelectionAlpha));
}

// What the annotations' handlers draw over them on the item's page.
void DrawAnnotationMarks(AppHostCore& host, PageViewItem& item, QPainter& painter) {
    IPDF_AnnotList* list = item.GetPage()->GetAnnotList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
        IPDF_Annot* annotation = list->GetAnnot(i);
        AnnotHandlerInterface* handler = annotation ? host.GetAnnotHandlerById(annotation->GetType()) : nullptr;
        auto* marks = dynamic_cast<AnnotMarkPainter*>(handler);
        if (marks && handler->Accepts(annotation))
            marks->DrawOnPage(&item, annotation, &painter);
    }
}

// The bitmap's pixels as an image of device pixels at the ratio, sharing its buffer: valid
// while the bitmap is. Null for a bitmap of another depth than the viewer draws.
QImage ViewPixels(const IPDF_DIBitmap& bitmap, double ratio) {
    QImage::Format format = QImage::Format_Invalid;
    if (bitmap.GetBpp() == 24)
        format = QImage::Format_BGR888;
    else if (bitmap.GetBpp() == 32)
        format = QImage::Format_RGB32;
    if (format == QImage::Format_Invalid || !bitmap.GetBuffer())
        return {};
    QImage image(bitmap.GetBuffer(), bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetPitch(), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

void PdfView::paintEvent(QPaintEvent* event) {
    QPainter window(this);
    IPDF_DIBitmap* bitmap = nullptr;
    if (document_ && !rect().isEmpty() && viewerReady_ && viewer_)
        bitmap = viewer_->RenderView(1);
    const EngineHandle<IPDF_DIBitmap> withFields = bitmap ? Forms().DrawFields(bitmap) : nullptr;
    const QImage pixels = bitmap ? ViewPixels(withFields ? *withFields : *bitmap, scale_.ratio) : QImage();
    if (pixels.isNull()) {
        window.fillRect(event->rect(), theme_color::ToQColor(ThemeManager::GetInstance()->Color(kViewBackgroundSlot)));
        DrawViewOverlayShadow(window, this);
        return;
    }
    // The viewer's pixels go straight onto the window, the overlays over them.
    const QRectF area(event->rect());
    const QRectF source(area.topLeft() * scale_.ratio, area.size() * scale_.ratio);
    window.drawImage(area, pixels, source);
    DrawOverlays(window);
    DrawTrackFill(window);
    DrawViewOverlayShadow(window, this);
    if (vScrollBar_)
        vScrollBar_->Draw(window);
    if (hScrollBar_)
        hScrollBar_->Draw(window);
    // A pass that is over has drawn every page in view: their pixels are on the window now.
    if (!rendering_ && !pagesShown_) {
        pagesShown_ = true;
        startup_marks::MarkOnceFrameIsDrawn(startup_marks::kFirstPagePainted);
        QTimer::singleShot(0, this, [this] { emit PagesShown(); });
    }
}

void PdfView::DrawOverlays(QPainter& painter) {
    const QColor selection = SelectionColor();
    for (const uint32_t index : visiblePages_) {
        PageViewItem* item = ItemAt(static_cast<int>(index), false);
        if (!item || !item->HasPage())
            continue;
        QRegion selected;
        item->GetSelectionRegions(nullptr, &selected);
        for (const QRect& part : selected)
            painter.fillRect(part, selection);
        if (item->HasHighlight())
            painter.fillRect(ToQRect(item->PageToDeviceRect(item->Highlight())), selection);
        DrawAnnotationMarks(host_, *item, painter);
    }
    if (ToolInterface* tool = CurrentTool())
        tool->DrawOverlay(ItemAt(currentPage_, true), &painter);
    DrawAnnotationSelection(painter);
    if (caret_)
        caret_->Draw(painter);
    if (ToQRect(trackRect_).isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(theme_color::FromColorRef(trackColorRef_), trackPenWidth_));
    const QPoint topLeft(trackRect_.left, trackRect_.top);
    const QPoint bottomLeft(trackRect_.left, trackRect_.bottom);
    const QPoint bottomRight(trackRect_.right, trackRect_.bottom);
    const QPoint topRight(trackRect_.right, trackRect_.top);
    painter.drawPolyline(QPolygon({topLeft, bottomLeft, bottomRight, topRight, topLeft}));
    painter.restore();
}

void PdfView::DrawTrackFill(QPainter& painter) {
    const QRect track = ToQRect(trackRect_);
    if (!track.isEmpty())
        painter.fillRect(track, QColor::fromRgba(kTrackFillColor));
}

void PdfView::DrawPageFrame(IPDF_DIBitmap* bitmap, int index) {
    if (!viewer_ || !bitmap)
        return;
    // Pixels of the viewer's bitmap, as the page was placed for this pass.
    const IntRect page = viewer_->GetPageViewRect(index, 0);
    const int left = std::max(page.left, 0);
    const int right = std::min(page.right, bitmap->GetWidth());
    const int top = std::max(page.top, 0);
    const int bottom = std::min(page.bottom, bitmap->GetHeight());
    EngineHandle<IPDF_FxgeDevice> device(PDSDK_CreateFxgeDevice());
    if (!device || !device->AttachBitmap(bitmap))
        return;
    const auto f = [](int value) { return static_cast<float>(value); };
    device->DrawLine(f(left), f(page.top), f(right), f(page.top), kPageFrameColor, 0, 0);
    device->DrawLine(f(page.left), f(top), f(page.left), f(bottom), kPageFrameColor, 0, 0);
    device->DrawLine(f(left), f(page.bottom), f(right), f(page.bottom), kPageFrameColor, 2, 45);
    device->DrawLine(f(page.right), f(top), f(page.right), f(bottom), kPageFrameColor, 0, 0);
}
