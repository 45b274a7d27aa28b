/*
 * Looks up document properties in an XMP packet by plain text search, without building an XML
 * tree. Value maps an Info key to a qualified property name and Property scans the packet for it,
 * first as an element and then as an attribute. Element bodies pass through ElementText, which
 * picks the text and trims it; both forms end in DecodeEntities. An empty string is the answer
 * whenever nothing usable turns up, so callers cannot tell an absent property from an empty one.
 */
#include "implementation/xmp_metadata.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/text_encoding.h"

namespace pdsdk {
namespace {

struct XmpName {
    std::string_view infoKey;
    std::string_view property;
};

// Keys are compared exactly, case included. CreateDate and CreationDate share one property.
constexpr XmpName kNames[] = {
    {"Title", "dc:title"},
    {"Author", "dc:creator"},
    {"Subject", "dc:description"},
    {"Creator", "xmp:CreatorTool"},
    {"Producer", "pdf:Producer"},
    {"CreateDate", "xmp:CreateDate"},
    {"CreationDate", "xmp:CreateDate"},
    {"ModDate", "xmp:ModifyDate"},
    {"MetadataDate", "xmp:MetadataDate"},
};

std::string DecodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(';', i);
        // With no semicolon left in the text, the ampersand is kept as an ordinary character.
        if (end == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp") {
            out += '&';
        } else if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (!entity.empty() && entity[0] == '#') {
            // For "&#xE9;" the entity is "#xE9", so "E9" is read in base 16 and gives 233. Missing
            // digits or a number too large for stoul throw, and U+FFFD stands in.
            unsigned long cp = 0;
            try {
                cp = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                         ? std::stoul(std::string(entity.substr(2)), nullptr, 16)
                         : std::stoul(std::string(entity.substr(1)), nullptr, 10);
            } catch (...) {
                cp = 0xFFFD;
            }
            AppendUtf8(out, cp > 0x10FFFF ? char32_t{0xFFFD} : static_cast<char32_t>(cp));
        } else {
            // An unknown entity keeps its ampersand and i stays put, so the loop copies the rest
            // unchanged: "&foo;" comes out as "&foo;".
            out += '&';
            continue;
        }
        // Continues after the semicolon. Output is not scanned again, so "&amp;lt;" becomes "&lt;"
        // and not "<".
        i = end;
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    // The cast matters because isspace is undefined for negative char values, which UTF-8 bytes
    // can be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The text of an element body: the first rdf:li item when the value is a container.
std::string ElementText(std::string_view body) {
    const size_t li = body.find("<rdf:li");
    if (li != std::string_view::npos) {
        const size_t open = body.find('>', li);
        if (open == std::string_view::npos || body[open - 1] == '/')
            return {};
        const size_t close = body.find("</rdf:li", open);
        return DecodeEntities(
            Trim(body.substr(open + 1, close == std::string_view::npos ? body.size() : close - open - 1)));
    }
    // Other nested markup counts as no text, which lets Property try the next occurrence.
    if (body.find('<') != std::string_view::npos)
        return {};
    return DecodeEntities(Trim(body));
}

}  // namespace

std::string XmpMetadata::Value(std::string_view infoKey) const {
    for (const XmpName& name : kNames)
        if (name.infoKey == infoKey)
            return Property(name.property);
    return {};
}

std::string XmpMetadata::Property(std::string_view qname) const {
    const std::string_view xml = packet_;
    // Element form: <qname ...>body</qname>
    std::string open(1, '<');
    open += qname;
    for (size_t pos = xml.find(open); pos != std::string_view::npos; pos = xml.find(open, pos + 1)) {
        const size_t after = pos + open.size();
        if (after >= xml.size())
            break;
        const char c = xml[after];
        // The name must end here, otherwise a longer name that starts with qname would match.
        if (c != '>' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '/')
            continue;
        const size_t tagEnd = xml.find('>', after);
        if (tagEnd == std::string_view::npos || xml[tagEnd - 1] == '/')
            continue;
        const std::string close = "</" + std::string(qname);
        const size_t end = xml.find(close, tagEnd);
        if (end == std::string_view::npos)
            continue;
        std::string text = ElementText(xml.substr(tagEnd + 1, end - tagEnd - 1));
        // An empty element does not end the search; a later element or the attribute form may
        // still hold the value.
        if (!text.empty())
            return text;
    }
    // Attribute form: qname="value" on an rdf:Description.
    const std::string attribute = std::string(qname) + "=";
    for (size_t pos = xml.find(attribute); pos != std::string_view::npos; pos = xml.find(attribute, pos + 1)) {
        // Whitespace must come before the name, so a longer name that merely ends in qname is
        // passed over.
        if (pos == 0 || !std::isspace(static_cast<unsigned char>(xml[pos - 1])))
            continue;
        const size_t quote = pos + attribute.size();
        if (quote >= xml.size() || (xml[quote] != '"' && xml[quote] != '\''))
            continue;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const size_t end = xml.find(xml[quote], quote + 1);
        if (end == std::string_view::npos)
            break;
        return DecodeEntities(xml.substr(quote + 1, end - quote - 1));
    }
    return {};
}

}  // namespace pdsdk
