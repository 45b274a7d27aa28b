/*
 * Holds the texts and layout values of header, footer and Bates marks, and converts them for
 * display and storage. Macros stand in the texts between double angle brackets. ExpandMacros
 * replaces them with the dates and numbers of one page, while MacrosToXml and XmlToMacros exchange
 * date and page macros for XML elements. ToXml and FromXml do this for the whole set, and FromXml
 * changes only what its input mentions, so old values remain unless Reset goes first.
 * GetShrinkMatrix works out how page content makes room for the top and bottom margins.
 */
#include "page-design/header_footer_settings.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "page-design/page_macros.h"
#include "page-design/settings_xml.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

// The element names of a block's texts, in the order the settings text lists them.
struct BlockElement {
    const char* name;
    int offset;  // added to the first position of the header or footer
};
// The offset is added to kHeaderLeft or kFooterLeft: the Center text of a Footer is 3 + 1 = 4,
// kFooterCentre.
constexpr BlockElement kBlockElements[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};

// A Page element back as its page-number name.
std::u16string ReadPageMacroXml(fz_xml* element) {
    // Joins the format attributes and the text between them. The words "Page" and "of" get their
    // spaces here: Page, a PageIndex of format 1, of, and a PageTotalNum of format n give "Page 1
    // of n".
    std::string name;
    for (fz_xml* child = fz_xml_down(element); child; child = fz_xml_next(child)) {
        const std::string_view tag = TagOf(child);
        if (tag == "PageIndex" || tag == "PageTotalNum") {
            const char* format = AttributeValue(child, "format");
            name += format ? format : "";
        } else if (tag.empty()) {
            const std::string text = fz_xml_text(child);
            if (strcasecmp(text.c_str(), "Page") == 0)
                name += text + " ";
            else if (strcasecmp(text.c_str(), "of") == 0)
                name += " " + text + " ";
            else
                name += text;
        }
    }
    return Utf8ToUtf16(name);
}

// Builds the date's format name from its parts, with text nodes as separators: Month with format
// 1, "/", Day with format 2, "/" and Year with format 4 give "m/dd/yyyy". A part with a width not
// listed below adds nothing, and an element other than Date gives an empty name.
std::u16string ReadDateMacroXml(fz_xml* element) {
    std::u16string name;
    if (TagOf(element) != "Date")
        return name;
    for (fz_xml* child = fz_xml_down(element); child; child = fz_xml_next(child)) {
        const std::string_view tag = TagOf(child);
        if (tag.empty()) {
            name += Utf8ToUtf16(fz_xml_text(child));
            continue;
        }
        const char* formatText = AttributeValue(child, "format");
        const long long format = ParseSignedInt(formatText ? formatText : "");
        if (tag == "Year" && (format == 2 || format == 4))
            name += format == 2 ? u"yy" : u"yyyy";
        else if (tag == "Month" && (format == 1 || format == 2))
            name += format == 1 ? u"m" : u"mm";
        else if (tag == "Day" && (format == 1 || format == 2))
            name += format == 1 ? u"d" : u"dd";
    }
    return name;
}

}  // namespace

