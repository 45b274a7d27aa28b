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

constexpr const char* kPastableSubtypes[] = {
    "Text",     "Link",      "FreeText", "Line",  "Square", "Circle", "Polygon", "PolyLine",
    "Ink",      "Highlight", "Underline", "Squiggly", "StrikeOut", "Caret", "Stamp", "Popup",
};

}  // namespace

std::string AnnotItemName(int type) {
    for (const NamedType& named : kItemNames) {
        if (named.type == type)
            return named.itemName;
    }
    return std::string();
}

bool IsMovableType(int type) { return type < kAnnotHighlight || type > kAnnotCaret; }

bool IsPastableSubtype(const std::string& subtype) {
    return std::any_of(std::begin(kPastableSubtypes), std::end(kPastableSubtypes),
                       [&](const char* known) { return subtype == known; });
}
