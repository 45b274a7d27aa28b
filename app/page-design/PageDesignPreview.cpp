/*
 * Renders one page at the size it takes in the control and paints the stored picture. Refresh does
 * the costly engine work, on a page change, a resize or a direct call, while paintEvent only draws
 * the result and the guides over it. Rendering counts in device pixels and painting in logical
 * ones; the picture's device pixel ratio joins the two. A change in the designer does not show
 * until Refresh runs.
 */
#include "page-design/PageDesignPreview.h"

#include <QPainter>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"
#include "base/engine/EngineHandle.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "view/PageMarkPages.h"
#include "view/side-by-side/FirstPageThumbnail.h"

namespace {

constexpr int kInset = 8;
constexpr qreal kPointsPerInch = 72.0;
constexpr qreal kScreenDpi = 96.0;

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Draws the page without a mark. The copy at the end gives the picture pixels of its own, as the
// handle releases the bitmap on return.
QImage PlainPage(IPDF_Page& page, QSize size) {
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, size.width(), size.height()));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!matrix || !bitmap || !context)
        return {};
    if (!page.IsParsed())
        page.ParseContent();
    page.GetDisplayMatrix(matrix.get(), 0, 0, size.width(), size.height(), 0);
    bitmap->Clear(kWhite);
    context->AddPageLayer(&page, matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    return BitmapPixels(*bitmap).copy();
}

QColor ThemeColor(int slot) { return QColor::fromRgba(ThemeManager::GetInstance()->Slot(slot)); }

}  // namespace

PageDesignPreview::PageDesignPreview(IPDF_PageDesigner& designer, int markType, QWidget* parent)
    : QWidget(parent), designer_(designer), markType_(markType) {}

void PageDesignPreview::SetPage(int index) {
    // A null picture means the last load or drawing failed or never ran, so the same page is tried
    // again.
    if (index == page_ && !picture_.isNull())
        return;
    page_ = index;
    Refresh();
}

void PageDesignPreview::SetMarginGuides(std::optional<MarginGuides> guides) {
    guides_ = guides;
    update();
}

bool PageDesignPreview::IsPageInRange() const {
    IPDF_Document* document = designer_.GetDocument();
    PageMarkRange range;
    int odd = 0;
    int even = 0;
    designer_.GetPageRange(markType_, &range.start, &range.end, &odd, &even);
    range.odd = odd != 0;
    range.even = even != 0;
    const std::vector<int> pages = PageMarkPages(range, document ? document->GetPageCount() : 0);
    return std::find(pages.begin(), pages.end(), page_) != pages.end();
}

// At a ratio of 1 a page of 612 x 792 points is naturally 816 x 1056 pixels. In a control of 300 x
// 400 the insets leave 284 x 384, the width limits, and the result is 284 x 368. The lower bound
// of 1 keeps the bitmap from having no size when the control is smaller than its insets.
QSize PageDesignPreview::FittedSize(float pageWidth, float pageHeight) const {
    const qreal ratio = devicePixelRatioF();
    const QSizeF room = QSizeF(width() - 2 * kInset, height() - 2 * kInset) * ratio;
    QSizeF natural(pageWidth / kPointsPerInch * kScreenDpi * ratio, pageHeight / kPointsPerInch * kScreenDpi * ratio);
    if (natural.width() > room.width() || natural.height() > room.height())
        natural = natural.scaled(room, Qt::KeepAspectRatio);
    return QSize(std::max(1, qRound(natural.width())), std::max(1, qRound(natural.height())));
}

void PageDesignPreview::Refresh() {
    IPDF_Document* document = designer_.GetDocument();
    EngineHandle<IPDF_Page> page(document ? document->LoadPage(page_) : nullptr);
    if (!page) {
        picture_ = QImage();
        update();
        return;
    }
    // Kept for paintEvent, which needs the size in points to place the guides.
    pagePoints_ = QSizeF(page->GetWidth(), page->GetHeight());
    const QSize size = FittedSize(page->GetWidth(), page->GetHeight());
    // A page outside the range shows as the document has it.
    if (IsPageInRange()) {
        IPDF_DIBitmap* bitmap = designer_.RenderPreview(markType_, page.get(), 0, 0, size.width(), size.height(), 0);
        picture_ = bitmap ? BitmapPixels(*bitmap).copy() : QImage();
    } else {
        picture_ = PlainPage(*page, size);
    }
    // With a ratio of 2, a picture 568 pixels wide is painted 284 units wide, at full sharpness.
    picture_.setDevicePixelRatio(devicePixelRatioF());
    update();
}

void PageDesignPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Refresh();
}

void PageDesignPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColor(theme_slot::kPanelBackground));
    if (picture_.isNull())
        return;
    const QSizeF shown = picture_.deviceIndependentSize();
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    const QRectF pageRect(origin, shown);
    painter.fillRect(pageRect, Qt::white);
    painter.drawImage(pageRect, picture_);
    painter.setPen(QPen(ThemeColor(theme_slot::kLine), 1));
    // A one-unit pen draws the right and bottom lines just outside the rectangle, so it is shrunk
    // by 1 to keep the border on the page.
    painter.drawRect(pageRect.adjusted(0, 0, -1, -1));
    if (!guides_ || pagePoints_.isEmpty())
        return;
    // Logical units per point: 284 units for 612 points give about 0.464, so a 72-point margin
    // lies about 33.4 units from its edge. The test above also keeps the width from being zero
    // here.
    const qreal scale = shown.width() / pagePoints_.width();
    QPen dotted(ThemeColor(theme_slot::kLine), 1, Qt::DotLine);
    painter.setPen(dotted);
    const qreal left = pageRect.left() + guides_->left * scale;
    const qreal right = pageRect.right() - guides_->right * scale;
    const qreal top = pageRect.top() + guides_->top * scale;
    const qreal bottom = pageRect.bottom() - guides_->bottom * scale;
    painter.drawLine(QPointF(left, pageRect.top()), QPointF(left, pageRect.bottom()));
    painter.drawLine(QPointF(right, pageRect.top()), QPointF(right, pageRect.bottom()));
    painter.drawLine(QPointF(pageRect.left(), top), QPointF(pageRect.right(), top));
    painter.drawLine(QPointF(pageRect.left(), bottom), QPointF(pageRect.right(), bottom));
}
