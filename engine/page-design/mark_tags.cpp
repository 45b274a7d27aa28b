/*
 * Reads the tags that identify a page mark from its form dictionary. The other three functions
 * start from CompoundTypeOf and read one entry below it; a lookup that throws inside TryMu ends as
 * a null or empty answer.
 */
#include "page-design/mark_tags.h"

#include "core/mupdf_guard.h"
#include "core/stream_load.h"

namespace pdsdk {

pdf_obj* CompoundTypeOf(pdf_obj* formDict) {
    fz_context* ctx = Ctx();
    pdf_obj* compound = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* piece = pdf_dict_gets(ctx, formDict, "PieceInfo");
        if (pdf_is_dict(ctx, piece))
            compound = pdf_dict_gets(ctx, piece, "ADBE_CompoundType");
        // An entry of another type is treated as missing, so callers get a dictionary or null. The
        // result is borrowed from formDict and must not be dropped.
        if (!pdf_is_dict(ctx, compound))
            compound = nullptr;
    });
    return compound;
}

std::string MarkPrivateOf(pdf_obj* formDict) {
    fz_context* ctx = Ctx();
    pdf_obj* compound = CompoundTypeOf(formDict);
    const char* text = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* value = pdf_dict_gets(ctx, compound, "Private");
        text = pdf_is_name(ctx, value)     ? pdf_to_name(ctx, value)
               : pdf_is_string(ctx, value) ? pdf_to_str_buf(ctx, value)
                                           : nullptr;
    });
    // The text belongs to the PDF object, so it is copied, outside TryMu because std::string has a
    // destructor.
    return text ? text : "";
}

bool HasCompoundTypePrivate(pdf_obj* formDict, const char* kindName) {
    // The first test keeps a form without the entry from matching an empty kind name.
    return CompoundTypeOf(formDict) && MarkPrivateOf(formDict) == kindName;
}

std::string ReadDocSettings(pdf_obj* formDict) {
    fz_context* ctx = Ctx();
    pdf_obj* compound = CompoundTypeOf(formDict);
    fz_buffer* buffer = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* stream = pdf_dict_gets(ctx, compound, "DocSettings");
        if (pdf_is_stream(ctx, stream))
            buffer = LoadStream(ctx, stream, StreamData::kDecoded);
    });
    if (!buffer)
        return {};
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    // Copies by length, so zero bytes within the stream don't cut the text short.
    std::string text(reinterpret_cast<const char*>(data), size);
    fz_drop_buffer(ctx, buffer);
    return text;
}

}  // namespace pdsdk
