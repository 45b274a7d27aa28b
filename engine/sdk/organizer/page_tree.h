// Small page-tree services shared by the page organiser's operations.
//
// Functions marked "may throw" raise MuPDF errors: call them inside pdsdk::TryMu.
#pragma once

#include <mupdf/pdf.h>

namespace organizer {

// The object number of an indirect reference or of a loaded indirect object.
int ObjectNumber(fz_context* ctx, pdf_obj* obj);

// The page's own value for key, or the nearest ancestor's; null when the page is not a
// /Type /Page with a /Parent dictionary, or when no one holds the key. May throw.
pdf_obj* InheritedPageValue(fz_context* ctx, pdf_obj* page, pdf_obj* key);

// Gives MuPDF's open pages their new numbers after the page tree changed. May throw.
void SyncOpenPages(fz_context* ctx, pdf_document* doc);

}  // namespace organizer
