// The signature field Sign adds: a widget that is also the field, listed in the document's
// interactive form and among the page's annotations.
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

}  // namespace pdsdk
