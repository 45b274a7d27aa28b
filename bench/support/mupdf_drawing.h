// Calling MuPDF from a bench, and drawing one page at a resolution through it directly, as `mutool draw` does, the same
// way in every bench that compares it with the engine inside its process: fz_run_page into a draw device over a white
// RGB pixmap.
#pragma once

#include <mupdf/fitz.h>

namespace bench {

// Runs body under fz_try; false when MuPDF threw. MuPDF unwinds by longjmp: the body holds
// only MuPDF handles and plain values, captured by reference from the caller.
template <typename Body>
bool MuPdfTry(fz_context* ctx, Body&& body) {
    bool ok = true;
    fz_try(ctx) { body(); }
    fz_catch(ctx) { ok = false; }
    return ok;
}

// Draws the page of the document on the context; false when MuPDF threw.
bool MuPdfDrawPage(fz_context* ctx, fz_document* document, int index, float dpi);

}  // namespace bench
