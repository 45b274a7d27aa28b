// The boundary between MuPDF's longjmp errors and the engine's C++ code.
//
// MuPDF unwinds with longjmp, which skips C++ destructors. Every MuPDF call that can
// throw runs inside TryMu, whose body holds nothing with a destructor: only MuPDF
// handles and plain values, captured by reference from the caller.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <string>

#include "core/engine_context.h"

namespace pdsdk {

// What MuPDF threw: its error code (FZ_ERROR_*) and message.
struct MuError {
    int code = FZ_ERROR_NONE;
    std::string message;
};

// Runs body under fz_try; answers false when MuPDF threw, or when there is no context.
template <typename Body>
bool TryMu(fz_context* ctx, Body&& body) {
    if (!ctx)
        return false;
    bool ok = true;
    fz_try(ctx) { body(); }
    fz_catch(ctx) { ok = false; }
    return ok;
}

// The same, keeping what was thrown in error (cleared when nothing was).
template <typename Body>
bool TryMu(fz_context* ctx, MuError& error, Body&& body) {
    error = MuError{};
    if (!ctx) {
        error = MuError{FZ_ERROR_GENERIC, "no engine context"};
        return false;
    }
    int code = FZ_ERROR_NONE;
    fz_try(ctx) { body(); }
    fz_catch(ctx) { code = fz_caught(ctx); }
    if (code == FZ_ERROR_NONE)
        return true;
    error.code = code;
    error.message = fz_caught_message(ctx);
    return false;
}

// Holds one of MuPDF's locks (FZ_LOCK_*) for its scope; FZ_LOCK_FREETYPE guards every
// call into FreeType on a face MuPDF loaded.
class MuLock {
public:
    MuLock(fz_context* ctx, int lock) : ctx_(ctx), lock_(lock) { fz_lock(ctx_, lock_); }
    ~MuLock() { fz_unlock(ctx_, lock_); }
    MuLock(const MuLock&) = delete;
    MuLock& operator=(const MuLock&) = delete;

private:
    fz_context* ctx_;
    int lock_;
};

// Owning handles for MuPDF objects, dropped with the calling thread's context. Without a
// context (an object released after the engine stopped) the object is left undropped.
template <typename T, void (*Drop)(fz_context*, T*)>
struct MuDeleter {
    void operator()(T* p) const {
        if (fz_context* ctx = p ? Ctx() : nullptr)
            Drop(ctx, p);
    }
};

template <typename T, void (*Drop)(fz_context*, T*)>
using MuPtr = std::unique_ptr<T, MuDeleter<T, Drop>>;

using PdfDocumentPtr = MuPtr<pdf_document, pdf_drop_document>;
using PdfObjPtr = MuPtr<pdf_obj, pdf_drop_obj>;
using FzStreamPtr = MuPtr<fz_stream, fz_drop_stream>;
using FzBufferPtr = MuPtr<fz_buffer, fz_drop_buffer>;
using FzPixmapPtr = MuPtr<fz_pixmap, fz_drop_pixmap>;
using FzFontPtr = MuPtr<fz_font, fz_drop_font>;

inline void DropPdfPage(fz_context* ctx, pdf_page* page) { fz_drop_page(ctx, &page->super); }
using PdfPagePtr = MuPtr<pdf_page, DropPdfPage>;

}  // namespace pdsdk
