/*
 * Turns engine type codes into names and answers two yes-or-no questions about types.
 * AnnotItemName searches a list of pairs, while GetAnnotTypeName indexes an array by code, so the
 * order of that array is its key. The two tables differ for stamps: the first gives "Annot_Rect",
 * the second "Annot_Stamp".
 */
#include "annotations/AnnotNames.h"

#include <algorithm>
#include <iterator>

#include "IPDF_Annot.h"

namespace {

struct NamedType {
    int type;
    const char* itemName;
};

// One name per handler: the name a handler selects its annotations with is the name it is
// registered under, so paste, undo and redo select items that handlers serve.
constexpr NamedType kItemNames[] = {
    {kAnnotText, "Annot_StickNote"},    {kAnnotLink, "Annot_Link"},         {kAnnotFreeText, "Annot_FreeText"},
    {kAnnotLine, "Annot_Line"},         {kAnnotSquare, "Annot_Rect"},       {kAnnotCircle, "Annot_Ellipse"},
    {kAnnotPolygon, "Annot_Polygon"},   {kAnnotPolyLine, "Annot_Polyline"}, {kAnnotInk, "Annot_Ink"},
    {kAnnotHighlight, "Annot_Comment"}, {kAnnotUnderline, "Annot_Comment"}, {kAnnotSquiggly, "Annot_Comment"},
    {kAnnotStrikeOut, "Annot_Comment"}, {kAnnotCaret, "Annot_Comment"},     {kAnnotStamp, "Annot_Rect"},
};

// By engine type code, from 1.
constexpr const char* kTypeNames[] = {
    "Annot_StickNote", "Annot_Link",           "Annot_FreeText", "Annot_Line",      "Annot_Rect",
    "Annot_Ellipse",   "Annot_Polygon",        "Annot_Polyline", "Annot_Ink",       "Annot_Comment",
    "Annot_Comment",   "Annot_Comment",        "Annot_Comment",  "Annot_Comment",   "Annot_Stamp",
    "Annot_Popup",     "Annot_FileAttachment", "Annot_Sound",    "Annot_Movie",     "Annot_Widget",
    "Annot_Screen",    "Annot_PrintMark",      "Annot_TrapNet",  "Annot_WaterMark", "Annot_3D",
    "Annot_Replace",   "Annot_HilightArea",    "Annot_TextBox",  "Annot_APK",
};

// Written without the leading slash of a PDF name, and compared as they stand.
constexpr const char* kPastableSubtypes[] = {
    "Text", "Link",      "FreeText",  "Line",     "Square",    "Circle", "Polygon", "PolyLine",
    "Ink",  "Highlight", "Underline", "Squiggly", "StrikeOut", "Caret",  "Stamp",   "Popup",
};

}  // namespace

std::string AnnotItemName(int type) {
    for (const NamedType& named : kItemNames) {
        if (named.type == type)
            return named.itemName;
    }
    return std::string();
}

std::string GetAnnotTypeName(int type) {
    constexpr int kCount = static_cast<int>(std::size(kTypeNames));
    // Codes start at 1 and the array at 0, so 6 reads index 5, "Annot_Ellipse". Codes 0 and 30 lie
    // outside the 29 entries and give an empty string.
    return type >= 1 && type <= kCount ? kTypeNames[type - 1] : std::string();
}

// Relies on the markup codes being consecutive: 10 to 14 stay put, while ink (9) and stamp (15) on
// either side move.
bool IsMovableType(int type) { return type < kAnnotHighlight || type > kAnnotCaret; }

bool IsPastableSubtype(const std::string& subtype) {
    // The match is exact, case included: "PolyLine" is accepted, "Polyline" is not.
    return std::any_of(std::begin(kPastableSubtypes), std::end(kPastableSubtypes),
                       [&](const char* known) { return subtype == known; });
}