// Copies plain text through and replaces one macro per turn of the loop. An opening mark with no
// closing one after it ends the work, and the rest is kept as it stands.
std::u16string HeaderFooterSettings::ExpandMacros(const std::u16string& text, int pageIndex, int pageCount) {
    std::u16string result;
    size_t position = 0;
    while (true) {
        const size_t open = text.find(u"<<", position);
        if (open == std::u16string::npos) {
            result += text.substr(position);
            return result;
        }
        result += text.substr(position, open - position);
        const size_t close = text.find(u">>", open + 2);
        if (close == std::u16string::npos) {
            result += text.substr(open);
            return result;
        }
        const std::u16string inner = text.substr(open + 2, close - open - 2);
        // A second opening mark before the closing one makes the first plain text. It is copied,
        // and the remainder is expanded with its closing mark put back. That remainder is shorter
        // than the text by at least the first mark, so the recursion ends.
        if (inner.find(u"<<") != std::u16string::npos) {
            result += u"<<";
            result += ExpandMacros(inner + u">>", pageIndex, pageCount);
            position = close + 2;
            continue;
        }
        std::u16string replacement;
        BatesMacroFields bates;
        const int date = ParseDateFormatName(inner);
        const int page = ParsePageFormatName(inner);
        if (date >= 0) {
            FormatDate(date, year, month, day, replacement);
        } else if (page >= 0) {
            // A negative rangeStart means no range and counts as 0. Numbers run from the start of
            // the range: with rangeStart 2 and no offset, page index 4 of 10 pages shows as 4 + 1
            // - 2 = 3 out of 10 - 2 = 8.
            const long long start = rangeStart >= 0 ? rangeStart : 0;
            FormatPageNumber(page, pageIndex + 1LL + pageNumberOffset - start, pageCount + pageNumberOffset - start,
                             replacement);
        } else if (ParseBatesMacro(inner, &bates)) {
            // The token supplies digits and start, the settings supply prefix and suffix. With
            // several Bates tokens, the digits and start of the last one expanded stay in the
            // settings.
            bates.prefix = batesPrefix;
            bates.suffix = batesSuffix;
            batesDigits = bates.digits;
            batesStart = bates.start;
            int64_t offset = pageIndex - (rangeStart >= 0 ? rangeStart : 0);
            // When just one of even and odd is set, the marked pages lie two apart, so the
            // distance is halved to keep the numbers consecutive: offsets 0, 2, 4 become 0, 1, 2,
            // and so do 1, 3, 5.
            if ((even != 0) != (odd != 0))
                offset /= 2;
            replacement = FormatBatesNumber(bates, offset);
        }
        // A macro that is not recognised, or whose replacement came out empty, is shown as
        // written, brackets included.
        result += replacement.empty() ? text.substr(open, close + 2 - open) : replacement;
        position = close + 2;
    }
}

std::string HeaderFooterSettings::MacrosToXml(const std::u16string& text) const {
    std::string xml;
    size_t position = 0;
    while (position < text.size()) {
        const size_t open = text.find(u"<<", position);
        // With no opening mark, close takes the not-found value as well, so the one test below
        // ends the loop in both cases.
        const size_t close = open == std::u16string::npos ? open : text.find(u">>", open + 2);
        if (close == std::u16string::npos)
            break;
        xml += EscapeXmlText(text.substr(position, open - position));
        const std::u16string inner = text.substr(open + 2, close - open - 2);
        const int date = ParseDateFormatName(inner);
        const int page = ParsePageFormatName(inner);
        if (date >= 0)
            xml += DateMacroXml(date);
        else if (page >= 0)
            xml += PageMacroXml(page == kBatesPageFormat ? 0 : page, pageNumberOffset);
        else
            xml += EscapeXmlText(text.substr(open, close + 2 - open));
        position = close + 2;
    }
    if (position < text.size())
        xml += EscapeXmlText(text.substr(position));
    return xml;
}

// Rebuilds the text from its nodes in order; child elements other than Page and Date are dropped.
// The offset that MacrosToXml writes into a Page element is not read here, as FromXml takes it
// from the Page element directly under the root.
std::u16string HeaderFooterSettings::XmlToMacros(fz_xml* element) const {
    std::u16string text;
    for (fz_xml* child = fz_xml_down(element); child; child = fz_xml_next(child)) {
        const std::string_view tag = TagOf(child);
        if (tag.empty())
            text += Utf8ToUtf16(fz_xml_text(child));
        else if (tag == "Page")
            text += u"<<" + ReadPageMacroXml(child) + u">>";
        else if (tag == "Date")
            text += u"<<" + ReadDateMacroXml(child) + u">>";
    }
    return text;
}

