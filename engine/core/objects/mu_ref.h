// Copyable counted references to MuPDF objects, for the page-object model's values.
//
// A reference holds one MuPDF reference to its object, shared by all its copies: copying
// counts in C++, not in MuPDF. MuPDF counts references to a pdf_obj in 16 bits, and a count
// that overflows never reaches 0 again, so copies of a list drawn tens of thousands of times
// (forms that draw forms) must not each keep the object. Keeping and dropping never throw,
// so these references may live anywhere outside TryMu bodies.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>

#include "core/engine_context.h"

namespace pdsdk {

template <typename T, T* (*KeepFn)(fz_context*, T*), void (*DropFn)(fz_context*, T*)>
class MuRef {
public:
    MuRef() = default;
    // Takes a reference of its own to p (which the caller keeps).
    static MuRef Keep(T* p) { return Adopt(p ? KeepFn(Ctx(), p) : nullptr); }
    // Takes over the caller's reference to p.
    static MuRef Adopt(T* p) {
        MuRef ref;
        if (p)
            ref.p_ = std::shared_ptr<T>(p, Drop{});
        return ref;
    }

    T* get() const { return p_.get(); }
    T* operator->() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const MuRef& other) const { return p_ == other.p_; }
    void reset() { p_.reset(); }

private:
    // Without a context (released after the engine stopped) the object is left undropped.
    struct Drop {
        void operator()(T* p) const {
            if (fz_context* ctx = Ctx())
                DropFn(ctx, p);
        }
    };

    std::shared_ptr<T> p_;
};

using PdfRef = MuRef<pdf_obj, pdf_keep_obj, pdf_drop_obj>;
using ColorSpaceRef = MuRef<fz_colorspace, fz_keep_colorspace, fz_drop_colorspace>;
using ImageRef = MuRef<fz_image, fz_keep_image, fz_drop_image>;
using ShadeRef = MuRef<fz_shade, fz_keep_shade, fz_drop_shade>;
using BufferRef = MuRef<fz_buffer, fz_keep_buffer, fz_drop_buffer>;
using FontDescRef = MuRef<pdf_font_desc, pdf_keep_font, pdf_drop_font>;

}  // namespace pdsdk
