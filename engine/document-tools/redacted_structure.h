// Taking a redacted annotation out of the document's logical structure: an element that still
// pointed at it would keep the annotation, and what it said, in the file.
#pragma once

#include <mupdf/pdf.h>

namespace doctools {

// Removes the object references in the structure tree that point at the annotation, the
// structure elements that held nothing else (up to the root, which stays), and the entry of
// the parent tree under the annotation's StructParent key. The annotation itself stays in the
// page's /Annots; the caller removes it. May throw MuPDF errors.
void ForgetRedactedStructure(fz_context* ctx, pdf_document* doc, pdf_obj* annot);

}  // namespace doctools