// The version written must stay at 8.0 or above, because FromXml refuses less. The font object,
// rotation, hangBelowMargin and the Bates prefix and suffix are not written, so whoever loads the
// text must supply them separately.
std::string HeaderFooterSettings::ToXml() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><HeaderFooterSettings version=\"8.0\">";
    xml += "<Font name=\"" + EscapeXmlAttribute(Utf16ToUtf8(fontName)) + "\" size=\"" + FormatFixed(fontSize, 1) +
           "\" charset=\"" + FormatInt(charset) + (underline ? "\" underline=\"true\"" : "\"") + " Embed =\"true\"/>";
    xml += WriteColourXml(colour);
    xml += "<Opacity opacity=\"" + FormatFixed(opacity, 6) + "\"/>";
    xml += "<Margin top=\"" + FormatFixed(topMargin, 1) + "\" left=\"" + FormatFixed(leftMargin, 1) + "\" right=\"" +
           FormatFixed(rightMargin, 1) + "\" bottom=\"" + FormatFixed(bottomMargin, 1) + "\" />";
    xml += "<Appearance shrink=\"" + FormatInt(shrink) + "\" fixedprint=\"" + FormatInt(fixedPrint) + "\" />";
    xml += WritePageRangeXml();
    xml += PageMacroXml(pageNumberFormat, pageNumberOffset);
    xml += DateMacroXml(dateFormat);
    for (const char* block : {"Header", "Footer"}) {
        const int first = block[0] == 'H' ? kHeaderLeft : kFooterLeft;
        xml += std::string("<") + block + ">";
        for (const BlockElement& e : kBlockElements)
            xml += std::string("<") + e.name + ">" + MacrosToXml(texts[first + e.offset]) + "</" + e.name + ">";
        xml += std::string("</") + block + ">";
    }
    return xml + "</HeaderFooterSettings>";
}

// Returns 0 before touching any field when there is no root or the version is below 8.0, and 1
// otherwise. Elements with other names are skipped.
int HeaderFooterSettings::FromXml(const char* data, size_t length) {
    SettingsXml xml(data, length);
    fz_xml* root = xml.Root();
    if (!root)
        return 0;
    const char* version = AttributeValue(root, "version");
    if (ParseDecimal(version ? version : "") < 8.0)
        return 0;
    for (fz_xml* e = fz_xml_down(root); e; e = fz_xml_next(e)) {
        const std::string_view tag = TagOf(e);
        if (tag == "Font") {
            // Names are matched without regard to case, and an empty name or size keeps the old
            // value. Underline can only be switched on here, since ToXml leaves the attribute out
            // when it is off.
            for (const XmlAttribute& a : AttributesOf(e)) {
                const char* name = a.name.c_str();
                if (strcasecmp(name, "name") == 0 && !a.value.empty())
                    fontName = Utf8ToUtf16(a.value);
                else if (strcasecmp(name, "size") == 0 && !a.value.empty())
                    fontSize = static_cast<float>(ParseDecimal(a.value));
                else if (strcasecmp(name, "underline") == 0 && strcasecmp(a.value.c_str(), "true") == 0)
                    underline = 1;
                else if (strcasecmp(name, "charset") == 0)
                    charset = static_cast<int>(ParseSignedInt(a.value));
            }
        } else if (tag == "Color") {
            colour = ReadColourXml(e);
        } else if (tag == "Opacity") {
            const std::vector<XmlAttribute> attributes = AttributesOf(e);
            // Opacity is taken only when it is the first attribute, which is how ToXml writes it.
            if (!attributes.empty() && attributes.front().name == "opacity")
                opacity = static_cast<float>(ParseDecimal(attributes.front().value));
        } else if (tag == "Margin") {
            for (const XmlAttribute& a : AttributesOf(e)) {
                if (a.value.empty())
                    continue;
                const float value = static_cast<float>(ParseDecimal(a.value));
                if (a.name == "top")
                    topMargin = value;
                else if (a.name == "left")
                    leftMargin = value;
                else if (a.name == "right")
                    rightMargin = value;
                else if (a.name == "bottom")
                    bottomMargin = value;
            }
        } else if (tag == "Appearance") {
            for (const XmlAttribute& a : AttributesOf(e)) {
                if (a.name == "shrink")
                    shrink = ParseSignedInt(a.value) != 0;
                else if (a.name == "fixedprint")
                    fixedPrint = ParseSignedInt(a.value) != 0;
            }
        } else if (tag == "PageRange") {
            ReadPageRangeXml(e);
        } else if (tag == "Page") {
            if (const char* offset = AttributeValue(e, "offset"))
                pageNumberOffset = static_cast<int>(ParseSignedInt(offset));
            const int format = ParsePageFormatName(ReadPageMacroXml(e));
            // A format name that is unknown, or whose number is kPageFormatCount or more, is
            // stored as -1.
            pageNumberFormat = format >= 0 && format < kPageFormatCount ? format : -1;
        } else if (tag == "Date") {
            dateFormat = ParseDateFormatName(ReadDateMacroXml(e));
        } else if (tag == "Header" || tag == "Footer") {
            const int first = tag == "Header" ? kHeaderLeft : kFooterLeft;
            for (fz_xml* child = fz_xml_down(e); child; child = fz_xml_next(child))
                for (const BlockElement& block : kBlockElements)
                    if (TagOf(child) == block.name)
                        texts[first + block.offset] = XmlToMacros(child);
        }
    }
    return 1;
}

