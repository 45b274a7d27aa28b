// Identity-H fonts with a ToUnicode map, made from a font file, and their programs cut down
// to the glyphs a document shows.
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pdsdk_unicode_fonts.h"
#include "pdf-extensions/font_identity.h"
#include "pdf-extensions/font_program.h"
#include "pdf-extensions/font_subset.h"
#include "implementation/document.h"
#include "core/stream_load.h"
#include "core/text_encoding.h"
#include "implementation/font.h"

using namespace pdsdk;

namespace {

// The four bytes a TrueType collection starts with. The array also holds a terminating zero, so
// comparisons use 4 and not its size.
constexpr char kCollectionTag[] = "ttcf";

// The glyphs that show the text in the font (its codes are its glyph numbers).
std::set<uint32_t> GlyphsOfText(const PdfFont& font, const std::u32string& text) {
    std::set<uint32_t> glyphs;
    for (const char32_t unicode : text) {
        // Glyph 0 stands for a missing character, and Identity-H codes have two bytes, so nothing
        // above 0xFFFF can be shown. Characters outside this range are left out, and repeated ones
        // count once.
        const int64_t code = font.CodeOf(unicode);
        if (code > 0 && code <= 0xFFFF)
            glyphs.insert(static_cast<uint32_t>(code));
    }
    return glyphs;
}

// The dictionaries of a Type0 font over a TrueType program whose codes are its glyph numbers.
struct IdentityTrueType {
    // The pointers are borrowed from the font's dictionary and must not be dropped.
    pdf_obj* descendant = nullptr;
    pdf_obj* descriptor = nullptr;
    pdf_obj* program = nullptr;
};

// Throws as MuPDF does; program stays null for any other font.
IdentityTrueType FindIdentityTrueType(fz_context* ctx, pdf_obj* type0) {
    IdentityTrueType font;
    font.descendant = pdf_array_get(ctx, pdf_dict_get(ctx, type0, PDF_NAME(DescendantFonts)), 0);
    font.descriptor = pdf_dict_get(ctx, font.descendant, PDF_NAME(FontDescriptor));
    pdf_obj* map = pdf_dict_get(ctx, font.descendant, PDF_NAME(CIDToGIDMap));
    // Identity-H turns codes into CIDs unchanged, and an Identity map, which is also the default
    // when the entry is absent, turns CIDs into glyph numbers unchanged. Only with both is a code
    // a glyph number, which is what GlyphsOfText relies on.
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, type0, PDF_NAME(Encoding)), PDF_NAME(Identity_H)) &&
        (!map || pdf_name_eq(ctx, map, PDF_NAME(Identity))))
        font.program = pdf_dict_get(ctx, font.descriptor, PDF_NAME(FontFile2));
    return font;
}

bool IsCollection(fz_context* ctx, fz_font* font) {
    if (!font->buffer)
        return false;
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, font->buffer, &data);
    return size >= 4 && std::memcmp(data, kCollectionTag, 4) == 0;
}

}  // namespace

PDSDK_EXPORT IPDF_Font* PDSDK_AddUnicodeFont(IPDF_Document* document, const char* path, int faceIndex, int embed) {
    auto* impl = static_cast<DocumentImpl*>(document);
    pdf_document* pdf = impl ? impl->Pdf() : nullptr;
    if (!pdf || !path || !*path || faceIndex < 0)
        return nullptr;
    fz_context* ctx = Ctx();
    fz_font* loaded = nullptr;
    if (!TryMu(ctx, [&] { loaded = fz_new_font_from_file(ctx, nullptr, path, faceIndex, 0); }) || !loaded)
        return nullptr;
    // Takes ownership here, so each return below releases the font.
    FzFontPtr font(loaded);
    // The program goes into the file only if the caller asks for it, MuPDF can write this kind of
    // font, and the file holds a single face. In any other case the font is still added, but
    // without its program.
    const bool keepProgram = embed != 0 && !IsCollection(ctx, loaded) && pdf_font_writing_supported(loaded);
    pdf_obj* written = nullptr;
    if (!TryMu(ctx,
               [&] {
                   written = keepProgram ? pdf_add_cid_font(ctx, pdf, loaded)
                                         : AddIdentityFontWithoutProgram(ctx, pdf, loaded);
               }) ||
        !written)
        return nullptr;
    PdfObjPtr dict(written);
    return impl->WrapLibraryFont(dict.get());
}

