// Small page-tree services shared by the page organiser's operations.
//
// Functions marked "may throw" raise MuPDF errors: call them inside pdsdk::TryMu.
#pragma once

#include <mupdf/pdf.h>

namespace organizer {

// The object number of an indirect reference or of a loaded indirect object.
int ObjectNumber(fz_context* ctx, pdf_obj* obj);

// Gives target the page attributes source inherits from its page tree (MediaBox,
// Resources, CropBox falling back to the MediaBox, Rotate falling back to 0) where target
// has none of its own; nothing when source inherits no MediaBox or no Resources. copy makes
// the value target holds. May throw.
using ValueCopier = pdf_obj* (*)(fz_context* ctx, pdf_obj* value, void* state);
void FillInheritedAttributes(fz_context* ctx, pdf_obj* source, pdf_obj* target, ValueCopier copy, void* state);

// Makes the attributes the page inherits from its page tree its own, before it changes
// parent. May throw.
void MakeInheritedExplicit(fz_context* ctx, pdf_obj* page);

// Where kids holds a reference to page; -1 when it holds none.
int IndexInKids(fz_context* ctx, pdf_obj* kids, pdf_obj* page);

// Gives MuPDF's open pages their new numbers after the page tree changed. May throw.
void SyncOpenPages(fz_context* ctx, pdf_document* doc);

}  // namespace organizer
