// Object lists built by hand for the content writer's tests.
#pragma once

#include <memory>
#include <string>

#include "scratch_pdf.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/pdf_page.h"
#include "core/objects/text_object.h"

namespace writer_test {

SharedColorState Colors(const PaintColor& fill, const PaintColor& stroke);

// A page of a scratch document with an empty object list, and the fonts to fill it with.
class WriterPage {
public:
    WriterPage();

    ScratchPdf& Pdf() { return pdf_; }
    PageContentObjects& Page() { return *page_; }
    DocumentFonts& Fonts() { return fonts_; }
    pdf_obj* PageDict() const { return pageDict_; }

    // Helvetica as a font dictionary of the document.
    std::shared_ptr<PdfFont> Helvetica();

    // A filled or stroked rectangle in page space.
    PagePathObject& AddRect(float x, float y, float w, float h, const SharedColorState& colors,
                            PathFillRule fill = PathFillRule::kWinding, bool stroke = false);
    // ASCII text in Helvetica at (x, y).
    PageTextObject& AddText(const std::string& text, float x, float y, float size, const SharedColorState& colors);

    // The list written by a fresh writer; failed is set when the writer failed.
    std::string Written(bool* failed = nullptr);
    // The page's content after a WritePage.
    std::string StoredContent();

private:
    ScratchPdf pdf_;
    DocumentFonts fonts_;
    pdf_obj* pageDict_;
    std::unique_ptr<PageContentObjects> page_;
    std::shared_ptr<PdfFont> helvetica_;
};

}  // namespace writer_test
