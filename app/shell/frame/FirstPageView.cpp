/*
 * Paints a document's first page centred on a grey ground, inside a fixed margin. The drawn page
 * is kept in page_ and rendered again during painting when it is missing or matches the area in
 * neither width nor height. When rendering yields a null image, the page count is written instead.
 */
#include "shell/frame/FirstPageView.h"

#include <QPainter>

#include <cstring>
#include <memory>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"

namespace {

constexpr int kMargin = 16;

template <typename T>
struct Releaser {
    void operator()(T* object) const { object->Release(); }
};
template <typename T>
using EnginePtr = std::unique_ptr<T, Releaser<T>>;

}  // namespace

// The document is borrowed and read again while painting, so it must stay alive until SetDocument
// replaces it or the view goes.
FirstPageView::FirstPageView(IPDF_Document* document, QWidget* parent) : QWidget(parent), document_(document) {
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FirstPageView::SetDocument(IPDF_Document* document) {
    document_ = document;
    // Without this the old document's page would stay, since its size still matches the area.
    page_ = QImage();
    update();
}

QImage FirstPageView::RenderFirstPage(IPDF_Document* document, const QSize& size) {
    if (!document || document->GetPageCount() < 1 || size.isEmpty())
        return {};
    EnginePtr<IPDF_Page> page(document->LoadPage(0));
    if (!page)
        return {};
    const double pageWidth = page->GetWidth();
    const double pageHeight = page->GetHeight();
    if (pageWidth <= 0 || pageHeight <= 0)
        return {};
    // The smaller ratio keeps the whole page visible: a 600 x 800 page in a 300 x 600 area gives
    // 0.5 and 0.75, so 0.5 is used and the image is 300 x 400.
    const double scale = std::min(size.width() / pageWidth, size.height() / pageHeight);
    const int width = std::max(1, static_cast<int>(pageWidth * scale));
    const int height = std::max(1, static_cast<int>(pageHeight * scale));

    EnginePtr<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EnginePtr<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapRgb32, width, height));
    EnginePtr<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!matrix || !bitmap || !context || !page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0))
        return {};
    // Filled with white first, so that parts the page does not paint come out as paper.
    bitmap->Clear(0xFFFFFFFF);
    context->AddPageLayer(page.get(), matrix.get());
    context->RenderToBitmap(bitmap.get(), matrix.get(), RenderOptionRecord{0, 0xFFFFFF, 0, 0});

    QImage image(width, height, QImage::Format_RGB32);
    const int rowBytes = width * 4;
    // Copied row by row, because the engine's pitch and the QImage's row length may differ.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bitmap->GetBuffer() + static_cast<ptrdiff_t>(y) * bitmap->GetPitch(), rowBytes);
    return image;
}

void FirstPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE6, 0xE6, 0xE6));
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (page_.isNull() || (page_.width() != area.width() && page_.height() != area.height()))
        page_ = RenderFirstPage(document_, area.size());
    if (page_.isNull()) {
        const int pages = document_ ? document_->GetPageCount() : 0;
        painter.drawText(rect(), Qt::AlignCenter, tr("%n page(s)", nullptr, pages));
        return;
    }
    const QPoint at(area.left() + (area.width() - page_.width()) / 2, area.top() + (area.height() - page_.height()) / 2);
    painter.drawImage(at, page_);
}