// Cuts the embedded program down to the glyphs of text and answers 1 once the smaller one is
// written. The text has to hold everything the document shows in this font, since other glyphs may
// lose their outlines.
PDSDK_EXPORT int PDSDK_SubsetUnicodeFont(IPDF_Document* document, IPDF_Font* font, const char16_t* text) {
    auto* impl = static_cast<DocumentImpl*>(document);
    auto* engineFont = static_cast<FontImpl*>(font);
    pdf_document* pdf = impl ? impl->Pdf() : nullptr;
    // Asks for the library font only when document, font and text are all there, so the single
    // test below covers each of them.
    const std::shared_ptr<PdfFont> shown = pdf && engineFont && text ? engineFont->LibraryFont() : nullptr;
    if (!shown)
        return 0;
    const std::u32string unicodes = CodePointsOf(text);
    const std::set<uint32_t> glyphs = GlyphsOfText(*shown, unicodes);
    fz_context* ctx = Ctx();
    pdf_obj* dict = engineFont->FontDict();
    pdf_obj* type0 = nullptr;
    IdentityTrueType parts;
    fz_buffer* loaded = nullptr;
    // The face the font was read with holds the program as it was before any cut, so a font
    // cut once may be cut again for a longer text.
    fz_font* face = shown->Face();
    if (!TryMu(ctx,
               [&] {
                   type0 = pdf_resolve_indirect(ctx, dict);
                   parts = FindIdentityTrueType(ctx, type0);
                   // Both ways give a reference of our own, which whole releases at the end: one
                   // more on the face's buffer, or a newly loaded stream.
                   if (parts.program)
                       loaded = face && face->buffer ? fz_keep_buffer(ctx, face->buffer)
                                                     : LoadStream(ctx, parts.program, StreamData::kDecoded);
               }) ||
        !loaded)
        return 0;
    const FzBufferPtr whole(loaded);
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, whole.get(), &data);
    const FontProgram program{FontProgramKind::kTrueType, std::vector<uint8_t>(data, data + size)};
    const std::optional<FontProgram> subset =
        SubsetFontProgram(program, glyphs, std::set<char32_t>(unicodes.begin(), unicodes.end()));
    // Up to this point the document is unchanged, so a font that cannot be cut stays as it was.
    if (!subset)
        return 0;
    const std::vector<uint8_t>& bytes = subset->bytes;
    std::string name = pdf_to_name(ctx, pdf_dict_get(ctx, type0, PDF_NAME(BaseFont)));
    // A subset name is six letters, a plus and the font's name. "ABCDEF+Arial" keeps its tag on a
    // second cut, while "Arial" gets one. The glyph numbers fit 16 bits because GlyphsOfText lets
    // no larger ones through.
    if (name.size() <= 7 || name[6] != '+')
        name = SubsetTag(std::set<uint16_t>(glyphs.begin(), glyphs.end())) + "+" + name;
    fz_buffer* made = nullptr;
    if (!TryMu(ctx, [&] { made = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size()); }) || !made)
        return 0;
    const FzBufferPtr cut(made);
    const char* tagged = name.c_str();
    return TryMu(ctx,
                 [&] {
                     // The last argument says the data is not compressed, and Length1 has to give
                     // that uncompressed size.
                     pdf_update_stream(ctx, pdf, parts.program, cut.get(), 0);
                     pdf_dict_put_int(ctx, parts.program, PDF_NAME(Length1), static_cast<int64_t>(bytes.size()));
                     // The font, its descendant and the descriptor have to carry the same tagged
                     // name, so all three are rewritten together.
                     pdf_dict_put_name(ctx, type0, PDF_NAME(BaseFont), tagged);
                     pdf_dict_put_name(ctx, parts.descendant, PDF_NAME(BaseFont), tagged);
                     pdf_dict_put_name(ctx, parts.descriptor, PDF_NAME(FontName), tagged);
                 })
               ? 1
               : 0;
}
