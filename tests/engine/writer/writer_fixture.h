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

CPDF_ColorState Colors(const CPDF_Color& fill, const CPDF_Color& stroke);

// A page of a scratch document with an empty object list, and the fonts to fill it with.
class WriterPage {
public:
    WriterPage();

    ScratchPdf& Pdf() { return pdf_; }
    CPDF_Page& Page() { return *page_; }
    CPDF_DocFonts& Fonts() { return fonts_; }
    pdf_obj* PageDict() const { return pageDict_; }

    // Helvetica as a font dictionary of the document.
    std::shared_ptr<CPDF_Font> Helvetica();

    // A filled or stroked rectangle in page space.
    CPDF_PathObject& AddRect(float x, float y, float w, float h, const CPDF_ColorState& colors,
                             CPDF_FillRule fill = CPDF_FillRule::kWinding, bool stroke = false);
    // ASCII text in Helvetica at (x, y).
    CPDF_TextObject& AddText(const std::string& text, float x, float y, float size, const CPDF_ColorState& colors);

    // The list written by a fresh writer; failed is set when the writer failed.
    std::string Written(bool* failed = nullptr);
    // The page's content after a WritePage.
    std::string StoredContent();

private:
    ScratchPdf pdf_;
    CPDF_DocFonts fonts_;
    pdf_obj* pageDict_;
    std::unique_ptr<CPDF_Page> page_;
    std::shared_ptr<CPDF_Font> helvetica_;
};

}  // namespace writer_test
