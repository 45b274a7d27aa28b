/*
 * Collects the inline images of a content stream, each with its expanded dictionary, its still
 * encoded bytes and its size. The whole content is read into one buffer and lexed up to each BI;
 * the dictionary is then parsed, MuPDF loads the image, and a search for EI finds where the data
 * stops. All these steps read from the same stream, so each starts where the one before stopped
 * and their order matters. The bytes themselves are cut from the buffer by the offsets noted on
 * the way.
 */
#include "core/objects/inline_image_scan.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

struct NamePair {
    const char* abbreviation;
    const char* full;
};

constexpr NamePair kKeys[] = {
    {"BPC", "BitsPerComponent"},
    {"CS", "ColorSpace"},
    {"D", "Decode"},
    {"DP", "DecodeParms"},
    {"F", "Filter"},
    {"H", "Height"},
    {"IM", "ImageMask"},
    {"I", "Interpolate"},
    {"W", "Width"},
    {"L", "Length"},
};

constexpr NamePair kColorSpaces[] = {
    {"G", "DeviceGray"},
    {"RGB", "DeviceRGB"},
    {"CMYK", "DeviceCMYK"},
    {"I", "Indexed"},
};

constexpr NamePair kFilters[] = {
    {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},  {"LZW", "LZWDecode"}, {"Fl", "FlateDecode"},
    {"RL", "RunLengthDecode"}, {"CCF", "CCITTFaxDecode"}, {"DCT", "DCTDecode"},
};

template <size_t N>
const char* FullName(const char* name, const NamePair (&table)[N]) {
    for (const NamePair& pair : table)
        if (std::strcmp(name, pair.abbreviation) == 0)
            return pair.full;
    // Names that are already full, or unknown, pass through unchanged; the result is then the
    // caller's own string and lives no longer than that.
    return name;
}

// A copy of a name, or of the first names of an array, with abbreviations written in full.
template <size_t N>
pdf_obj* ExpandNames(fz_context* ctx, pdf_document* doc, pdf_obj* value, const NamePair (&table)[N],
                     int expandedItems) {
    // Each way out returns a reference the caller must drop: a new name, a new array, or the value
    // itself with one more reference.
    if (pdf_is_name(ctx, value))
        return pdf_new_name(ctx, FullName(pdf_to_name(ctx, value), table));
    if (!pdf_is_array(ctx, value))
        return pdf_keep_obj(ctx, value);
    const int n = pdf_array_len(ctx, value);
    pdf_obj* out = pdf_new_array(ctx, doc, n);
    fz_try(ctx) {
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, value, i);
            // The limit keeps later items as they are: with 2, [/I /RGB 255 lookup] becomes
            // [/Indexed /DeviceRGB 255 lookup].
            if (pdf_is_name(ctx, item) && i < expandedItems)
                pdf_array_push_drop(ctx, out, pdf_new_name(ctx, FullName(pdf_to_name(ctx, item), table)));
            else
                pdf_array_push(ctx, out, item);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, out);
        fz_rethrow(ctx);
    }
    return out;
}

// The bytes an unfiltered inline image holds.
size_t RawSampleBytes(fz_context* ctx, const fz_image* image) {
    const int components = image->imagemask || !image->colorspace ? 1 : fz_colorspace_n(ctx, image->colorspace);
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, and 10 RGB
    // pixels of 8 bits take 30. The cast comes first so that the product is not computed in int.
    const size_t row = (static_cast<size_t>(image->w) * components * image->bpc + 7) / 8;
    return row * static_cast<size_t>(image->h);
}

}  // namespace

pdf_obj* ExpandInlineDict(fz_context* ctx, pdf_document* doc, pdf_obj* dict) {
    const int n = pdf_dict_len(ctx, dict);
    pdf_obj* out = pdf_new_dict(ctx, doc, n);
    fz_try(ctx) {
        for (int i = 0; i < n; ++i) {
            const char* key = FullName(pdf_to_name(ctx, pdf_dict_get_key(ctx, dict, i)), kKeys);
            // Tested after expansion, so L and Length are both left out.
            if (std::strcmp(key, "Length") == 0)
                continue;
            pdf_obj* value = pdf_dict_get_val(ctx, dict, i);
            if (std::strcmp(key, "ColorSpace") == 0)
                value = ExpandNames(ctx, doc, value, kColorSpaces, 2);  // [/I /RGB hival lookup]
            else if (std::strcmp(key, "Filter") == 0)
                value = ExpandNames(ctx, doc, value, kFilters, INT_MAX);
            else
                value = pdf_keep_obj(ctx, value);
            // This takes over the reference held in value, which is why the plain branch above
            // keeps one first. If a key occurs both short and in full, the one met later wins.
            pdf_dict_puts_drop(ctx, out, key, value);
        }
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, out);
        fz_rethrow(ctx);
    }
    return out;
}

