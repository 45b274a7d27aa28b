/*
 * Converts numbers, text and colours to and from the form used in settings XML, and wraps MuPDF's
 * XML parser for reading it. SettingsXml owns the parsed tree, and the element functions work on
 * nodes borrowed from it, so nodes, and the pointers and views taken from them, must not outlive
 * that object. AttributesOf alone returns copies.
 */
#include "page-design/settings_xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/mupdf_guard.h"
#include "core/text_encoding.h"

namespace pdsdk {

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0;
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals. A result that does not fit gives "0".
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

std::string FormatInt(long long value) {
    // The longest value, the smallest 64-bit number, takes 20 characters, so the conversion cannot
    // run out of room.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string EscapeXmlText(std::u16string_view text) {
    const std::string utf8 = Utf16ToUtf8(std::u16string(text));
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string EscapeXmlAttribute(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and pass through
        // unchanged; a tab becomes "&#9;".
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (byte < 0x20) {
                out += "&#";
                out += FormatInt(byte);
                out += ';';
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Collects the readable part first and applies the sign last, since from_chars takes no "+".
// "-.5pt" collects ".5" and gives -0.5.
double ParseDecimal(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string digits;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        digits += text[i++];
    if (i < text.size() && text[i] == '.') {
        digits += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            digits += text[i++];
    }
    double value = 0;
    if (!digits.empty() && digits != ".")
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    return negative ? -value : value;
}

long long ParseSignedInt(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops before another digit could overflow: up to this limit, value * 10 + 9 still fits.
        // Digits beyond that are not read.
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// "0.50196" scales to 127.9998 and gives 128; "1.2" scales to 306 and is clamped to 255.
int ComponentByte(std::string_view fraction) {
    const double scaled = std::round(ParseDecimal(fraction) * 255.0);
    return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
}

SettingsXml::SettingsXml(const char* data, size_t length) {
    fz_context* ctx = Ctx();
    if (!data || length == 0 || !ctx)
        return;
    fz_buffer* buffer = nullptr;
    fz_xml* doc = nullptr;
    const bool ok = TryMu(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data), length);
        doc = fz_parse_xml(ctx, buffer, 1);
    });
    fz_drop_buffer(ctx, buffer);
    if (!ok || !doc) {
        if (doc)
            fz_drop_xml(ctx, doc);
        return;
    }
    doc_ = doc;
    root_ = fz_xml_root(doc);
    // White space is kept as text nodes, so the first node need not be an element; this moves on
    // to the first one with a tag.
    while (root_ && !fz_xml_tag(root_))
        root_ = fz_xml_next(root_);
}

SettingsXml::~SettingsXml() {
    if (doc_)
        if (fz_context* ctx = Ctx())
            fz_drop_xml(ctx, doc_);
}

std::vector<XmlAttribute> AttributesOf(fz_xml* element) {
    std::vector<XmlAttribute> attributes;
    fz_context* ctx = Ctx();
    if (!element || !ctx || !fz_xml_tag(element))
        return attributes;
    // The index has no known bound; a null name marks the end.
    for (int i = 0;; ++i) {
        const char* name = nullptr;
        const char* value = fz_dom_get_attribute(ctx, element, i, &name);
        if (!name)
            break;
        attributes.push_back({name, value ? value : ""});
    }
    // The parser keeps attributes last first.
    std::reverse(attributes.begin(), attributes.end());
    return attributes;
}

// Text nodes have no tag and are answered with null before any attribute lookup.
const char* AttributeValue(fz_xml* element, const char* name) {
    return element && fz_xml_tag(element) ? fz_xml_att(element, name) : nullptr;
}

std::string_view TagOf(fz_xml* node) {
    const char* tag = node ? fz_xml_tag(node) : nullptr;
    return tag ? std::string_view(tag) : std::string_view();
}

}  // namespace pdsdk
