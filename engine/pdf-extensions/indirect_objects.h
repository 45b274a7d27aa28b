// Turns the nested objects of a resource into indirect objects, so that the resource can be
// shared between pages and forms and written out as separate objects.
//
// MuPDF error discipline: may throw; run it inside pdsdk::TryMu.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// Walks everything reachable from root through direct objects and references. A direct
// dictionary found in an array or a dictionary becomes an indirect object (its container
// then holds a reference to it) when dictionaries is true; streams are always indirect in
// MuPDF. The root itself is left as it is. Every indirect object is visited once, so shared
// objects and reference cycles are walked without repetition; references that cannot be
// resolved are skipped.
void MakeObjectsIndirect(fz_context* ctx, pdf_document* doc, pdf_obj* root, bool dictionaries);

}  // namespace pdsdk
