/*
 * Translates between textual button names and numeric command ids, in both directions. A fixed
 * table serves both ways and is searched linearly; a name missing from it may still be a plugin
 * tab, written as a prefix and a number, whose id is computed by PluginTabCommandId. The reverse
 * lookup consults the table alone. Nothing here holds changing state, so there is no required
 * order of calls.
 */
#include "toolbars/framework/ButtonIdNames.h"

#include <charconv>

namespace {

// Names are string literals, so a pointer handed out by the lookup stays valid for the whole run
// and must not be freed.
struct ButtonIdName {
    const char* name;
    int id;
};

// Looked up front to back: the first row of an id names it.
constexpr ButtonIdName kButtonIdNames[] = {
    {"ID_MBTN_VIEW_GROUP", 33037},
    {"ID_MBTN_EDIT_GROUP", 33038},
    {"ID_MBTN_ANNOT_GROUP", 33039},
    {"ID_MBTN_CONVERT_GROUP", 33042},
    {"ID_MBTN_PAGE_GROUP", 33040},
    {"ID_MBTN_PROTECT_GROUP", 33041},
    {"ID_MBTN_TOOLS_GROUP", 33044},
    {"ID_MBTN_VIEW_SHOWMODE", 34720},
    {"ID_MBTN_VIEW_HAND", 34721},
    {"ID_MBTN_VIEW_ZOOMOUT", 34722},
    {"ID_MBTN_VIEW_ZOOMIN", 34723},
    {"ID_MBTN_VIEW_ROTATE_LEFT", 34724},
    {"ID_MBTN_VIEW_ROTATE_RIGHTR", 34725},
    {"ID_MBTN_VIEW_CROSS_READING", 34727},
    {"ID_MBTN_EDIT_EDITTEXT", 12782},
    {"ID_MBTN_EDIT_ADDTEXT", 12783},
    {"ID_MBTN_EDIT_ADDIMG", 12784},
    {"ID_MBTN_EDIT_LINK", 12787},
    {"ID_MBTN_EDIT_WATERMARK", 12790},
    {"ID_MBTN_PAGES_BACKGROUND", 12811},
    {"ID_MBTN_EDIT_HEADERFOOTER", 12789},
    {"ID_MBTN_PAGES_BATSECODE", 12813},
    {"ID_MBTN_PAGES_CLIP", 12808},
    {"ID_MBTN_PAGES_INSERT", 12804},
    {"ID_MBTN_PAGES_BLANKPAGE", 33047},
    {"ID_MBTN_PAGES_EXTRACT", 12805},
    {"ID_MBTN_PAGES_REPLACE", 12806},
    {"ID_MBTN_PAGES_SPLIT", 12810},
    {"ID_MBTN_PAEGS_ROTATELEFT", 33057},
    {"ID_MBTN_PAGES_ROTATE", 12807},
    {"ID_MBTN_PAGES_DELETE", 12809},
    {"ID_MBTN_ANNOT_HILIGHT", 12793},
    {"ID_MBTN_ANNOT_UNDERLINE", 12794},
    {"ID_MBTN_ANNOT_STRIKEOUT", 12795},
    {"ID_MBTN_ANNOT_PENCIL", 12800},
    {"ID_MBTN_ANNOT_RUBBER", 12801},
    {"ID_MBTN_ANNOT_LINE", 32979},
    {"ID_MBTN_ANNOT_RECT", 32981},
    {"ID_MBTN_ANNOT_ECLLIPSE", 32982},
    {"ID_MBTN_ANNOT_POLYLINE", 32983},
    {"ID_MBTN_ANNOT_POLYGON", 32984},
    {"ID_MBTN_ANNOT_NOTE", 12792},
    {"ID_MBTN_PROTECT_ADDPWD", 12814},
    {"ID_MBTN_PROTECT_DOUBLELAYER", 12891},
    {"ID_MBTN_PROTECT_REMOVEPWD", 12815},
    {"ID_MBTN_PROTECT_SING", 12816},
    {"ID_MBTN_PROTECT_REDACTION", 12820},
    {"ID_MBTN_PROTECT_REDACTIION", 12820},
    {"ID_FILE_PRINT", 57607},
    {"ID_FILE_EMAIL", 134},
    {"ID_EDIT_UNDO", 57643},
    {"ID_EDIT_REDO", 57644},
    {"ID_TITLEBAR_MORESETTINGS", 34361},
    {"ID_NAVBTN_PAGES", 33094},
    {"ID_NAVBTN_CATALOG", 33095},
    {"ID_NAVBTN_ANNOTS", 33097},
    {"ID_NAVBTN_ATTACHMENT", 33101},
    {"ID_NAVBTN_SEARCH", 33102},
    {"ID_NAVBTN_LAYER", 33098},
    {"ID_MBTN_CONVERT_WORD", 12821},
    {"ID_MBTN_CONVERT_PPT", 12822},
    {"ID_MBTN_CONVERT_EXCEL", 12823},
    {"ID_MBTN_CONVERT_IMAGE", 12825},
    {"ID_MBTN_TOOL_OCR", 12826},
    {"ID_MBTN_TOOL_COMPRESS", 34176},
    {"ID_MBTN_TOOL_COMBINPDF", 12828},
    {"ID_MBTN_VIEW_TRANSDOC", 34728},
    {"ID_MBTN_VIEW_AI_ASSISTANT", 34729},
    {"ID_FILE_OPEN", 57601},
    {"ID_HOMEPAGE_EDITPDF", 33947},
    {"ID_HOMEPAGE_CREATEPDF", 33948},
    {"ID_HOMEPAGE_TOWORD", 33953},
    {"ID_HOMEPAGE_COMBINPDF", 33949},
    {"ID_HOMEPAGE_SPLITPDF", 33950},
    {"ID_HOMEPAGE_COMPRESS", 34173},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(std::size(kButtonIdNames) == 75);

constexpr std::string_view kPluginTabPrefix = "PLUGIN_TAB_";

}  // namespace

// Null for 0 and for an id without a row. Where two rows share an id the earlier wins: 12820 gives
// ID_MBTN_PROTECT_REDACTION, though the spelling in the row after it resolves to 12820 as well.
const char* LookupButtonIdName(int id) {
    if (id == 0)
        return nullptr;
    for (const ButtonIdName& row : kButtonIdNames)
        if (row.id == id)
            return row.name;
    return nullptr;
}

// Gives the tab number, or -1 when the name is not a plugin tab. PLUGIN_TAB_0 gives 0, while
// PLUGIN_TAB_, PLUGIN_TAB_07 and PLUGIN_TAB_1x give -1.
int ParsePluginTabCategory(std::string_view name) {
    if (!name.starts_with(kPluginTabPrefix))
        return -1;
    const std::string_view digits = name.substr(kPluginTabPrefix.size());
    // A lone 0 is a valid number, but a longer one may not begin with 0.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
        return -1;
    int n = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character it cannot use and reports overflow as an error, so
    // both the error and the end position are checked. It also accepts a minus sign, hence the
    // test for n below 0; the upper limit itself is excluded.
    if (error != std::errc() || end != digits.data() + digits.size() || n < 0 || n >= plugins::kMaxPluginTabs)
        return -1;
    return n;
}

// The match is exact and case-sensitive. The table is tried first, so a row would take precedence
// over a plugin tab of the same name; an empty or unknown name gives no value.
std::optional<int> ResolveButtonIdNameA(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    for (const ButtonIdName& row : kButtonIdNames)
        if (name == row.name)
            return row.id;
    const int tab = ParsePluginTabCategory(name);
    if (tab >= 0)
        return PluginTabCommandId(tab);
    return std::nullopt;
}

std::optional<int> ResolveButtonIdName(const QString& name) {
    // The byte array needs a name of its own: the string_view only points into it, so it must live
    // until the lookup has returned.
    const QByteArray narrow = name.toUtf8();
    return ResolveButtonIdNameA(std::string_view(narrow.constData(), static_cast<size_t>(narrow.size())));
}
