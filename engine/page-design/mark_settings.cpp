/*
 * Turns the settings that page marks share into XML elements and back, and shifts a mark's matrix
 * to its place on the page. The page range and alignment readers take attributes in any order and
 * skip names they don't know. Alignment offsets are held in memory as inward distances but written
 * as signed page-space moves, and ApplyToMatrix works with the same signed form. The two sign
 * helpers and MarkAlignment::ReadXml therefore have to change together.
 */
#include "page-design/mark_settings.h"

#include <cstring>
#include <strings.h>

#include "page-design/settings_xml.h"
#include "core/text_encoding.h"

using namespace pdsdk;

void MarkSettings::CopyPageRange(const MarkSettings& other) {
    rangeStart = other.rangeStart;
    rangeEnd = other.rangeEnd;
    even = other.even;
    odd = other.odd;
}

bool MarkSettings::SamePageRange(const MarkSettings& other) const {
    return rangeStart == other.rangeStart && rangeEnd == other.rangeEnd && even == other.even && odd == other.odd;
}

void MarkSettings::ReadPageRangeXml(fz_xml* element) {
    if (TagOf(element) != "PageRange")
        return;
    // An attribute missing from the element leaves its field at the current value, so defaults
    // have to be in place before the call.
    for (const XmlAttribute& a : AttributesOf(element)) {
        const int value = static_cast<int>(ParseSignedInt(a.value));
        if (a.name == "start")
            rangeStart = value;
        else if (a.name == "end")
            rangeEnd = value;
        else if (a.name == "even")
            even = value;
        else if (a.name == "odd")
            odd = value;
    }
}

std::string MarkSettings::WritePageRangeXml() const {
    return "<PageRange end=\"" + FormatInt(rangeEnd) + "\" start=\"" + FormatInt(rangeStart) + "\" even=\"" +
           FormatInt(even) + "\" odd=\"" + FormatInt(odd) + "\" />";
}

namespace {

// The offset as a signed move in page space: flipped for right and top alignment.
float SignedHorizontal(const MarkAlignment& a) {
    // Inward from the right edge means towards smaller x, so an offset of 10 at kFar gives -10.
    return a.horizontal == MarkAlignment::kFar ? -a.horizontalOffset : a.horizontalOffset;
}
float SignedVertical(const MarkAlignment& a) {
    // Page y grows upwards, so inward from the top edge (kNear) is a negative move and inward from
    // the bottom a positive one.
    return a.vertical == MarkAlignment::kNear ? -a.verticalOffset : a.verticalOffset;
}

}  // namespace

std::string MarkAlignment::WriteXml() const {
    return "<Alignment unit=\"" + FormatInt(unit) + "\" horizvalue=\"" + FormatFixed(SignedHorizontal(*this), 6) +
           "\" vertvalue=\"" + FormatFixed(SignedVertical(*this), 6) + "\" horizalign=\"" + FormatInt(horizontal) +
           "\" vertalign=\"" + FormatInt(vertical) + "\"/>";
}

void MarkAlignment::ReadXml(fz_xml* element) {
    for (const XmlAttribute& a : AttributesOf(element)) {
        const char* name = a.name.c_str();
        if (strcasecmp(name, "unit") == 0) {
            const long long value = ParseSignedInt(a.value);
            // Units outside 1 to 5 fall back to 0. Units 2 to 5 are kept and written back, though
            // ApplyToMatrix treats them like 0.
            unit = value >= 1 && value <= 5 ? static_cast<int>(value) : 0;
        } else if (strcasecmp(name, "horizvalue") == 0) {
            horizontalOffset = static_cast<float>(ParseDecimal(a.value));
        } else if (strcasecmp(name, "vertvalue") == 0) {
            verticalOffset = static_cast<float>(ParseDecimal(a.value));
        } else if (strcasecmp(name, "horizalign") == 0 || strcasecmp(name, "vertalign") == 0) {
            const long long value = ParseSignedInt(a.value);
            // An unknown alignment number is dropped and the current alignment stays. The first
            // letter of the name tells which of the two attributes this is.
            if (value >= 0 && value <= 2)
                (name[0] == 'h' || name[0] == 'H' ? horizontal : vertical) = static_cast<int>(value);
        }
    }
    // Undoes the sign flip of WriteXml. This waits for the end of the loop because an offset may
    // come before its alignment: horizvalue -10 with horizalign 2 ends as an inward offset of 10.
    if (horizontal == kFar)
        horizontalOffset = -horizontalOffset;
    if (vertical == kNear)
        verticalOffset = -verticalOffset;
}

