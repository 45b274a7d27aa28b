/*
 * Owns the font wrappers of a document and remembers which font dictionaries were written into its
 * PDF. Wrap reuses a wrapper where it can and otherwise falls through to Append. FindWritten and
 * RememberWritten both go through Bind first, so an entry is never answered for a PDF other than
 * the one it was recorded for.
 */
#include "implementation/font_list.h"

#include "implementation/font.h"

namespace pdsdk {

DocumentFontList::DocumentFontList() = default;

// Wrappers go before the PDF they were made from.
DocumentFontList::~DocumentFontList() {
    fonts_.clear();
    written_.clear();
    boundPdf_.reset();
}

FontImpl* DocumentFontList::Wrap(DocumentImpl* document, pdf_obj* fontDict) {
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    TryMu(ctx, [&] { dict = pdf_resolve_indirect_chain(ctx, fontDict); });
    // Wraps moves each wrapper to the current PDF before comparing. A dictionary that failed to
    // resolve is null and matches none.
    for (const auto& font : fonts_)
        if (font->Wraps(dict))
            return font.get();
    return Append(document, fontDict);
}

FontImpl* DocumentFontList::Append(DocumentImpl* document, pdf_obj* fontDict) {
    std::unique_ptr<FontImpl> font = FontImpl::Load(document, fontDict);
    if (!font)
        return nullptr;
    fonts_.push_back(std::move(font));
    // The list keeps ownership; the pointer stays good as the vector grows, because the wrapper
    // itself does not move.
    return fonts_.back().get();
}

void DocumentFontList::Bind(pdf_document* pdf) {
    if (boundPdf_.get() == pdf)
        return;
    written_.clear();
    fz_context* ctx = Ctx();
    pdf_document* kept = nullptr;
    TryMu(ctx, [&] { kept = pdf_keep_document(ctx, pdf); });
    boundPdf_.reset(kept);
}

pdf_obj* DocumentFontList::FindWritten(pdf_document* pdf, const WrittenFontKey& key) {
    Bind(pdf);
    for (const auto& [written, dict] : written_)
        if (written == key)
            return dict.get();
    return nullptr;
}

void DocumentFontList::RememberWritten(pdf_document* pdf, const WrittenFontKey& key, pdf_obj* fontDict) {
    Bind(pdf);
    fz_context* ctx = Ctx();
    pdf_obj* kept = nullptr;
    TryMu(ctx, [&] { kept = pdf_keep_obj(ctx, fontDict); });
    written_.emplace_back(key, PdfObjPtr(kept));
}

}  // namespace pdsdk
