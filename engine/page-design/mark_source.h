// Filling a mark's form XObject from the file a background or watermark shows: a page of
// a PDF file or an image. Only files the user picked are opened: a name read from a
// document's settings is a label (MarkSource::labelOnly) and opens nothing; such a source
// draws again what the document's mark draws (MarkSource::documentForm).
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "page-design/mark_settings.h"

namespace pdsdk {

// What the file is by its first bytes: MarkSource::kPdf for "%PDF-", kImage for another
// readable file (GIF excepted), kNone when it cannot be read or is a GIF.
int SniffSourceKind(const std::u16string& path);

// Fills the empty form from the source; answers the content box in form space, empty when
// the source cannot be used (nothing is then left in the form). For a preview, a PDF page
// is drawn as the picture MarkSource::RenderPage makes of it.
fz_rect BuildSourceForm(pdf_document* doc, pdf_obj* formStream, const MarkSource& source, bool preview);

}  // namespace pdsdk