// The result differs from a new object: the font size is 9 instead of 11 and fixedPrint is 0
// instead of 1. Font, font name, charset, opacity, rotation, the date and the Bates fields keep
// their values.
void HeaderFooterSettings::Reset() {
    fontSize = 9.0f;
    underline = 0;
    leftMargin = rightMargin = 72;
    bottomMargin = topMargin = 36;
    colour = 0;
    shrink = 0;
    fixedPrint = 0;
    pageNumberOffset = 0;
    pageNumberFormat = 0;
    dateFormat = 0;
    for (std::u16string& text : texts)
        text.clear();
    rangeStart = rangeEnd = -1;
    even = odd = 0;
}

int HeaderFooterSettings::IsEqual(const MarkSettings& base) const {
    // Settings of another type give null here and so compare as unequal.
    const auto* o = dynamic_cast<const HeaderFooterSettings*>(&base);
    // Margins are compared bit by bit, so 0 and -0 count as different and a NaN equals an
    // identical NaN.
    auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return o && texts == o->texts && fontSize == o->fontSize && underline == o->underline && colour == o->colour &&
           dateFormat == o->dateFormat && SamePageRange(*o) && sameBits(leftMargin, o->leftMargin) &&
           sameBits(rightMargin, o->rightMargin) && sameBits(topMargin, o->topMargin) &&
           sameBits(bottomMargin, o->bottomMargin) && shrink == o->shrink && fixedPrint == o->fixedPrint &&
           pageNumberOffset == o->pageNumberOffset && pageNumberFormat == o->pageNumberFormat;
}

// Looks at the raw texts: a single blank, or a macro that expands to nothing, already makes the
// settings non-empty.
int HeaderFooterSettings::IsEmpty() const {
    for (const std::u16string& text : texts)
        if (!text.empty())
            return 0;
    return 1;
}

std::unique_ptr<MarkSettings> HeaderFooterSettings::Clone() const { return CloneSettings(*this); }

// Copies the fields that IsEqual compares and no others; font, font name, charset and opacity stay
// as they are. A field added to one of the two methods belongs in the other as well.
void HeaderFooterSettings::CopyFrom(const HeaderFooterSettings& o) {
    texts = o.texts;
    fontSize = o.fontSize;
    underline = o.underline;
    colour = o.colour;
    dateFormat = o.dateFormat;
    CopyPageRange(o);
    leftMargin = o.leftMargin;
    rightMargin = o.rightMargin;
    topMargin = o.topMargin;
    bottomMargin = o.bottomMargin;
    shrink = o.shrink;
    fixedPrint = o.fixedPrint;
    pageNumberOffset = o.pageNumberOffset;
    pageNumberFormat = o.pageNumberFormat;
}

fz_matrix HeaderFooterSettings::GetShrinkMatrix(const fz_rect& box) const {
    // Written as negated comparisons so that a NaN edge is caught too. The identity keeps the
    // division below from a zero height, and ShrinkContentOnce takes it as nothing to do.
    if (!(box.x0 < box.x1) || !(box.y0 < box.y1))
        return fz_identity;
    // Only the top and bottom margins set the scale. For a 612 by 792 page with margins of 36, f
    // is 720 / 792, about 0.909: the content then reaches from 36 to 756, and the width it loses
    // leaves about 27.8 free on each side. The terms with x0 and y0 keep this true for a box that
    // does not start at 0.
    const float f = std::fabs(box.y1 - topMargin - (bottomMargin + box.y0)) / std::fabs(box.y1 - box.y0);
    return fz_make_matrix(f, 0, 0, f, (box.x1 - box.x0) * (1 - f) * 0.5f + box.x0 - box.x0 * f,
                          bottomMargin + box.y0 - box.y0 * f);
}
