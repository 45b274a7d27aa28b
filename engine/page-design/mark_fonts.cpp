/*
 * Swaps a font lacking its program for an embedded subset copy, filed under the font's object
 * number and the characters it can encode. When no embedded copy can be made, the caller gets its
 * own font back, so a mark can still be written with it.
 */
#include "page-design/mark_fonts.h"

#include <set>
#include <vector>

#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/text_encoding.h"
#include "pdf-extensions/font_subset_copy.h"

namespace pdsdk {

std::shared_ptr<PdfFont> MarkFonts::Embedded(DocumentFonts& fonts, const std::shared_ptr<PdfFont>& font,
                                             const std::u16string& text) {
    if (!font || !font->Dict() || font->IsEmbedded() || !fonts.Document())
        return font;
    std::set<char32_t> shown;
    for (const char32_t unicode : CodePointsOf(text.c_str()))
        if (font->CodeOf(unicode) >= 0)
            shown.insert(unicode);
    fz_context* ctx = Ctx();
    int number = 0;
    TryMu(ctx, [&] { number = pdf_to_num(ctx, font->Dict()); });
    // The set sorts the characters and drops repeats, so "noon" and "no" both give the key "no"
    // and share one copy.
    const std::pair<int, std::u32string> key(number, std::u32string(shown.begin(), shown.end()));
    // Number 0 means the dictionary has no object number to tell it apart, so such fonts are
    // neither looked up nor stored.
    if (number > 0) {
        if (const auto found = copies_.find(key); found != copies_.end())
            return fonts.GetFont(found->second.get());
    }
    PdfRef copy = PdfRef::Adopt(AddSubsetFontCopy(ctx, fonts.Document(), font->Dict(), font->Face(),
                                                  std::vector<char32_t>(shown.begin(), shown.end())));
    if (!copy)
        return font;
    std::shared_ptr<PdfFont> embedded = fonts.GetFont(copy.get());
    if (!embedded || !embedded->IsEmbedded())
        return font;
    if (number > 0)
        copies_.emplace(key, std::move(copy));
    return embedded;
}

}  // namespace pdsdk