void MarkAlignment::ApplyToMatrix(fz_matrix& m, const fz_rect& box, const fz_rect& page) const {
    float hv = SignedHorizontal(*this);
    float vv = SignedVertical(*this);
    // The box is measured after m, so scale and rotation already in m count; a rotated box is
    // placed by its bounding rectangle.
    const fz_rect placed = fz_transform_rect(box, m);
    // Fractions become points here: 0.1 at kFar on a page 600 wide is a move of -60.
    if (unit == 1) {
        hv *= page.x1 - page.x0;
        vv *= page.y1 - page.y0;
    }
    float dx = 0;
    float dy = 0;
    switch (horizontal) {
    case kNear: dx = page.x0 - placed.x0; break;
    case kCentre: dx = ((page.x1 - page.x0) * 0.5f + page.x0) - ((placed.x1 - placed.x0) * 0.5f + placed.x0); break;
    case kFar: dx = page.x1 - placed.x1; break;
    default: return;
    }
    switch (vertical) {
    case kNear: dy = page.y1 - placed.y1; break;
    case kCentre: dy = (page.y0 + (page.y1 - page.y0) * 0.5f) - (placed.y0 + (placed.y1 - placed.y0) * 0.5f); break;
    case kFar: dy = page.y0 - placed.y0; break;
    default: return;
    }
    // Adding to e and f shifts the result in page space and leaves scale and rotation alone. With
    // placed.x1 at 200, page.x1 at 600 and an offset of 10 at kFar, the shift is 400 - 10 = 390.
    // An unknown alignment returns earlier, with m untouched.
    m.e += dx + hv;
    m.f += dy + vv;
}

std::u16string MarkSource::LabelOf(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    // Both separators count, whichever comes last: "C:\docs/a.pdf" gives "a.pdf", and a path
    // ending in a separator gives an empty label.
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

int MarkSource::KindOfName(const std::u16string& name) {
    const size_t dot = name.rfind(u'.');
    // Asks for a three-character extension after a non-empty stem: "a.pdf" has size 5 and its dot
    // at 1, a difference of 4. A bare ".pdf" counts as an image.
    if (dot == std::u16string::npos || dot == 0 || name.size() - dot != 4)
        return kImage;
    const std::string extension = Utf16ToUtf8(name.substr(dot + 1));
    return strcasecmp(extension.c_str(), "pdf") == 0 ? kPdf : kImage;
}

std::string MarkSource::WriteXml() const {
    if (path.empty())
        return {};
    return "<SourceFile name=\"" + EscapeXmlAttribute(Utf16ToUtf8(LabelOf(path))) + "\" type=\"\"/>";
}

void MarkSource::ReadXml(fz_xml* element) {
    const char* name = AttributeValue(element, "name");
    // A missing name gives an empty path, for which KindOfName answers kImage. The password and
    // page index keep their values.
    path = Utf8ToUtf16(name ? name : "");
    labelOnly = true;
    kind = KindOfName(path);
}

std::string WriteColourXml(uint32_t colour) {
    // Red is the lowest byte, then green, then blue: 0x0000FF gives r as 1.000000 and the other
    // two as 0.000000.
    auto part = [&](int shift) { return FormatFixed(static_cast<float>((colour >> shift) & 0xFF) / 255.0f, 6); };
    return "<Color b=\"" + part(16) + "\" r=\"" + part(0) + "\" g=\"" + part(8) + "\"/>";
}

uint32_t ReadColourXml(fz_xml* element) {
    // A missing component reads as 0. Each branch clears its own byte before filling it, so order
    // doesn't matter and a repeated component replaces the earlier one.
    uint32_t colour = 0;
    for (const XmlAttribute& a : AttributesOf(element)) {
        if (a.name == "r")
            colour = (colour & ~0xFFu) | static_cast<uint32_t>(ComponentByte(a.value));
        else if (a.name == "g")
            colour = (colour & ~0xFF00u) | static_cast<uint32_t>(ComponentByte(a.value)) << 8;
        else if (a.name == "b")
            colour = (colour & ~0xFF0000u) | static_cast<uint32_t>(ComponentByte(a.value)) << 16;
    }
    return colour;
}
