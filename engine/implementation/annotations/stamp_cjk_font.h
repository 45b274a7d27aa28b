// The Chinese face stamps draw characters with that Helvetica has not.
#pragma once

#include <mupdf/pdf.h>

#include <string>

#include "core/mupdf_guard.h"

// The font dictionary of an installed Simplified-Chinese face, whose codes are GBK; null
// when no such face is installed. The font of an existing stamp appearance (its /F2) is
// used again rather than written anew.
pdsdk::PdfObjPtr LoadStampCjkFont(pdf_document* doc, pdf_obj* annotDict);

// The GBK codes of one character, empty when GBK has none.
std::string GbkCodes(char32_t c);
