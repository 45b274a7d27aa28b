// Whether the updates appended after a signed revision only fill forms or add signatures.
#pragma once

#include <cstdint>

#include "mupdf/pdf.h"

namespace pdsdk {

// signedEnd: the file offset where the signed bytes end; each "startxref" after it ends one
// later update. True when every object the later
// updates define is new, a signature, a form field or widget, the form's dictionary or its
// field list, or a page or the catalog changed only in its annotations or form entry (new
// annotations being widgets). MuPDF error discipline: may throw.
bool LaterUpdatesOnlyFillForms(fz_context* ctx, pdf_document* doc, int64_t signedEnd);

}  // namespace pdsdk
