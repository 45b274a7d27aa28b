/*
 * Writes an element tree as XML bytes. Serialize walks the tree in document order with its own
 * stack and appends to one string, leaving the tags to AppendStartTag and AppendEndTag. Attribute
 * values, plain text and CDATA each have a routine with its own escaping. A line break follows
 * each end tag and each self-closed tag, but none follows the start tag of an element with
 * children, so its text begins directly after it.
 */
#include "implementation/xml/xml_writer.h"

#include <string_view>

#include "core/text_encoding.h"

namespace pdsdk::xml {
namespace {

// Writes two hex digits, enough for the callers, which pass only units up to a space: a line feed
// becomes &#x0A;.
void AppendCharReference(std::string& out, char16_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "&#x";
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
    out += ';';
}

void AppendName(std::string& out, const QualifiedName& name) {
    if (!name.prefix.empty()) {
        out += name.prefix;
        out += ':';
    }
    out += name.local;
}

// Attribute values escape the quote, "<" and "&", and write control characters (line breaks
// and tabs included) as character references, which every reader keeps as they are.
void AppendAttributeValue(std::string& out, std::u16string_view value) {
    for (size_t i = 0; i < value.size();) {
        const char16_t c = value[i];
        if (c == u'"') {
            out += "&quot;";
        } else if (c == u'<') {
            out += "&lt;";
        } else if (c == u'&') {
            out += "&amp;";
        } else if (c < 0x20) {
            AppendCharReference(out, c);
        } else {
            // AppendUtf8 returns how many units it took, so the shared ++i below must be skipped.
            i += AppendUtf8(out, value, i);
            continue;
        }
        ++i;
    }
}

void AppendText(std::string& out, std::u16string_view text) {
    for (size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        // The parser skips raw white space in front of a text run, so a leading space has to be a
        // reference to survive. Spaces inside the text stay as they are.
        if (c < 0x20 || (c == u' ' && (i == 0 || i + 1 == text.size()))) {
            AppendCharReference(out, c);
        } else if (c == u'"') {
            out += "&quot;";
        } else if (c == u'&') {
            out += "&amp;";
        } else if (c == u'\'') {
            out += "&apos;";
        } else if (c == u'<') {
            out += "&lt;";
        } else if (c == u'>') {
            out += "&gt;";
        } else {
            i += AppendUtf8(out, text, i);
            continue;
        }
        ++i;
    }
}

// A "]]>" inside the text would end the section early; it is split across two sections.
void AppendCData(std::string& out, std::u16string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size();)
        i += AppendUtf8(bytes, text, i);
    out += "<![CDATA[";
    size_t start = 0;
    for (size_t end = bytes.find("]]>"); end != std::string::npos; end = bytes.find("]]>", start)) {
        // Keeps the two brackets in this section and leaves the > to the next: a]]>b becomes one
        // section holding a]] and one holding >b.
        out.append(bytes, start, end + 2 - start);
        out += "]]><![CDATA[";
        start = end + 2;
    }
    out.append(bytes, start);
    out += "]]>";
}

void AppendStartTag(std::string& out, const Element& element) {
    out += '<';
    AppendName(out, element.Tag());
    for (const Attribute& attribute : element.Attributes()) {
        out += ' ';
        AppendName(out, attribute.name);
        out += "=\"";
        AppendAttributeValue(out, attribute.value);
        out += '"';
    }
    // Serialize makes the same test on the children, so an element closed here gets no end tag.
    if (element.Children().empty()) {
        out += "/>\r\n";
        return;
    }
    out += '>';
}

void AppendEndTag(std::string& out, const Element& element) {
    out += "</";
    AppendName(out, element.Tag());
    out += ">\r\n";
}

}  // namespace

std::string Serialize(const Element& root) {
    struct Frame {
        const Element* element;
        size_t next;
    };
    std::string out;
    std::vector<Frame> stack;
    AppendStartTag(out, root);
    stack.push_back(Frame{&root, 0});
    // Iterative, so that deep trees cannot exhaust the stack.
    while (!stack.empty()) {
        // The push_back below may move the frames and leave this reference dangling, so next is
        // advanced before it and frame is not used after it.
        Frame& frame = stack.back();
        const auto& children = frame.element->Children();
        if (frame.next == children.size()) {
            if (!children.empty())
                AppendEndTag(out, *frame.element);
            stack.pop_back();
            continue;
        }
        const Child& child = children[frame.next++];
        if (const auto* element = std::get_if<ElementPtr>(&child)) {
            AppendStartTag(out, **element);
            stack.push_back(Frame{element->get(), 0});
        } else {
            const Content& content = std::get<Content>(child);
            if (content.isCData)
                AppendCData(out, content.text);
            else
                AppendText(out, content.text);
        }
    }
    return out;
}

}  // namespace pdsdk::xml
