// Reading and writing the settings XML that page marks keep inside PDF files.
//
// Numbers are formatted and parsed without the process locale. Parsing goes through
// MuPDF's XML parser with white space kept; attributes are handed out in document order.
#pragma once

#include <mupdf/fitz.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pdsdk {

// printf "%.<decimals>f" in the C locale (a negative zero keeps its sign).
std::string FormatFixed(double value, int decimals);
std::string FormatInt(long long value);

// Text as XML character content in UTF-8: "&", "<" and ">" as entities, and a carriage
// return as "&#13;" so that line breaks survive a parser's line-end normalisation.
std::string EscapeXmlText(std::u16string_view text);
// A UTF-8 value for a double-quoted attribute: "&", "<", ">", quotes and control
// characters as references.
std::string EscapeXmlAttribute(std::string_view utf8);

// A decimal number the way PDF readers take it: optional sign, digits, optional point and
// fraction; reading stops at the first other character; nothing readable gives 0.
double ParseDecimal(std::string_view text);
// An optional "-" and decimal digits up to the first other character; none gives 0.
long long ParseSignedInt(std::string_view text);

// A colour component written as a fraction of 255, back as a byte: rounded and clamped.
int ComponentByte(std::string_view fraction);

struct XmlAttribute {
    std::string name;
    std::string value;
};

// One parsed settings text. Null root when the bytes do not parse.
class SettingsXml {
public:
    SettingsXml(const char* data, size_t length);
    ~SettingsXml();
    SettingsXml(const SettingsXml&) = delete;
    SettingsXml& operator=(const SettingsXml&) = delete;

    fz_xml* Root() const { return root_; }

private:
    fz_xml* doc_ = nullptr;
    fz_xml* root_ = nullptr;
};

// The element's attributes in document order.
std::vector<XmlAttribute> AttributesOf(fz_xml* element);
// The value of the attribute named exactly name; null when absent.
const char* AttributeValue(fz_xml* element, const char* name);
// The element's tag, or empty for a text node.
std::string_view TagOf(fz_xml* node);

}  // namespace pdsdk
