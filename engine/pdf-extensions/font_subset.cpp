/*
 * Cuts a TrueType or CFF-flavoured OpenType program down to chosen glyphs and returns it as a new
 * program of the same kind. The bytes are wrapped in a HarfBuzz blob and face, a subset input
 * collects what to keep and drop, and the face it yields is serialised and copied out. Failure at
 * any of these steps gives an empty optional, which callers can take as a sign to use the whole
 * program. The smart pointers release the HarfBuzz objects on each return path.
 */
#include "pdf-extensions/font_subset.h"

#include <hb-subset.h>

#include <memory>

namespace pdsdk {

namespace {

// The destroy function is a template argument, so the deleter has no state and the pointer needs
// no function passed at construction.
template <typename T, void (*Destroy)(T*)>
struct HbDeleter {
    void operator()(T* object) const { Destroy(object); }
};
template <typename T, void (*Destroy)(T*)>
using HbPtr = std::unique_ptr<T, HbDeleter<T, Destroy>>;

using BlobPtr = HbPtr<hb_blob_t, hb_blob_destroy>;
using FacePtr = HbPtr<hb_face_t, hb_face_destroy>;
using InputPtr = HbPtr<hb_subset_input_t, hb_subset_input_destroy>;

// Layout tables: a PDF reader places the glyphs the content stream names and shapes nothing.
constexpr hb_tag_t kUnusedTables[] = {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                                      HB_TAG('G', 'D', 'E', 'F')};

}  // namespace

std::optional<FontProgram> SubsetFontProgram(const FontProgram& whole, const std::set<uint32_t>& glyphs,
                                             const std::set<char32_t>& unicodes) {
    if ((whole.kind != FontProgramKind::kTrueType && whole.kind != FontProgramKind::kOpenTypeCff) ||
        whole.bytes.empty())
        return std::nullopt;
    // Read-only mode borrows the bytes without copying, so whole must stay alive and unchanged
    // until the subset is made.
    BlobPtr blob(hb_blob_create(reinterpret_cast<const char*>(whole.bytes.data()),
                                static_cast<unsigned int>(whole.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                nullptr));
    FacePtr face(hb_face_create(blob.get(), 0));
    InputPtr input(hb_subset_input_create_or_fail());
    // hb_face_create answers an empty face, not null, for data it cannot read; a glyph count of 0
    // reveals that.
    if (!input || hb_face_get_glyph_count(face.get()) == 0)
        return std::nullopt;
    // The sets belong to the input, so they are filled here but not destroyed.
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    for (const uint32_t glyph : glyphs)
        hb_set_add(glyphSet, glyph);
    hb_set_t* unicodeSet = hb_subset_input_unicode_set(input.get());
    for (const char32_t unicode : unicodes)
        hb_set_add(unicodeSet, unicode);
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : kUnusedTables)
        hb_set_add(dropped, tag);
    // With retained ids, glyph 500 is still 500 after the cut, although unused slots before it are
    // empty.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_GLYPH_NAMES);
    FacePtr subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset)
        return std::nullopt;
    BlobPtr made(hb_face_reference_blob(subset.get()));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(made.get(), &length);
    if (!data || length == 0)
        return std::nullopt;
    FontProgram program;
    program.kind = whole.kind;
    // The data belongs to the blob, which is released on return, so the bytes are copied.
    program.bytes.assign(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + length);
    return program;
}

}  // namespace pdsdk
