/*
 * Reads, writes, compares and places one watermark, which shows either text or the content of a
 * source file. FromXml and ToXml translate between the fields and XML, handing the placement,
 * source and page-range parts to helpers. FromXml resets nothing itself, so call Reset first where
 * old values must not remain. CopyFrom and IsEqual go through the same fields, and Reset relies on
 * CopyFrom, so a new setting has to join both lists. ComputeMatrix turns rotation, scale and
 * alignment into the matrix that puts the content on a page.
 */
#include "page-design/watermark_settings.h"

#include <cmath>

#include "page-design/mark_geometry.h"
#include "page-design/mark_placement_xml.h"
#include "page-design/settings_xml.h"
#include "core/objects/font.h"
#include "core/text_encoding.h"

using namespace pdsdk;

namespace {

// Empty text counts as blank too: the search finds nothing and answers npos.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

// The PDF font type of the font's dictionary: Type1, TrueType, Type3 or Type0; empty for
// any other and without a font.
std::string FontTypeName(const PdfFont* font) {
    fz_context* ctx = Ctx();
    if (!font || !font->Dict() || !ctx)
        return {};
    // pdf_dict_get lends its result, so there is no reference to drop here.
    const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, font->Dict(), PDF_NAME(Subtype)));
    const std::string name = subtype ? subtype : "";
    return name == "Type1" || name == "TrueType" || name == "Type3" || name == "Type0" ? name : std::string();
}

}  // namespace

int WatermarkSettings::FromXml(const char* data, size_t length) {
    SettingsXml xml(data, length);
    fz_xml* root = xml.Root();
    if (!root)
        return 0;
    // Just the direct children of the root are visited, and the root's own name is not checked.
    for (fz_xml* e = fz_xml_down(root); e; e = fz_xml_next(e)) {
        const std::string_view tag = TagOf(e);
        if (tag.empty()) {
            // White space between elements is layout, not a watermark text.
            const char* content = fz_xml_text(e);
            if (content && !IsBlank(content)) {
                text = Utf8ToUtf16(content);
                source.kind = MarkSource::kColourOrText;
            }
            continue;
        }
        // The placement reader gets each named element first; what it accepts never reaches the
        // tests below.
        if (ReadMarkPlacementXml(e, tag, *this))
            continue;
        if (tag == "PageRange") {
            ReadPageRangeXml(e);
        } else if (tag == "Font") {
            for (const XmlAttribute& a : AttributesOf(e)) {
                if (a.name == "name")
                    fontName = Utf8ToUtf16(a.value);
                else if (a.name == "size")
                    fontSize = static_cast<float>(ParseDecimal(a.value));
                else if (a.name == "charset")
                    charset = static_cast<int>(ParseSignedInt(a.value));
            }
        } else if (tag == "SourceFile") {
            source.ReadXml(e);
        } else if (tag == "Appearance") {
            for (const XmlAttribute& a : AttributesOf(e)) {
                // Any value but "0" switches a flag on, so "false" reads as 1.
                const int flag = a.value == "0" ? 0 : 1;
                if (a.name == "onscreen")
                    onScreen = flag;
                else if (a.name == "onprint")
                    onPrint = flag;
                else if (a.name == "fixedprint")
                    fixedPrint = flag;
            }
        }
    }
    return 1;
}

std::string WatermarkSettings::ToXml() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><WatermarkSettings version = \"8.0\">";
    xml += source.WriteXml();
    // A file source writes neither font nor text, even when text is still stored.
    if (source.kind == MarkSource::kColourOrText && !text.empty()) {
        std::string name = Utf16ToUtf8(fontName);
        // Without a chosen name, the family name of the font handle stands in.
        if (name.empty() && font)
            name = font->FamilyName();
        // Both underline branches also close the quote of the charset value, so neither can be
        // dropped.
        xml += "<Font name=\"" + EscapeXmlAttribute(name) + "\" type=\"" + FontTypeName(font.get()) + "\" charset=\"" +
               FormatInt(charset) + (underline ? "\" underline = \"true\"" : "\" ") + " size=\"" +
               FormatFixed(fontSize, 6) + "\"/>";
        xml += EscapeXmlText(text);
    }
    xml += WriteMarkPlacementXml(*this);
    xml += "<Appearance onscreen=\"" + FormatInt(onScreen) + "\" onprint=\"" + FormatInt(onPrint) + "\" fixedprint=\"" +
           FormatInt(fixedPrint) + "\"/>";
    xml += WritePageRangeXml();
    return xml + "</WatermarkSettings>";
}

// Copies from a fresh object, so the font handle and the charset, which CopyFrom leaves out,
// outlive a reset.
void WatermarkSettings::Reset() { CopyFrom(WatermarkSettings()); }

int WatermarkSettings::IsEqual(const MarkSettings& base) const {
    // Settings of another class make the cast null and compare unequal.
    const auto* o = dynamic_cast<const WatermarkSettings*>(&base);
    return o && text == o->text && scale == o->scale && rotation == o->rotation && opacity == o->opacity &&
           colour == o->colour && onScreen == o->onScreen && onPrint == o->onPrint && fixedPrint == o->fixedPrint &&
           underline == o->underline && fontName == o->fontName && fontSize == o->fontSize &&
           source.SameAs(o->source) && alignment == o->alignment && SamePageRange(*o) && onTop == o->onTop;
}

int WatermarkSettings::IsEmpty() const {
    return source.kind == MarkSource::kColourOrText ? text.empty() : source.path.empty();
}

std::unique_ptr<MarkSettings> WatermarkSettings::Clone() const { return CloneSettings(*this); }

void WatermarkSettings::CopyFrom(const WatermarkSettings& o) {
    text = o.text;
    scale = o.scale;
    rotation = o.rotation;
    opacity = o.opacity;
    colour = o.colour;
    onScreen = o.onScreen;
    onPrint = o.onPrint;
    fixedPrint = o.fixedPrint;
    underline = o.underline;
    fontName = o.fontName;
    fontSize = o.fontSize;
    source = o.source;
    alignment = o.alignment;
    CopyPageRange(o);
    onTop = o.onTop;
}

// The order is fixed: the fit is measured on the box as already rotated, and alignment needs the
// final size. A step left out of the mask leaves the matrix as it was.
fz_matrix WatermarkSettings::ComputeMatrix(const fz_rect& box, const fz_rect& pageBox, int steps) const {
    fz_matrix m = fz_identity;
    if (steps & kRotate)
        RotateMatrixAboutBox(m, box, rotation);
    if (steps & kScale) {
        float factor = 1.0f;
        if (scale < 0)
            factor = GetFitScale(m, box, pageBox);
        // A negative scale is a share of the fit factor, a positive one is absolute: with a fit
        // factor of 3, -0.5 gives 1.5, while 0.5 gives 0.5 whatever the page.
        factor = std::fabs(factor * scale);
        m = fz_concat(m, fz_scale(factor, factor));
    }
    if (steps & kAlign)
        alignment.ApplyToMatrix(m, box, pageBox);
    return m;
}
