// Copyable counted references to MuPDF objects, for the page-object model's values.
//
// Copying a reference keeps the object once more, destroying it drops it; keeping and
// dropping never throw, so these references may live anywhere outside TryMu bodies.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <utility>

#include "core/engine_context.h"

namespace pdsdk {

template <typename T, T* (*KeepFn)(fz_context*, T*), void (*DropFn)(fz_context*, T*)>
class MuRef {
public:
    MuRef() = default;
    // Takes a reference of its own to p (which the caller keeps).
    static MuRef Keep(T* p) { return MuRef(p ? KeepFn(Ctx(), p) : nullptr); }
    // Takes over the caller's reference to p.
    static MuRef Adopt(T* p) { return MuRef(p); }

    MuRef(const MuRef& other) : p_(other.p_ ? KeepFn(Ctx(), other.p_) : nullptr) {}
    MuRef(MuRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    MuRef& operator=(MuRef other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    // Without a context (released after the engine stopped) the object is left undropped.
    ~MuRef() {
        if (fz_context* ctx = p_ ? Ctx() : nullptr)
            DropFn(ctx, p_);
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const MuRef& other) const { return p_ == other.p_; }
    void reset() { *this = MuRef(); }

private:
    explicit MuRef(T* p) : p_(p) {}

    T* p_ = nullptr;
};

using PdfRef = MuRef<pdf_obj, pdf_keep_obj, pdf_drop_obj>;
using ColorSpaceRef = MuRef<fz_colorspace, fz_keep_colorspace, fz_drop_colorspace>;
using ImageRef = MuRef<fz_image, fz_keep_image, fz_drop_image>;
using ShadeRef = MuRef<fz_shade, fz_keep_shade, fz_drop_shade>;
using BufferRef = MuRef<fz_buffer, fz_keep_buffer, fz_drop_buffer>;
using FontDescRef = MuRef<pdf_font_desc, pdf_keep_font, pdf_drop_font>;

}  // namespace pdsdk
