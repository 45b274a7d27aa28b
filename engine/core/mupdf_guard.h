// The boundary between MuPDF's longjmp errors and the engine's C++ code.
//
// MuPDF unwinds with longjmp, which skips C++ destructors. Every MuPDF call that can
// throw runs inside TryMu, whose body holds nothing with a destructor: only MuPDF
// handles and plain values, captured by reference from the caller.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>

#include "core/engine_context.h"

namespace pdsdk {

// Runs body under fz_try; answers false when MuPDF threw.
template <typename Body>
bool TryMu(fz_context* ctx, Body&& body) {
    bool ok = true;
    fz_try(ctx) { body(); }
    fz_catch(ctx) { ok = false; }
    return ok;
}

// Owning handles for MuPDF objects, dropped with the calling thread's context.
template <typename T, void (*Drop)(fz_context*, T*)>
struct MuDeleter {
    void operator()(T* p) const {
        if (p)
            Drop(Ctx(), p);
    }
};

template <typename T, void (*Drop)(fz_context*, T*)>
using MuPtr = std::unique_ptr<T, MuDeleter<T, Drop>>;

using PdfDocumentPtr = MuPtr<pdf_document, pdf_drop_document>;
using PdfObjPtr = MuPtr<pdf_obj, pdf_drop_obj>;
using FzStreamPtr = MuPtr<fz_stream, fz_drop_stream>;
using FzBufferPtr = MuPtr<fz_buffer, fz_drop_buffer>;
using FzPixmapPtr = MuPtr<fz_pixmap, fz_drop_pixmap>;

inline void DropPdfPage(fz_context* ctx, pdf_page* page) { fz_drop_page(ctx, &page->super); }
using PdfPagePtr = MuPtr<pdf_page, DropPdfPage>;

}  // namespace pdsdk
