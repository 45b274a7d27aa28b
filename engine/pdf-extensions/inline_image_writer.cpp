/*
 * Writes an image dictionary and its data as an inline image, from BI to EI, for a content stream.
 * AppendInlineImage goes through the dictionary once, shortening keys and values through two
 * tables and printing values with AppendValue, which recurses into arrays and dictionaries. Data
 * that contains the letters EI is hex encoded, and the filter entries are then held back and
 * written after the loop with the extra stage in front. A colour space that depends on other
 * objects is registered as a resource and named instead. The text is collected apart and reaches
 * out only when complete.
 */
#include "pdf-extensions/inline_image_writer.h"

#include <cstring>

#include "pdf-extensions/content_syntax.h"
#include "core/engine_context.h"

namespace pdsdk {

namespace {

struct Abbreviation {
    const char* full;
    const char* inlineName;
};

constexpr Abbreviation kKeyAbbreviations[] = {
    {"BitsPerComponent", "BPC"}, {"ColorSpace", "CS"}, {"Decode", "D"},
    {"DecodeParms", "DP"},       {"Filter", "F"},      {"Height", "H"},
    {"ImageMask", "IM"},         {"Interpolate", "I"}, {"Width", "W"},
};

constexpr Abbreviation kValueAbbreviations[] = {
    {"DeviceGray", "G"},       {"DeviceRGB", "RGB"},      {"DeviceCMYK", "CMYK"}, {"Indexed", "I"},
    {"ASCIIHexDecode", "AHx"}, {"ASCII85Decode", "A85"},  {"LZWDecode", "LZW"},   {"FlateDecode", "Fl"},
    {"RunLengthDecode", "RL"}, {"CCITTFaxDecode", "CCF"}, {"DCTDecode", "DCT"},
};

// A name without an abbreviation comes back as the same pointer, so the result lives as long as
// the argument.
const char* Abbreviated(const char* name, const Abbreviation* table, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(name, table[i].full) == 0)
            return table[i].inlineName;
    return name;
}

const char* KeyText(const char* key) { return Abbreviated(key, kKeyAbbreviations, std::size(kKeyAbbreviations)); }

const char* ValueName(const char* name) {
    return Abbreviated(name, kValueAbbreviations, std::size(kValueAbbreviations));
}

// Accepts the full and the short spelling, so a dictionary that already says F matches Filter too.
bool IsKey(const char* key, const char* full) {
    return std::strcmp(key, full) == 0 || std::strcmp(key, KeyText(full)) == 0;
}

// One value of the inline dictionary: references are replaced by what they refer to, since
// an inline image cannot name other objects.
void AppendValue(std::string& out, fz_context* ctx, pdf_obj* value) {
    // A stream can exist only as an indirect object, so there is no inline form for it and null
    // takes its place.
    if (pdf_is_stream(ctx, value))
        value = nullptr;
    value = pdf_resolve_indirect(ctx, value);
    if (!value || pdf_is_null(ctx, value)) {
        // Each branch starts with a space, which keeps the value apart from the key or value
        // before it.
        out.append(" null");
    } else if (pdf_is_bool(ctx, value)) {
        out.append(pdf_to_bool(ctx, value) ? " true" : " false");
    } else if (pdf_is_int(ctx, value)) {
        out.push_back(' ');
        AppendInteger(out, pdf_to_int64(ctx, value));
    } else if (pdf_is_real(ctx, value)) {
        out.push_back(' ');
        AppendNumber(out, pdf_to_real(ctx, value));
    } else if (pdf_is_string(ctx, value)) {
        size_t size = 0;
        const char* bytes = pdf_to_string(ctx, value, &size);
        out.push_back(' ');
        AppendHexString(out, std::string_view(bytes, size));
    } else if (pdf_is_name(ctx, value)) {
        out.append(" /");
        AppendNameText(out, ValueName(pdf_to_name(ctx, value)));
    } else if (pdf_is_array(ctx, value)) {
        out.append(" [");
        // The array [/Indexed /DeviceRGB ...] thus comes out as [ /I /RGB ...], since nested names
        // are shortened as well.
        for (int i = 0, n = pdf_array_len(ctx, value); i < n; ++i)
            AppendValue(out, ctx, pdf_array_get(ctx, value, i));
        out.append("]");
    } else if (pdf_is_dict(ctx, value)) {
        out.append(" <<");
        for (int i = 0, n = pdf_dict_len(ctx, value); i < n; ++i) {
            out.push_back('/');
            AppendNameText(out, KeyText(pdf_to_name(ctx, pdf_dict_get_key(ctx, value, i))));
            AppendValue(out, ctx, pdf_dict_get_val(ctx, value, i));
        }
        out.append(">>");
    }
}

// Appends the filter or decode-parameter entry with an ASCIIHex stage (or its null
// parameters) put in front of what the image had.
void AppendWithHexStage(std::string& out, fz_context* ctx, const char* key, pdf_obj* value, bool filter) {
    // Filters are applied in array order when decoding, so the hex stage must come first.
    // FlateDecode with parameters becomes /F [ /AHx /Fl] and /DP [ null <<...>>], where null keeps
    // the parameters lined up with their filters. Without an earlier filter the result is /F [
    // /AHx].
    out.append(" /").append(key).append(" [");
    out.append(filter ? " /AHx" : " null");
    if (pdf_is_array(ctx, value)) {
        for (int i = 0, n = pdf_array_len(ctx, value); i < n; ++i)
            AppendValue(out, ctx, pdf_array_get(ctx, value, i));
    } else if (value) {
        AppendValue(out, ctx, value);
    }
    out.append("]");
}

void AppendHexData(std::string& out, std::string_view data) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < data.size(); ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
        // A line break after 32 bytes keeps lines at 64 digits; hex decoding ignores white space.
        if (i % 32 == 31)
            out.push_back('\n');
    }
    // The ASCIIHex end marker.
    out.push_back('>');
}

}  // namespace

