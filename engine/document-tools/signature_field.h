// The signature field Sign fills: a field of the page over the same rectangle that holds no
// signature yet, or a new widget that is also the field, listed in the document's interactive
// form and among the page's annotations.
#pragma once

#include <set>
#include <string>

#include <mupdf/pdf.h>

#include "core/mupdf_guard.h"

namespace pdsdk {

// The full names of the fields and field nodes listed under the form's "Fields".
std::set<std::string> FieldNames(pdf_document* doc);

// The first of "Signature_0", "Signature_1", ... that is not among names.
std::string FirstFreeSignatureName(const std::set<std::string>& names);

// A new signature widget over rect on the page, named with the first free signature name;
// the interactive form (made with default resources when the document has none) lists it
// and carries SigFlags 3 (signatures exist, append only), and the page's "Annots" end with
// it. Null when MuPDF fails, which may leave part of this done.
PdfObjPtr AddSignatureWidget(pdf_document* doc, pdf_obj* pageDict, const fz_rect& rect);

// The widget among the page's "Annots" over rect (each side within half a point) that is
// itself a named signature field holding no signature. Null when the page has none.
PdfObjPtr FindUnsignedSignatureWidget(pdf_obj* pageDict, const fz_rect& rect);

// Makes the interactive form list the widget (when it is a top-level field) and carry
// SigFlags 3. False when MuPDF fails.
bool ListSignatureField(pdf_document* doc, pdf_obj* widget);

}  // namespace pdsdk
