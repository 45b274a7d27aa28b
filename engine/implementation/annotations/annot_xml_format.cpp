/*
 * Turns PDF values into XML attribute text and back, for the writer and the reader of annotation
 * elements alike. Attributes hold UTF-16 text, so integers are converted on the way in and parsed
 * by xml::ReadInteger on the way out. A missing attribute comes back as nullopt, or as empty text
 * or kNone from the shorter lookups. Stream data passes through MuPDF buffers to and from base64,
 * while hex works on plain strings.
 */
#include "implementation/annotations/annot_xml_format.h"

#include <cctype>
#include <charconv>

#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "implementation/xml/xml_numbers.h"

namespace pdsdk::annot_xml {

const xml::QualifiedName kTypeAttr{"", "Type"};
const xml::QualifiedName kSizeAttr{"", "Size"};
const xml::QualifiedName kValueAttr{"", "Value"};
const xml::QualifiedName kHexAttr{"", "Hex"};
const xml::QualifiedName kObjNumAttr{"", "ObjNum"};
const xml::QualifiedName kRefAttr{"", "Ref"};
const xml::QualifiedName kPageAttr{"", "Page"};

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// A null buffer gives size 0 and so an empty string. The bytes are copied, so the result outlives
// the buffer.
std::string BufferBytes(fz_context* ctx, fz_buffer* buffer) {
    unsigned char* data = nullptr;
    const size_t size = buffer ? fz_buffer_storage(ctx, buffer, &data) : 0;
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::unique_ptr<xml::Element> NewElement(const std::string& tag) {
    return std::make_unique<xml::Element>(xml::QualifiedName{"", tag});
}

void SetInteger(xml::Element& element, const xml::QualifiedName& name, long long value) {
    element.SetAttribute(name, Utf8ToUtf16(std::to_string(value)));
}

std::optional<std::u16string> AttributeOf(const xml::Element& element, const xml::QualifiedName& name) {
    const xml::Attribute* attribute = element.FindAttribute(name);
    if (!attribute)
        return std::nullopt;
    return attribute->value;
}

std::u16string ValueOf(const xml::Element& element) { return AttributeOf(element, kValueAttr).value_or(u""); }

int TypeOf(const xml::Element& element) {
    const std::optional<std::u16string> type = AttributeOf(element, kTypeAttr);
    // An element without a "Type" counts as kNone. Other codes pass through unchecked, so callers
    // must cope with numbers outside Kind.
    return type ? xml::ReadInteger(*type) : kNone;
}

std::optional<int> IntegerOf(const xml::Element& element, const xml::QualifiedName& name) {
    const std::optional<std::u16string> text = AttributeOf(element, name);
    // Only the first character is tested: "x1" is refused here, while text starting with a digit
    // or a minus sign goes to ReadInteger whole.
    if (!text || text->empty() || !(std::isdigit(static_cast<unsigned char>((*text)[0])) || (*text)[0] == u'-'))
        return std::nullopt;
    return xml::ReadInteger(*text);
}

const xml::Element* FirstChildNamed(const xml::Element& element, const std::string& tag) {
    for (size_t i = 0; i < element.Children().size(); ++i)
        if (const xml::Element* child = element.ChildElement(i); child && child->Tag().local == tag)
            return child;
    return nullptr;
}

std::string Base64(const std::string& bytes) {
    fz_context* ctx = Ctx();
    fz_buffer* out = nullptr;
    const bool ok = TryMu(ctx, [&] {
        // Four characters for each started group of three bytes and one to spare: 4 bytes give (4
        // + 2) / 3 * 4 + 1 = 9.
        out = fz_new_buffer(ctx, (bytes.size() + 2) / 3 * 4 + 1);
        fz_append_base64(ctx, out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0);
    });
    // Takes the buffer over even when the append failed, so that it is released on both paths.
    const FzBufferPtr owned(out);
    return ok ? BufferBytes(ctx, out) : std::string();
}

std::string FromBase64(const std::string& text) {
    if (text.empty())
        return {};
    fz_context* ctx = Ctx();
    fz_buffer* out = nullptr;
    if (!TryMu(ctx, [&] { out = fz_new_buffer_from_base64(ctx, text.data(), text.size()); }))
        return {};
    const FzBufferPtr owned(out);
    return BufferBytes(ctx, out);
}

std::string Hex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // The high half comes first: byte 0x2f gives "2f".
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    }
    return out;
}

std::optional<std::string> FromHex(const std::string& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    for (const char* pair = text.data(); pair != text.data() + text.size(); pair += 2) {
        unsigned char byte = 0;
        const auto [end, error] = std::from_chars(pair, pair + 2, byte, 16);
        // Both characters must be consumed: for "1g" from_chars stops after the 1 without an
        // error, and only the comparison with pair + 2 refuses it.
        if (error != std::errc() || end != pair + 2)
            return std::nullopt;
        out += static_cast<char>(byte);
    }
    return out;
}

}  // namespace pdsdk::annot_xml