bool AppendInlineImage(std::string& out, const ResourceHolder& holder, pdf_obj* imageDict, std::string_view data,
                       UsedResources* used) {
    fz_context* ctx = Ctx();
    // A reader may look for EI to find the end of the data, so data containing it could be cut
    // short. Hex digits include no I, so the encoded form cannot contain the pair.
    const bool hexWrap = data.find("EI") != std::string_view::npos;
    std::string text = "BI";
    pdf_obj* filter = nullptr;
    pdf_obj* parms = nullptr;
    for (int i = 0, n = pdf_dict_len(ctx, imageDict); i < n; ++i) {
        const char* key = pdf_to_name(ctx, pdf_dict_get_key(ctx, imageDict, i));
        pdf_obj* value = pdf_dict_get_val(ctx, imageDict, i);
        // These entries describe the stream object; a copied Length would also be wrong once the
        // data is hex encoded.
        if (!std::strcmp(key, "Type") || !std::strcmp(key, "Subtype") || !std::strcmp(key, "Length"))
            continue;
        // Set aside, since the entry can be written only with the hex stage in front of it.
        if (hexWrap && IsKey(key, "Filter")) {
            filter = value;
            continue;
        }
        if (hexWrap && IsKey(key, "DecodeParms")) {
            parms = value;
            continue;
        }
        text.append(" /");
        AppendNameText(text, KeyText(key));
        // Writing such a colour space in place would lose any stream it refers to, for example an
        // ICC profile, because AppendValue turns streams into null.
        if (IsKey(key, "ColorSpace") && ContainsReference(ctx, value)) {
            const std::string name = RegisterResource(holder, value, "ColorSpace");
            // An empty name means there is nothing to refer to; out has not been changed at this
            // point.
            if (name.empty())
                return false;
            if (used)
                (*used)["ColorSpace"].insert(name);
            text.append(" /");
            AppendNameText(text, name);
            continue;
        }
        AppendValue(text, ctx, value);
    }
    // The filter entry is needed even when the image had none, while parameters matter only if
    // there were some.
    if (hexWrap) {
        AppendWithHexStage(text, ctx, "F", filter, true);
        if (parms)
            AppendWithHexStage(text, ctx, "DP", parms, false);
    }
    // One white-space character separates ID from the data, so the data starts right after this
    // newline.
    text.append(" ID\n");
    if (hexWrap)
        AppendHexData(text, data);
    else
        text.append(data);
    // The newline sets EI apart from the data, and the trailing space sets it apart from whatever
    // is appended next.
    text.append("\nEI ");
    out.append(text);
    return true;
}

}  // namespace pdsdk