std::vector<InlineImageSource> ScanInlineImages(pdf_document* doc, pdf_obj* contents, pdf_obj* resources) {
    std::vector<InlineImageSource> found;
    fz_context* ctx = Ctx();
    fz_buffer* bytes = nullptr;
    fz_stream* stream = nullptr;
    const bool opened = TryMu(ctx, [&] {
        fz_stream* source = pdf_open_contents_stream(ctx, doc, contents);
        fz_try(ctx) { bytes = fz_read_all(ctx, source, 0); }
        fz_always(ctx) { fz_drop_stream(ctx, source); }
        fz_catch(ctx) { fz_rethrow(ctx); }
        stream = fz_open_buffer(ctx, bytes);
    });
    // Adopted before the check of opened, so that the buffer is released even when opening a
    // stream on it failed.
    BufferRef bytesHolder = BufferRef::Adopt(bytes);
    FzStreamPtr streamHolder(stream);
    if (!opened)
        return found;
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, bytes, &data);

    pdf_lexbuf lex;
    pdf_lexbuf_init(ctx, &lex, PDF_LEXBUF_SMALL);
    for (;;) {
        pdf_token token = PDF_TOK_EOF;
        // A lexer error ends the scan like the end of the content does, and the images found so
        // far are still returned.
        if (!TryMu(ctx, [&] { token = pdf_lex(ctx, stream, &lex); }) || token == PDF_TOK_EOF)
            break;
        if (token != PDF_TOK_KEYWORD || std::strcmp(lex.scratch, "BI") != 0)
            continue;
        pdf_obj* dict = nullptr;
        pdf_obj* expanded = nullptr;
        fz_image* image = nullptr;
        int64_t start = 0;
        int64_t end = 0;
        bool unfiltered = false;
        const bool read = TryMu(ctx, [&] {
            dict = pdf_parse_dict(ctx, doc, stream, &lex);
            // This is the unexpanded dictionary, so the filter may stand under either name.
            unfiltered = !pdf_dict_geta(ctx, dict, PDF_NAME(Filter), PDF_NAME(F));
            // One white-space character separates ID from the data, and CR LF counts as one;
            // leaving the LF would shift the data by a byte.
            int c = fz_read_byte(ctx, stream);
            if (c == '\r' && fz_peek_byte(ctx, stream) == '\n')
                fz_read_byte(ctx, stream);
            // Noted before the image is loaded, because loading moves the stream through the data.
            // The search for EI then begins after what the loader consumed, so an EI among those
            // bytes is not taken for the end.
            start = fz_tell(ctx, stream);
            image = pdf_load_inline_image(ctx, doc, resources, dict, stream);
            // The data ends at "EI" followed by white space, a delimiter or the end.
            bool ended = false;
            while (!ended && (c = fz_read_byte(ctx, stream)) != EOF) {
                if (c != 'E' || fz_peek_byte(ctx, stream) != 'I')
                    continue;
                fz_read_byte(ctx, stream);
                const int next = fz_peek_byte(ctx, stream);
                ended = next <= 32 || next == EOF || next == '<' || next == '/';
            }
            if (!ended)
                fz_throw(ctx, FZ_ERROR_SYNTAX, "inline image without EI");
            // The stream stands just behind EI: with E at offset 120 it tells 122, so end is 120,
            // one past the last data byte.
            end = fz_tell(ctx, stream) - 2;
            expanded = ExpandInlineDict(ctx, doc, dict);
        });
        if (read && end >= start && static_cast<size_t>(end) <= size) {
            size_t length = static_cast<size_t>(end - start);
            // Unfiltered data has a known size, so white space before EI can be cut off: 31 bytes
            // for a 30-byte image become 30. The length of encoded data is not known here, so it
            // keeps whatever precedes EI.
            if (unfiltered)
                length = std::min(length, RawSampleBytes(ctx, image));
            fz_buffer* copy = nullptr;
            if (TryMu(ctx, [&] { copy = fz_new_buffer_from_copied_data(ctx, data + start, length); })) {
                InlineImageSource source;
                source.dict = PdfRef::Adopt(expanded);
                // The source owns the dictionary now; clearing the pointer keeps the drop below
                // from releasing it a second time.
                expanded = nullptr;
                source.data = BufferRef::Adopt(copy);
                source.width = image->w;
                source.height = image->h;
                found.push_back(std::move(source));
            }
        }
        // Reached after success and failure alike; dropping null does nothing. An image that could
        // not be read is skipped, and lexing goes on from where the stream stopped.
        pdf_drop_obj(ctx, expanded);
        pdf_drop_obj(ctx, dict);
        fz_drop_image(ctx, image);
    }
    pdf_lexbuf_fin(ctx, &lex);
    return found;
}

}  // namespace pdsdk
