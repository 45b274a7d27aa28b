// Lines of text laid out in a mark's form XObject, in a font of the document.
#pragma once

#include <memory>
#include <string>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "page-design/mark_fonts.h"

class DocumentFonts;
class PdfFont;
class FormContentObjects;

namespace pdsdk {

struct TextStyle {
    std::shared_ptr<PdfFont> font;
    float size = 12;
    uint32_t colour = 0;  // 0x00BBGGRR
};

// The font a mark's text uses when none was chosen: Helvetica, added to the document
// through the engine's standard-font dictionaries (the reference is the caller's).
pdf_obj* AddDefaultMarkFont(pdf_document* doc);

// Fills the empty form with one text object per line (lines split at CR LF): the last line
// on the baseline 0, each earlier line 12 points above the box of the one below, all
// starting at x 0. Writes the form's content stream and sets its /BBox to the box of the
// lines, which it answers (empty when nothing could be shown). A font without its program
// is written as the embedded copy markFonts gives for the text.
fz_rect LayoutTextForm(FormContentObjects& form, const std::u16string& text, const TextStyle& style,
                       MarkFonts& markFonts);

// A form over the stream, parsed from what the stream now holds.
std::shared_ptr<FormContentObjects> ReloadForm(DocumentFonts* fonts, pdf_obj* stream);

// Sets the stream's data, uncompressed.
bool SetStreamData(pdf_document* doc, pdf_obj* stream, const std::string& data);

}  // namespace pdsdk
