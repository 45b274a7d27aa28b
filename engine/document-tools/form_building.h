// Building blocks of the forms the signer writes: new form XObjects and the objects that
// draw them.
#pragma once

#include <memory>

#include <mupdf/pdf.h>

class DocumentFonts;
class FormContentObjects;
class PageFormObject;

namespace pdsdk {

// A form XObject of doc with an empty content stream whose dictionary is dict, which the
// caller has filled with the form's other entries (BBox among them) and keeps its reference
// to; Type and Subtype are set here. Null when MuPDF fails.
std::shared_ptr<FormContentObjects> AddFormXObject(DocumentFonts* fonts, pdf_document* doc, pdf_obj* dict);

// An object that draws form with the matrix, in the default graphic state, its bounds computed.
std::unique_ptr<PageFormObject> DrawForm(std::shared_ptr<FormContentObjects> form, const fz_matrix& matrix);

}  // namespace pdsdk
