// Everything Sign adds to the document before it is written: the signature field (the page's
// unsigned one, else a new one) with its appearance, the signature dictionary it holds as its value, and for a certification the
// catalog's "Perms".
#pragma once

#include <mupdf/pdf.h>

class DocumentFonts;
struct PdfSignInfo;

namespace pdsdk {

// Adds the objects for a signature over rect (of some width and height) on the page, in
// unsignedWidget (a signature field of the page holding no signature) when given, else in a
// new field, with room for contentsLength hexadecimal digits of signature. The signature dictionary's object
// number, or 0 when MuPDF fails, which may leave part of the objects in the document.
int AddSignatureObjects(DocumentFonts* fonts, pdf_document* doc, pdf_obj* pageDict, const fz_rect& rect,
                        pdf_obj* unsignedWidget, const PdfSignInfo& info, int contentsLength);

}  // namespace pdsdk
