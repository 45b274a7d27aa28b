#include "pdf-extensions/font_embedding.h"

#include <string>
#include <vector>

#include "core/mupdf_guard.h"
#include "pdf-extensions/font_face.h"

namespace pdsdk {

namespace {

// The last CID a collection's Unicode map is read for: every collection in use stays below.
constexpr int kLastCid = 0xFFFF;

// The Unicode value of every CID of the descendant's collection, 0 where it has none, up to
// the last CID that has one; empty when the collection's map cannot be read.
std::vector<char32_t> CollectionUnicodes(fz_context* ctx, pdf_obj* descendant) {
    char ordering[32] = {};
    TryMu(ctx, [&] {
        fz_strlcpy(ordering, pdf_to_str_buf(ctx, pdf_dict_getp(ctx, descendant, "CIDSystemInfo/Ordering")),
                   sizeof ordering);
    });
    const std::string name = "Adobe-" + std::string(ordering) + "-UCS2";
    pdf_cmap* cmap = nullptr;
    if (!TryMu(ctx, [&] { cmap = pdf_load_system_cmap(ctx, name.c_str()); }))
        return {};
    std::vector<char32_t> unicodes;
    for (int cid = 0; cid <= kLastCid; ++cid) {
        const int unicode = pdf_lookup_cmap(cmap, static_cast<unsigned int>(cid));
        if (unicode <= 0)
            continue;
        unicodes.resize(static_cast<size_t>(cid) + 1, 0);
        unicodes[static_cast<size_t>(cid)] = static_cast<char32_t>(unicode);
    }
    pdf_drop_cmap(ctx, cmap);
    return unicodes;
}

// The glyph of each Unicode value; a full-width form the font does not have takes the glyph
// of its ASCII letter, which the widths written for the font's single-byte codes measure.
std::vector<uint32_t> GlyphsOfCids(fz_context* ctx, fz_font* font, std::vector<char32_t> unicodes) {
    constexpr char32_t kFullWidthFirst = 0xFF01, kFullWidthLast = 0xFF5E, kToAscii = 0xFEE0;
    constexpr char32_t kIdeographicSpace = 0x3000;
    std::vector<uint32_t> glyphs = GlyphsForUnicodes(ctx, font, unicodes);
    bool narrowed = false;
    for (size_t i = 0; i < unicodes.size(); ++i) {
        char32_t& u = unicodes[i];
        const bool fullWidth = u >= kFullWidthFirst && u <= kFullWidthLast;
        if (glyphs[i] == 0 && (fullWidth || u == kIdeographicSpace)) {
            u = fullWidth ? u - kToAscii : U' ';
            narrowed = true;
        } else {
            u = 0;
        }
    }
    if (!narrowed)
        return glyphs;
    const std::vector<uint32_t> ascii = GlyphsForUnicodes(ctx, font, unicodes);
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == 0)
            glyphs[i] = ascii[i];
    return glyphs;
}

// The glyph of each CID of the collection, as two bytes big-endian per CID.
std::vector<uint8_t> CidToGlyphMap(const std::vector<uint32_t>& glyphs) {
    std::vector<uint8_t> map;
    map.reserve(glyphs.size() * 2);
    for (const uint32_t glyph : glyphs) {
        const uint32_t g = glyph > 0xFFFF ? 0 : glyph;
        map.push_back(static_cast<uint8_t>(g >> 8));
        map.push_back(static_cast<uint8_t>(g & 0xFF));
    }
    return map;
}

// Adds a stream of the bytes and answers it (a new reference). May throw.
pdf_obj* AddBytesStream(fz_context* ctx, pdf_document* doc, const std::vector<uint8_t>& bytes) {
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
    pdf_obj* stream = nullptr;
    fz_try(ctx) { stream = pdf_add_stream(ctx, doc, buffer, nullptr, 0); }
    fz_always(ctx) { fz_drop_buffer(ctx, buffer); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return stream;
}

// May throw.
void PutProgram(fz_context* ctx, pdf_document* doc, pdf_obj* descriptor, const FontProgram& program) {
    pdf_obj* stream = AddBytesStream(ctx, doc, program.bytes);
    fz_try(ctx) {
        switch (program.kind) {
        case FontProgramKind::kTrueType:
            pdf_dict_put_int(ctx, stream, PDF_NAME(Length1), static_cast<int64_t>(program.bytes.size()));
            pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile2), stream);
            break;
        case FontProgramKind::kOpenTypeCff:
            pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(OpenType));
            pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile3), stream);
            break;
        case FontProgramKind::kType1:
            pdf_dict_put_int(ctx, stream, PDF_NAME(Length1), static_cast<int64_t>(program.type1Lengths[0]));
            pdf_dict_put_int(ctx, stream, PDF_NAME(Length2), static_cast<int64_t>(program.type1Lengths[1]));
            pdf_dict_put_int(ctx, stream, PDF_NAME(Length3), static_cast<int64_t>(program.type1Lengths[2]));
            pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile), stream);
            break;
        case FontProgramKind::kNone: break;
        }
    }
    fz_always(ctx) { pdf_drop_obj(ctx, stream); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

bool CanEmbedFontProgram(const FontProgram& program, bool cjk) {
    if (program.kind == FontProgramKind::kNone || program.bytes.empty())
        return false;
    return !cjk || program.kind == FontProgramKind::kTrueType;
}

bool EmbedFontProgram(fz_context* ctx, pdf_document* doc, pdf_obj* fontDict, fz_font* font,
                      const FontProgram& program) {
    pdf_obj* descendant = nullptr;
    pdf_obj* descriptor = nullptr;
    if (!TryMu(ctx,
               [&] {
                   if (pdf_name_eq(ctx, pdf_dict_get(ctx, fontDict, PDF_NAME(Subtype)), PDF_NAME(Type0)))
                       descendant = pdf_array_get(ctx, pdf_dict_get(ctx, fontDict, PDF_NAME(DescendantFonts)), 0);
                   descriptor = pdf_dict_get(ctx, descendant ? descendant : fontDict, PDF_NAME(FontDescriptor));
               }) ||
        !pdf_is_dict(ctx, descriptor) || !CanEmbedFontProgram(program, descendant != nullptr))
        return false;
    // The CIDs of the collection reach the glyphs through their Unicode values.
    std::vector<uint8_t> cidToGlyph;
    if (descendant) {
        std::vector<char32_t> unicodes = CollectionUnicodes(ctx, descendant);
        if (unicodes.empty())
            return false;
        cidToGlyph = CidToGlyphMap(GlyphsOfCids(ctx, font, std::move(unicodes)));
    }
    return TryMu(ctx, [&] {
        PutProgram(ctx, doc, descriptor, program);
        if (descendant)
            pdf_dict_put_drop(ctx, descendant, PDF_NAME(CIDToGIDMap), AddBytesStream(ctx, doc, cidToGlyph));
        else if (program.kind != FontProgramKind::kTrueType)
            pdf_dict_put(ctx, fontDict, PDF_NAME(Subtype), PDF_NAME(Type1));
    });
}

}  // namespace pdsdk
