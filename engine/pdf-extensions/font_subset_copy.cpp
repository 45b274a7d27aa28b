/*
 * Builds a second set of font dictionaries that embeds a subset of the face, leaving the original
 * font untouched. AddSubsetFontCopy first asks SubsetFace for the program and tag, then has
 * CopyDictionaries duplicate the dictionaries under the tagged name, and last has EmbedFontProgram
 * attach the program to the copy. Taking the program first means that a face without a usable
 * program adds nothing to the document. An empty tag travels the same path and leaves the names as
 * they were.
 */
#include "pdf-extensions/font_subset_copy.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/mupdf_guard.h"
#include "pdf-extensions/font_embedding.h"
#include "pdf-extensions/font_face.h"
#include "pdf-extensions/font_program.h"
#include "pdf-extensions/font_subset.h"

namespace pdsdk {

namespace {

// A copy of the dictionary and of what it holds directly, added to the document; the
// reference is the caller's. May throw.
pdf_obj* AddCopy(fz_context* ctx, pdf_document* doc, pdf_obj* dict) {
    // Deep copying keeps a reference as a reference, so without resolving first the later edits
    // would reach the original dictionary. References nested inside it stay shared with the
    // original.
    return pdf_add_object_drop(ctx, doc, pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, dict)));
}

// "ABCDEF+Name" for a subset's tag, the name itself without one.
std::string Tagged(const std::string& tag, const char* name) { return tag.empty() ? name : tag + "+" + name; }

// The copies of the base dictionary, the descendant of a Type0 font and the descriptor, the
// descriptor without a program; the base's reference is the caller's. May throw.
pdf_obj* CopyDictionaries(fz_context* ctx, pdf_document* doc, pdf_obj* fontDict, const std::string& tag) {
    pdf_obj* base = AddCopy(ctx, doc, fontDict);
    pdf_obj* descendant = nullptr;
    pdf_obj* descriptor = nullptr;
    // fz_throw jumps back with longjmp; fz_var keeps the current values of these pointers readable
    // in the cleanup blocks.
    fz_var(descendant);
    fz_var(descriptor);
    fz_try(ctx) {
        // The dictionary that carries the FontDescriptor: the descendant for a Type0 font, the
        // base itself otherwise.
        pdf_obj* holder = base;
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, base, PDF_NAME(Subtype)), PDF_NAME(Type0))) {
            descendant = AddCopy(ctx, doc, pdf_array_get(ctx, pdf_dict_get(ctx, base, PDF_NAME(DescendantFonts)), 0));
            pdf_dict_del(ctx, descendant, PDF_NAME(CIDToGIDMap));
            // A fresh array replaces the old one, because an array stored by reference would still
            // be shared with the original font.
            pdf_obj* kids = pdf_dict_put_array(ctx, base, PDF_NAME(DescendantFonts), 1);
            pdf_array_push(ctx, kids, descendant);
            pdf_dict_put_name(ctx, descendant, PDF_NAME(BaseFont),
                              Tagged(tag, pdf_dict_get_name(ctx, descendant, PDF_NAME(BaseFont))).c_str());
            holder = descendant;
        }
        pdf_obj* source = pdf_dict_get(ctx, holder, PDF_NAME(FontDescriptor));
        if (!pdf_is_dict(ctx, source))
            fz_throw(ctx, FZ_ERROR_GENERIC, "font without a descriptor");
        descriptor = AddCopy(ctx, doc, source);
        // Whichever program entry the source had is removed, so the copy does not keep pointing at
        // the old program beside the new one.
        pdf_dict_del(ctx, descriptor, PDF_NAME(FontFile));
        pdf_dict_del(ctx, descriptor, PDF_NAME(FontFile2));
        pdf_dict_del(ctx, descriptor, PDF_NAME(FontFile3));
        pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName),
                          Tagged(tag, pdf_dict_get_name(ctx, descriptor, PDF_NAME(FontName))).c_str());
        pdf_dict_put(ctx, holder, PDF_NAME(FontDescriptor), descriptor);
        pdf_dict_put_name(ctx, base, PDF_NAME(BaseFont),
                          Tagged(tag, pdf_dict_get_name(ctx, base, PDF_NAME(BaseFont))).c_str());
    }
    fz_always(ctx) {
        // The base now reaches both through its entries, so only the local references are given up
        // here. Either may still be null.
        pdf_drop_obj(ctx, descendant);
        pdf_drop_obj(ctx, descriptor);
    }
    fz_catch(ctx) {
        // On success the base's reference passes to the caller, so it is dropped only on failure.
        pdf_drop_obj(ctx, base);
        fz_rethrow(ctx);
    }
    return base;
}

}  // namespace

std::optional<FaceSubset> SubsetFace(fz_context* ctx, fz_font* face, const std::vector<char32_t>& unicodes) {
    FaceDescription description;
    if (!ctx || !face || !face->buffer || !DescribeFace(ctx, face, &description))
        return std::nullopt;
    unsigned char* data = nullptr;
    // The storage is borrowed from the face's buffer and not freed here.
    const size_t size = fz_buffer_storage(ctx, face->buffer, &data);
    FaceSubset subset;
    subset.program = ReadFontProgram(std::string_view(reinterpret_cast<const char*>(data), size), description.index);
    if (subset.program.kind == FontProgramKind::kNone)
        return std::nullopt;
    // Glyph 0 is the one shown for missing characters, and a font program must have it.
    std::set<uint32_t> glyphs{0};
    for (const uint32_t glyph : GlyphsForUnicodes(ctx, face, unicodes))
        glyphs.insert(glyph);
    // When the cut fails, the program read above stays whole and the tag stays empty, which tells
    // the caller not to present it as a subset.
    if (std::optional<FontProgram> cut =
            SubsetFontProgram(subset.program, glyphs, std::set<char32_t>(unicodes.begin(), unicodes.end()))) {
        subset.program = std::move(*cut);
        // Glyph numbers in these font formats fit 16 bits, so the narrowing loses nothing.
        subset.tag = SubsetTag(std::set<uint16_t>(glyphs.begin(), glyphs.end()));
    }
    return subset;
}

pdf_obj* AddSubsetFontCopy(fz_context* ctx, pdf_document* doc, pdf_obj* fontDict, fz_font* face,
                           const std::vector<char32_t>& unicodes) {
    if (!doc || !fontDict)
        return nullptr;
    const std::optional<FaceSubset> subset = SubsetFace(ctx, face, unicodes);
    if (!subset)
        return nullptr;
    pdf_obj* copy = nullptr;
    if (!TryMu(ctx, [&] { copy = CopyDictionaries(ctx, doc, fontDict, subset->tag); }))
        return nullptr;
    // On failure the caller gets null, so the reference it would have owned is released here.
    if (!EmbedFontProgram(ctx, doc, copy, face, subset->program)) {
        pdf_drop_obj(ctx, copy);
        return nullptr;
    }
    return copy;
}

}  // namespace pdsdk
