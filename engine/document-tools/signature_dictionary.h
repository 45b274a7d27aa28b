// The signature dictionary Sign adds: filter, signer texts, signing time, and the
// placeholders for the byte range and the signature; and the certification that makes it
// the document's DocMDP signature.
#pragma once

#include <mupdf/pdf.h>

#include "core/mupdf_guard.h"

struct PdfSignInfo;

namespace pdsdk {

// A new indirect signature dictionary with "Contents" and "ByteRange" placeholders, the first
// entries after its filter names, so that the signer's texts always follow them in the file.
// Null when MuPDF fails.
PdfObjPtr AddSignatureDictionary(pdf_document* doc, const PdfSignInfo& info, int contentsLength);

// Makes signature a certification signature with the DocMDP permission: its "Reference"
// names the DocMDP transform, and the catalog's "Perms" (replaced when there is one) names
// the signature. False when MuPDF fails.
bool CertifyDocument(pdf_document* doc, pdf_obj* signature, int permission);

}  // namespace pdsdk
