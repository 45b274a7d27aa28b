// Previews of page marks: the page is copied into a scratch document of its own, the mark
// is built on the copy, and the copy is drawn. The page and its document are only read.
#pragma once

#include <memory>

#include "page-design/mark_settings.h"
#include "page-design/object_import.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/pdf_page.h"

class MarkElement;

namespace pdsdk {

class ScratchPage {
public:
    // Copies the page dictionary, with what it inherits and every object it reaches.
    explicit ScratchPage(pdf_obj* pageDict);
    ScratchPage(const ScratchPage&) = delete;
    ScratchPage& operator=(const ScratchPage&) = delete;

    pdf_document* Document() const { return doc_.get(); }
    // A font of another document as a font of the scratch document; null for null.
    std::shared_ptr<PdfFont> ImportFont(const std::shared_ptr<PdfFont>& font);
    // Takes the copy's marks of the element's kind off, as an update does, builds the
    // element's mark for the page number and count given, and draws the copy with its
    // annotations on white into a width by height picture (B G R A), the page placed as
    // DisplayMatrix places it. Null when the page could not be copied or read in full, or
    // the size is empty.
    PixmapRef Preview(MarkElement& element, int pageIndex, int pageCount, int x, int y, int width, int height,
                      int rotation);

private:
    PixmapRef Render(int x, int y, int width, int height, int rotation);

    PdfDocumentPtr doc_;
    DocumentFonts fonts_;
    ObjectImport import_;
    PdfObjPtr pageDict_;
    std::unique_ptr<PageContentObjects> page_;
};

}  // namespace pdsdk
