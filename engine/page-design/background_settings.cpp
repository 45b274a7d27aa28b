/*
 * Carries background settings to and from XML, compares and copies them, and works out where the
 * mark goes on a page. Placement and page range are read and written by helpers outside the
 * class's own field list. Reset goes through CopyFrom with a default object, so whatever CopyFrom
 * covers is also what a reset restores.
 */
#include "page-design/background_settings.h"

#include <cmath>

#include "page-design/mark_geometry.h"
#include "page-design/mark_placement_xml.h"
#include "page-design/settings_xml.h"
#include "core/text_encoding.h"

using namespace pdsdk;

int BackgroundSettings::FromXml(const char* data, size_t length) {
    SettingsXml xml(data, length);
    fz_xml* root = xml.Root();
    if (!root)
        return 0;
    const char* version = AttributeValue(root, "version");
    // Compared as a number, so "10.0" passes and "7.5" does not. Both early returns come before
    // any field is touched, which leaves the settings as they were.
    if (ParseDecimal(version ? version : "") < 8.0)
        return 0;
    // Preset so that a source kind left from earlier use does not survive a text without a
    // SourceFile element. The visibility flags get no such preset and keep their values when their
    // attributes are absent.
    source.kind = MarkSource::kColourOrText;
    for (fz_xml* e = fz_xml_down(root); e; e = fz_xml_next(e)) {
        const std::string_view tag = TagOf(e);
        if (ReadMarkPlacementXml(e, tag, *this))
            continue;
        if (tag == "Appearance") {
            for (const XmlAttribute& a : AttributesOf(e)) {
                // Only the exact text "0" switches a flag off; "false" or an empty value switches
                // it on.
                if (a.name == "onscreen")
                    onScreen = a.value == "0" ? 0 : 1;
                else if (a.name == "onprint")
                    onPrint = a.value == "0" ? 0 : 1;
            }
        } else if (tag == "PageRange") {
            ReadPageRangeXml(e);
        } else if (tag == "SourceFile") {
            source.ReadXml(e);
        }
    }
    return 1;
}

std::string BackgroundSettings::ToXml() const {
    // This version must stay at or above the minimum that FromXml accepts, or saved settings could
    // not be read back.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><BackgroundSettings version=\"8.0\">";
    xml += source.WriteXml();
    xml += WriteMarkPlacementXml(*this);
    xml += "<Appearance onscreen=\"" + FormatInt(onScreen) + "\" onprint=\"" + FormatInt(onPrint) + "\"/>";
    xml += WritePageRangeXml();
    xml += "</BackgroundSettings>";
    return xml;
}

void BackgroundSettings::Reset() { CopyFrom(BackgroundSettings()); }

int BackgroundSettings::IsEqual(const MarkSettings& base) const {
    // Settings of another class give a null pointer and compare as unequal.
    const auto* other = dynamic_cast<const BackgroundSettings*>(&base);
    return other && source.SameAs(other->source) && scale == other->scale && rotation == other->rotation &&
           onTop == other->onTop && opacity == other->opacity && colour == other->colour &&
           onScreen == other->onScreen && onPrint == other->onPrint && alignment == other->alignment &&
           SamePageRange(*other);
}

std::unique_ptr<MarkSettings> BackgroundSettings::Clone() const { return CloneSettings(*this); }

void BackgroundSettings::CopyFrom(const BackgroundSettings& other) {
    // A new field belongs both here and in IsEqual.
    source = other.source;
    scale = other.scale;
    rotation = other.rotation;
    onTop = other.onTop;
    opacity = other.opacity;
    colour = other.colour;
    onScreen = other.onScreen;
    onPrint = other.onPrint;
    alignment = other.alignment;
    CopyPageRange(other);
}

fz_matrix BackgroundSettings::ComputePlacementMatrix(const fz_rect& box, const fz_rect& pageBox) const {
    fz_matrix m = fz_identity;
    RotateMatrixAboutBox(m, box, rotation);
    // The fit is measured after the rotation, since turning changes the room the box needs. With a
    // fit scale of 2, scale -0.5 gives a factor of 1, while scale 0.5 stays 0.5 on any page.
    const float factor = scale < 0 ? GetFitScale(m, box, pageBox) * std::fabs(scale) : scale;
    m = fz_concat(m, fz_scale(factor, factor));
    // Alignment comes last because it depends on the final size and rotation.
    alignment.ApplyToMatrix(m, box, pageBox);
    return m;
}
