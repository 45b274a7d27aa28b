// The page designer's previews: a page drawn with the mark of a type, built on a scratch
// copy of the page.
#include "implementation/document.h"
#include "implementation/page.h"
#include "implementation/page_designer.h"

// The designer keeps ownership of the returned bitmap, which lasts until the next preview of the
// same type. Null means a missing page, an unknown type or a failed rendering.
IPDF_DIBitmap* PageDesignerImpl::RenderPreview(int type, IPDF_Page* page, int x, int y, int width, int height,
                                               int rotation) {
    MarkElement* element = Element(type);
    if (!page || !element)
        return nullptr;
    FollowDocument();
    auto* impl = static_cast<PageImpl*>(page);
    const PreviewPage shown{impl->PageObj(), impl->Index(), impl->Document()->GetPageCount()};
    // The old bitmap only borrows pixels that the settings own, so it goes before rendering can
    // replace them. After a failure no earlier preview is left either.
    previews_[type].reset();
    fz_pixmap* pixmap = element->Settings().RenderPreview(shown, x, y, width, height, rotation);
    if (!pixmap)
        return nullptr;
    previews_[type].reset(
        EngineBitmap::Borrow(kBitmapArgb, pixmap->w, pixmap->h, static_cast<int>(pixmap->stride), pixmap->samples));
    return previews_[type].get();
}

void PageDesignerImpl::SetPreviewContext(int type, int pageIndex, int pageCount) {
    if (MarkElement* element = Element(type))
        element->Settings().SetPreviewContext(pageIndex, pageCount);
}
