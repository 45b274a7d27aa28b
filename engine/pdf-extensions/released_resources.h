// Letting go of what a page stopped drawing. A page whose content was erased gets resources
// of its own, but the dictionary it shared with other pages (or inherited from the page tree)
// still names the image or form it drew, so the erased content would stay in the file
// through those pages although none of them draws it.
//
// These functions do not throw: they catch MuPDF's errors themselves.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <set>

namespace pdsdk {

// The objects the page's resources name directly (the references held by its type
// dictionaries, inherited ones included), by object number.
std::set<int> NamedResourceObjects(fz_context* ctx, pdf_obj* page);

// Takes every entry that refers to one of released out of the type dictionaries the
// document's pages hold, unless some content drawing with that dictionary (a page, a form or
// pattern it draws, an annotation's appearance) names the entry. A dictionary used by
// content that cannot be read whole keeps everything. Answers how many entries went.
int DropUnnamedEntries(fz_context* ctx, pdf_document* doc, const std::set<int>& released);

}  // namespace pdsdk
