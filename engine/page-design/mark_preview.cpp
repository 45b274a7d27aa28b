/*
 * Draws a page as it would look with a mark, working on a one-page scratch document. Each
 * RenderPreview builds a ScratchPage from the source dictionary, gives a temporary element a copy
 * of the settings, and lets Preview replace the mark, write the content and render. A failed copy
 * or parse leaves the scratch page without page objects, and that state makes the later steps
 * answer null. The resulting picture is kept in the settings object, which lends it to the caller.
 */
#include "page-design/mark_preview.h"

#include "page-design/background_element.h"
#include "page-design/header_footer_element.h"
#include "page-design/page_picture.h"
#include "pdf-extensions/content_writer.h"
#include "core/page_geometry.h"

namespace pdsdk {

namespace {

PdfDocumentPtr NewScratchDocument() {
    fz_context* ctx = Ctx();
    pdf_document* doc = nullptr;
    TryMu(ctx, [&] { doc = pdf_create_document(ctx); });
    return PdfDocumentPtr(doc);
}

}  // namespace

// The document comes first because the importer is constructed on it. When it could not be
// created, everything after stays empty and Preview answers null.
ScratchPage::ScratchPage(pdf_obj* source) : doc_(NewScratchDocument()), import_(doc_.get()) {
    if (!doc_ || !source)
        return;
    fz_context* ctx = Ctx();
    pdf_document* doc = doc_.get();
    ObjectImport* importer = &import_;
    pdf_obj* copy = nullptr;
    pdf_obj* page = nullptr;
    const bool ok = TryMu(ctx, [&] {
        const int n = pdf_dict_len(ctx, source);
        copy = pdf_new_dict(ctx, doc, n + 4);
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, source, i);
            // /Parent leads to the source's page tree, so copying it would pull in the other pages
            // too; inserting the page below gives the copy a new parent.
            if (!pdf_name_eq(ctx, key, PDF_NAME(Parent)))
                pdf_dict_put_drop(ctx, copy, key, importer->Copy(pdf_dict_get_val(ctx, source, i)));
        }
        // Without its old parent the copy can no longer inherit, so values found higher up in the
        // source tree are written onto the page itself.
        for (pdf_obj* key : {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)}) {
            pdf_obj* inherited = pdf_dict_get(ctx, copy, key) ? nullptr : pdf_dict_get_inheritable(ctx, source, key);
            if (inherited)
                pdf_dict_put_drop(ctx, copy, key, importer->Copy(inherited));
        }
        pdf_dict_put(ctx, copy, PDF_NAME(Type), PDF_NAME(Page));
        page = pdf_add_object(ctx, doc, copy);
        pdf_insert_page(ctx, doc, -1, page);
    });
    // Both references are handled before the result is checked, so a throw halfway through the
    // copy leaks neither.
    pdf_drop_obj(ctx, copy);
    pageDict_.reset(page);
    if (!ok)
        return;
    // The page objects receive this font table, so it is bound to the scratch document before the
    // content is parsed.
    fonts_.Bind(doc);
    page_ = std::make_unique<PageContentObjects>(&fonts_, page);
    page_->ParseContent();
    // Preview rewrites the page from its parsed objects, so a partly read page would lose content;
    // with no page object it draws nothing instead.
    if (!page_->IsComplete())
        page_.reset();
}

std::shared_ptr<PdfFont> ScratchPage::ImportFont(const std::shared_ptr<PdfFont>& font) {
    if (!font || !font->Dict() || !page_)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* source = font->Dict();
    ObjectImport* importer = &import_;
    pdf_obj* copy = nullptr;
    if (!TryMu(ctx, [&] { copy = importer->Copy(source); }))
        return nullptr;
    // Takes over the copied reference, which is released on return, after the font table has
    // looked the font up.
    PdfObjPtr held(copy);
    return fonts_.GetFont(copy);
}

PixmapRef ScratchPage::Preview(MarkElement& element, int pageIndex, int pageCount, int x, int y, int width, int height,
                               int rotation) {
    if (!page_ || width <= 0 || height <= 0)
        return {};
    // The old marks go first, so the picture shows the new settings alone and not on top of an
    // earlier mark.
    element.RemoveFromPage(*page_, element.KindName(), false);
    element.BuildOnPage(*page_, pageIndex, pageCount, true);
    ContentWriter writer(page_.get());
    // Rendering reads the document and not the parsed objects, so the changes must be written back
    // before drawing.
    if (!writer.WritePage())
        return {};
    return Render(x, y, width, height, rotation);
}

PixmapRef ScratchPage::Render(int x, int y, int width, int height, int rotation) {
    PagePicture picture;
    picture.width = width;
    picture.height = height;
    picture.colours = fz_device_bgr(Ctx());
    picture.onWhite = true;
    picture.withAnnotations = true;
    const fz_matrix display = DisplayMatrix(ReadPageGeometry(pageDict_.get()), x, y, width, height, rotation);
    // The scratch document holds only the copied page, so the index is 0 whatever page number the
    // mark shows.
    return PixmapRef::Adopt(DrawPdfPage(doc_.get(), 0, display, picture).release());
}

}  // namespace pdsdk

using pdsdk::ScratchPage;

// The returned pixmap is borrowed from previewBitmap: the next preview on these settings replaces
// it, so a caller needing it longer must keep its own reference.
fz_pixmap* BackgroundSettings::RenderPreview(const PreviewPage& page, int x, int y, int width, int height,
                                             int rotation) {
    ScratchPage scratch(page.dict);
    BackgroundElement element(scratch.Document());
    element.Background() = *this;
    previewBitmap = scratch.Preview(element, page.index, page.count, x, y, width, height, rotation);
    return previewBitmap.get();
}

fz_pixmap* WatermarkSettings::RenderPreview(const PreviewPage& page, int x, int y, int width, int height,
                                            int rotation) {
    ScratchPage scratch(page.dict);
    // Declared after scratch, so the element is destroyed while the document it points to still
    // exists.
    WatermarkElement element(scratch.Document());
    element.Watermark() = *this;
    // Must follow the assignment above, which would otherwise put back the font of the source
    // document.
    element.Watermark().font = scratch.ImportFont(font);
    previewBitmap = scratch.Preview(element, page.index, page.count, x, y, width, height, rotation);
    return previewBitmap.get();
}

// These numbers replace the page's own in later previews; a count of 0 or less switches back to
// the page's.
void HeaderFooterSettings::SetPreviewContext(int pageIndex, int pageCount) {
    previewPageIndex = pageIndex;
    previewPageCount = pageCount;
}

fz_pixmap* HeaderFooterSettings::RenderPreview(const PreviewPage& page, int x, int y, int width, int height,
                                               int rotation) {
    ScratchPage scratch(page.dict);
    // The Bates settings are those that hang their header below the margin.
    std::unique_ptr<HeaderFooterElement> element = hangBelowMargin
                                                       ? std::make_unique<BatesNumberElement>(scratch.Document())
                                                       : std::make_unique<HeaderFooterElement>(scratch.Document());
    element->HeaderFooter() = *this;
    element->HeaderFooter().font = scratch.ImportFont(font);
    // With a context of index 4 and count 20, the page's content is drawn but its mark is built
    // for index 4 of 20, whatever the page's own position.
    const bool context = previewPageCount > 0;
    previewBitmap = scratch.Preview(*element, context ? previewPageIndex : page.index,
                                    context ? previewPageCount : page.count, x, y, width, height, rotation);
    return previewBitmap.get();
}
