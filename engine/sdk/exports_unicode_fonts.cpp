// Identity-H fonts with a ToUnicode map, made from a font file.
#include <cstring>

#include "pdsdk_unicode_fonts.h"
#include "pdf-extensions/font_identity.h"
#include "sdk/document.h"

using namespace pdsdk;

namespace {

using FontPtr = MuPtr<fz_font, fz_drop_font>;

constexpr char kCollectionTag[] = "ttcf";

// Tells a collection, which can hold several faces, from a single font by the first four bytes. A
// font without a buffer in memory counts as single.
bool IsCollection(fz_context* ctx, fz_font* font) {
    if (!font->buffer)
        return false;
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, font->buffer, &data);
    // The size test comes first so that a shorter buffer is not read past its end.
    return size >= 4 && std::memcmp(data, kCollectionTag, 4) == 0;
}

}  // namespace

PDSDK_EXPORT IPDF_Font* PDSDK_AddUnicodeFont(IPDF_Document* document, const char* path, int faceIndex, int embed) {
    auto* impl = static_cast<CPDSDK_DocumentImpl*>(document);
    pdf_document* pdf = impl ? impl->Pdf() : nullptr;
    if (!pdf || !path || !*path || faceIndex < 0)
        return nullptr;
    fz_context* ctx = Ctx();
    fz_font* loaded = nullptr;
    if (!TryMu(ctx, [&] { loaded = fz_new_font_from_file(ctx, nullptr, path, faceIndex, 0); }) || !loaded)
        return nullptr;
    // Owns the loaded font from here on, so each later return drops it.
    FontPtr font(loaded);
    // The font program is embedded only if the caller asks, the file is not a collection and MuPDF
    // can write this font. Otherwise the dictionary is written without it.
    const bool keepProgram = embed != 0 && !IsCollection(ctx, loaded) && pdf_font_writing_supported(loaded);
    pdf_obj* written = nullptr;
    if (!TryMu(ctx, [&] {
            written = keepProgram ? pdf_add_cid_font(ctx, pdf, loaded)
                                  : AddIdentityFontWithoutProgram(ctx, pdf, loaded);
        }) ||
        !written)
        return nullptr;
    PdfObjPtr dict(written);
    return impl->WrapLibraryFont(dict.get());
}
