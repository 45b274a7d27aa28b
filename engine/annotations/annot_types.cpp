/*
 * Classifies an annotation from its dictionary: the numeric type code, the finer tool sub-kind,
 * the target of a link, and whether the engine draws the appearance itself. The type decisions
 * start from the /Subtype text, and one name table serves the lookup in both directions. Further
 * entries then split what /Subtype cannot tell apart, such as a kit square from a plain one.
 * Nothing is cached here, so an answer follows the dictionary as it stands at the call.
 */
#include "annotations/annot_types.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "IPDF_Annot.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

// The position in this table is the type code, so the order is fixed and the empty names hold
// places: without the five after Watermark, Redact would no longer be 30.
constexpr const char* kTypeNames[kTypeCount] = {"Unknow",
                                                "Text",
                                                "Link",
                                                "FreeText",
                                                "Line",
                                                "Square",
                                                "Circle",
                                                "Polygon",
                                                "PolyLine",
                                                "Ink",
                                                "Highlight",
                                                "Underline",
                                                "Squiggly",
                                                "StrikeOut",
                                                "Caret",
                                                "Stamp",
                                                "Popup",
                                                "FileAttachment",
                                                "Sound",
                                                "Movie",
                                                "Widget",
                                                "Screen",
                                                "Printer's marks",
                                                "TrapNet",
                                                "Watermark",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "",
                                                "Redact",
                                                "RichMedia"};

std::string SubtypeOf(pdf_obj* dict) { return Bytes(Get(dict, "Subtype")); }

}  // namespace

const char* SubtypeNameOf(int code) {
    if (code < 0 || code >= kTypeCount)
        return nullptr;
    return kTypeNames[code];
}

bool IsKitSquare(pdf_obj* dict) { return SubtypeOf(dict) == "Square" && Has(dict, "AAPL:AKExtras"); }

int TypeCodeOf(pdf_obj* dict) {
    const std::string subtype = SubtypeOf(dict);
    // Arrow has no entry in the table and shares code 4 with Line; without this test it would end
    // as unknown.
    if (subtype == "Arrow")
        return kArrowTypeCode;
    // Must come before the table search, where the same dictionary would match Square and give 5
    // instead of 29.
    if (IsKitSquare(dict))
        return kKitSquareTypeCode;
    for (int code = 0; code < kTypeCount; ++code)
        if (subtype == kTypeNames[code])
            return code;
    return kAnnotUnknown;
}

std::string UriOf(pdf_obj* dict) {
    pdf_obj* action = Get(dict, "A");
    if (!NameIs(Get(action, "S"), "URI"))
        return {};
    return Bytes(Get(action, "URI"));
}

std::string LaunchFileOf(pdf_obj* dict) {
    pdf_obj* action = Get(dict, "A");
    if (!NameIs(Get(action, "S"), "Launch"))
        return {};
    pdf_obj* file = Get(action, "F");
    // /F is either the file name itself or a file specification dictionary, in which /UF is
    // preferred to /F.
    if (IsDict(file))
        file = Has(file, "UF") ? Get(file, "UF") : Get(file, "F");
    return TextUtf8(file);
}

bool EngineBuildsAppearance(pdf_obj* dict) {
    static constexpr std::string_view kBuilt[] = {"Line",      "Arrow", "Circle",    "Redact",    "Polygon",
                                                  "PolyLine",  "Text",  "Highlight", "Underline", "Squiggly",
                                                  "StrikeOut", "Caret", "Ink"};
    const std::string subtype = SubtypeOf(dict);
    // Square is not in the list because its name does not settle the answer; the kit extras do.
    if (subtype == "Square")
        return !IsKitSquare(dict);
    return std::find(std::begin(kBuilt), std::end(kBuilt), subtype) != std::end(kBuilt);
}

// The first matching test wins, so the order is part of the result: a Link with both /Dest and a
// URI action counts as a link to a destination. A Link without a target goes on to the AreaHi and
// Subj tests, like the other subtypes.
int SubKindOf(pdf_obj* dict) {
    const std::string subtype = SubtypeOf(dict);
    if (subtype == "Arrow")
        return kSubKindArrow;
    if (subtype == "Link") {
        if (Has(dict, "Dest"))
            return kSubKindLinkToDestination;
        if (!UriOf(dict).empty())
            return kSubKindLinkToWeb;
        if (!LaunchFileOf(dict).empty())
            return kSubKindLinkLaunch;
    }
    if (subtype == "Ink" && Bytes(Get(dict, "VktInkKey")) == "MarkPen")
        return kSubKindMarkerPen;
    if (Bytes(Get(dict, "AreaHi")) == "AreaHi")
        return kSubKindAreaHighlight;
    if (Bytes(Get(dict, "Subj")) == "Textbox")
        return kSubKindTextBox;
    return kSubKindNone;
}

// Writes the entries SubKindOf looks for, so the strings in both must stay equal. The marker pen
// mark is recognised again only on an Ink annotation; kinds other than these two leave the
// dictionary untouched.
void MarkSubKind(pdf_obj* dict, int kind) {
    if (kind == kSubKindMarkerPen)
        PutName(dict, "VktInkKey", "MarkPen");
    else if (kind == kSubKindAreaHighlight)
        PutLiteral(dict, "AreaHi", "AreaHi");
}

}  // namespace pdsdk::annot
