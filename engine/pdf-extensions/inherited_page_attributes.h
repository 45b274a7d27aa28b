// The attributes a page takes from its page tree (MediaBox, Resources, CropBox, Rotate), made
// its own before it moves to another parent or is copied.
//
// Functions marked "may throw" raise MuPDF errors: call them inside pdsdk::TryMu.
#pragma once

#include <mupdf/pdf.h>

namespace pdfext {

// Gives target the page attributes source inherits from its page tree (MediaBox,
// Resources, CropBox falling back to the MediaBox, Rotate falling back to 0) where target
// has none of its own; nothing when source inherits no MediaBox or no Resources. copy makes
// the value target holds. May throw.
using ValueCopier = pdf_obj* (*)(fz_context* ctx, pdf_obj* value, void* state);
void FillInheritedAttributes(fz_context* ctx, pdf_obj* source, pdf_obj* target, ValueCopier copy, void* state);

// Makes the attributes the page inherits from its page tree its own, before it changes
// parent. May throw.
void MakeInheritedExplicit(fz_context* ctx, pdf_obj* page);

}  // namespace pdfext
