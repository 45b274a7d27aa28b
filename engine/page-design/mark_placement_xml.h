// The elements of a settings text that backgrounds and watermarks share, for the members of
// the same names: "Scale" (scale), "Rotation" (rotation), "Opacity" (opacity), "Location"
// (onTop), "Color" (colour) and "Alignment" (alignment).
#pragma once

#include <string>
#include <string_view>

#include "page-design/mark_settings.h"
#include "page-design/settings_xml.h"

// Reads the element into the settings; false when its tag is none of the shared ones.
template <class Settings>
bool ReadMarkPlacementXml(fz_xml* element, std::string_view tag, Settings& settings) {
    const auto attribute = [element](const char* name) {
        const char* value = pdsdk::AttributeValue(element, name);
        return std::string_view(value ? value : "");
    };
    if (tag == "Scale") {
        settings.scale = static_cast<float>(pdsdk::ParseDecimal(attribute("value")));
    } else if (tag == "Rotation") {
        settings.rotation = static_cast<float>(pdsdk::ParseDecimal(attribute("value")));
    } else if (tag == "Opacity") {
        settings.opacity = static_cast<float>(pdsdk::ParseDecimal(attribute("value")));
    } else if (tag == "Location") {
        settings.onTop = static_cast<int>(pdsdk::ParseSignedInt(attribute("ontop")));
    } else if (tag == "Color") {
        settings.colour = ReadColourXml(element);
    } else if (tag == "Alignment") {
        settings.alignment.ReadXml(element);
    } else {
        return false;
    }
    return true;
}

template <class Settings>
std::string WriteMarkPlacementXml(const Settings& settings) {
    return "<Scale value=\"" + pdsdk::FormatFixed(settings.scale, 2) + "\"/><Rotation value=\"" +
           pdsdk::FormatFixed(settings.rotation, 2) + "\"/><Opacity value=\"" +
           pdsdk::FormatFixed(settings.opacity, 2) + "\"/><Location ontop=\"" + pdsdk::FormatInt(settings.onTop) +
           "\"/>" + WriteColourXml(settings.colour) + settings.alignment.WriteXml();
}
