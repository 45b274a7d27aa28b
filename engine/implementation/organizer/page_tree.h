// Small page-tree services shared by the page organiser's operations.
//
// Functions marked "may throw" raise MuPDF errors: call them inside pdsdk::TryMu.
#pragma once

#include <mupdf/pdf.h>

namespace organizer {

// The object number of an indirect reference or of a loaded indirect object.
int ObjectNumber(fz_context* ctx, pdf_obj* obj);

// Where kids holds a reference to page; -1 when it holds none.
int IndexInKids(fz_context* ctx, pdf_obj* kids, pdf_obj* page);

// Gives MuPDF's open pages their new numbers after the page tree changed. May throw.
void SyncOpenPages(fz_context* ctx, pdf_document* doc);

}  // namespace organizer
