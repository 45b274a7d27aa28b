/*
 * Helpers that move annotation data between memory and the attributes of XML elements. Integers
 * travel as decimal text, bytes as Base64 or hex, each with an encoder and a matching decoder. The
 * readers build on AttributeOf, which keeps a missing attribute apart from an empty one. The
 * decoders answer bad input differently: FromHex gives nullopt, while FromBase64 gives an empty or
 * shortened string.
 */
#include "sdk/annotations/annot_xml_format.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/text_encoding.h"
#include "sdk/xml/xml_numbers.h"

namespace pdsdk::annot_xml {

const xml::QualifiedName kTypeAttr{"", "Type"};
const xml::QualifiedName kSizeAttr{"", "Size"};
const xml::QualifiedName kValueAttr{"", "Value"};
const xml::QualifiedName kHexAttr{"", "Hex"};
const xml::QualifiedName kObjNumAttr{"", "ObjNum"};
const xml::QualifiedName kRefAttr{"", "Ref"};
const xml::QualifiedName kPageAttr{"", "Page"};

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789abcdef";

// The place of c in kAlphabet is its 6-bit value: 'A' gives 0, '/' gives 63, and '=' gives -1. The
// search stops before the terminating zero, so a zero byte is no digit either.
int Base64Digit(char c) {
    const char* at = std::find(kAlphabet, kAlphabet + 64, c);
    return at == kAlphabet + 64 ? -1 : static_cast<int>(at - kAlphabet);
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

// A missing "Value" and an empty one look the same here; use AttributeOf where that matters.
std::u16string ValueOf(const xml::Element& element) { return AttributeOf(element, kValueAttr).value_or(u""); }

// Without a "Type" the result is kNone, so callers need no separate test for its absence.
int TypeOf(const xml::Element& element) {
    const std::optional<std::u16string> type = AttributeOf(element, kTypeAttr);
    return type ? xml::ReadInteger(*type) : kNone;
}

// Missing or empty text gives nullopt, which keeps it distinct from a written 0.
std::optional<int> IntegerOf(const xml::Element& element, const xml::QualifiedName& name) {
    const std::optional<std::u16string> text = AttributeOf(element, name);
    if (!text || text->empty() || !(std::isdigit(static_cast<unsigned char>((*text)[0])) || (*text)[0] == u'-'))
        return std::nullopt;
    return xml::ReadInteger(*text);
}

const xml::Element* FirstChildNamed(const xml::Element& element, const std::string& tag) {
    // A child that is no element comes back as null and is skipped. Only the local name is
    // compared.
    for (size_t i = 0; i < element.Children().size(); ++i)
        if (const xml::Element* child = element.ChildElement(i); child && child->Tag().local == tag)
            return child;
    return nullptr;
}

// Three bytes become four digits, and a short last group is filled with '='. "Ma" gives the group
// 0x4D6100, so the digits 19, 22 and 4, written "TWE=".
std::string Base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (n > 1)
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (n > 2)
            group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string FromBase64(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != ' ')
            clean += c;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        // A group that starts outside the alphabet ends the data, and the bytes decoded so far are
        // kept. Faults found after this test discard the whole result instead.
        if (Base64Digit(clean[i]) < 0 && clean[i] != '=')
            break;
        if (i + 4 > clean.size())
            return {};
        int digits[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            if (c == '=') {
                ++padding;
                digits[k] = 0;
                continue;
            }
            digits[k] = Base64Digit(c);
            // Once a '=' was seen, no digit may follow in the same group.
            if (digits[k] < 0 || padding > 0)
                return {};
        }
        if (padding > 2)
            return {};
        // For "TWE=" the digits 19, 22, 4, 0 give 0x4D6100, and padding 1 leaves out the last
        // byte.
        const uint32_t group = digits[0] << 18 | digits[1] << 12 | digits[2] << 6 | digits[3];
        out += static_cast<char>(group >> 16);
        if (padding < 2)
            out += static_cast<char>(group >> 8 & 0xFF);
        if (padding < 1)
            out += static_cast<char>(group & 0xFF);
    }
    return out;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that bytes from 0x80 up shift to an index of 8 to 15 and not to a negative one.
    for (unsigned char c : bytes) {
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    }
    return out;
}

// Takes digits of either case: "4A" gives 4 << 4 | 10, the byte 0x4A. Empty text is valid and
// gives an empty string, not nullopt.
std::optional<std::string> FromHex(const std::string& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    auto digit = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return std::nullopt;
        out += static_cast<char>(digit(text[i]) << 4 | digit(text[i + 1]));
    }
    return out;
}

}  // namespace pdsdk::annot_xml
