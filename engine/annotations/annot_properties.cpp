/*
 * Reads and writes annotation properties directly in the annotation's PDF dictionary, so no state
 * is kept between calls. Readers leave the dictionary untouched and turn missing or malformed
 * entries into a fallback value, while writers add the entries they need. Border settings can live
 * in the BS dictionary or in the older Border array, and the border readers decide which of the
 * two counts. The name tables are indexed by the numeric constants callers pass, so their order is
 * part of the interface.
 */
#include "annotations/annot_properties.h"

#include <algorithm>
#include <unordered_set>

#include "IPDF_Annot.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

// An entry's position is the number ReadLineEnding answers and WriteLineEnding takes; kEndingCount
// must grow with the table.
constexpr const char* kEndingNames[] = {"None",        "Square", "Circle",     "Diamond",      "OpenArrow",
                                        "ClosedArrow", "Butt",   "ROpenArrow", "RClosedArrow", "Slash"};
constexpr int kEndingCount = 10;

constexpr const char* kIntentNames[] = {"", "RulerDimension", "PerimeterDimension", "AreaDimension"};

// Border styles 1 to 5 and their /S names.
constexpr const char* kStyleNames[] = {"", "S", "B", "I", "U", "D"};

// Field trees deeper than this are damaged or cyclic.
constexpr int kMaxFieldDepth = 32;

// Drops the fraction toward zero, so 2.9 becomes 2.
int Truncated(double value) { return static_cast<int>(value); }

}  // namespace

// A PDF rectangle may name any two opposite corners, so left can exceed right until this sorts
// them.
Box Box::Normalized() const {
    return Box{std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top)};
}

// Keeps the corners in the order the file stores them; a missing or non-array Rect gives a default
// Box.
Box ReadRectRaw(pdf_obj* dict) {
    pdf_obj* rect = Get(dict, "Rect");
    if (!IsArray(rect))
        return {};
    return Box{static_cast<float>(Number(Item(rect, 0))), static_cast<float>(Number(Item(rect, 1))),
               static_cast<float>(Number(Item(rect, 2))), static_cast<float>(Number(Item(rect, 3)))};
}

Box ReadRect(pdf_obj* dict) { return ReadRectRaw(dict).Normalized(); }

void WriteRect(pdf_obj* dict, const Box& box) { PutNumbers(dict, "Rect", {box.left, box.bottom, box.right, box.top}); }

// Answers nothing when the key is absent, and the fallback when the array has a number of
// components other than 1 (gray), 3 (RGB) or 4 (CMYK), an empty array included. Red sits in the
// low byte: [1 0.5 0] gives 255, 127 and 0, packed as 0x7FFF.
std::optional<int> ReadColor(pdf_obj* dict, const char* key, int fallback) {
    pdf_obj* array = Get(dict, key);
    if (!array)
        return std::nullopt;
    const std::vector<double> c = Numbers(array);
    auto byte = [](double v) { return Truncated(v * 255) & 0xFF; };
    switch (c.size()) {
    case 1: {
        const int v = byte(c[0]);
        return v | v << 8 | v << 16;
    }
    case 3: return byte(c[0]) | byte(c[1]) << 8 | byte(c[2]) << 16;
    case 4: {
        // Black is added to each ink and the sum capped at full ink: cyan 0.2 with black 0.5
        // leaves 0.3 of red, which is byte 76.
        auto channel = [&](double ink) { return byte(1 - std::min(1.0, ink + c[3])); };
        return channel(c[0]) | channel(c[1]) << 8 | channel(c[2]) << 16;
    }
    default: return fallback;
    }
}

Rgb ToRgb(int color) {
    return Rgb{(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0};
}

// Writes three components whatever the array held before, so a gray or CMYK colour becomes RGB
// once it is set.
void WriteColor(pdf_obj* dict, const char* key, int color) {
    const Rgb rgb = ToRgb(color);
    PutNumbers(dict, key, {rgb.r, rgb.g, rgb.b});
}

float ReadOpacity(pdf_obj* dict) { return static_cast<float>(NumberAt(dict, "CA").value_or(1.0)); }

// BS wins over Border, and its missing W means 1. With neither entry the width is 1, a Border that
// is not an array gives -1, and one too short to hold a width gives 0. [0 0 2.5] reads as 2.
int ReadBorderWidth(pdf_obj* dict) {
    pdf_obj* bs = Get(dict, "BS");
    if (IsDict(bs))
        return Truncated(NumberAt(bs, "W").value_or(1.0));
    pdf_obj* border = Get(dict, "Border");
    if (!border)
        return 1;
    if (!IsArray(border))
        return -1;
    if (Length(border) < 3)
        return 0;
    return Truncated(Number(Item(border, 2)));
}

void WriteBorderWidth(pdf_obj* dict, int width) {
    width = std::clamp(width, 0, kMaxBorderWidth);
    pdf_obj* bs = EnsureDict(dict, "BS");
    PutInt(bs, "W", width);
    // An existing Border array is kept in step for readers that look only there; none is created
    // when it is absent.
    pdf_obj* border = Get(dict, "Border");
    if (Length(border) >= 3) {
        fz_context* ctx = Ctx();
        TryMu(ctx, [&] { pdf_array_put_drop(ctx, border, 2, pdf_new_int(ctx, width)); });
    }
}

// A BS dictionary without S means solid, and an unknown name gives kBorderOther. Without BS, only
// a non-empty dash array as Border's fourth entry is recognized: [0 0 1 [3 2]] is dashed, [0 0 1]
// is kBorderOther.
int ReadBorderStyle(pdf_obj* dict) {
    pdf_obj* bs = Get(dict, "BS");
    if (IsDict(bs)) {
        pdf_obj* style = Get(bs, "S");
        const std::string name = style ? Bytes(style) : "S";
        for (int i = kBorderSolid; i <= kBorderDashed; ++i)
            if (name == kStyleNames[i])
                return i;
        return kBorderOther;
    }
    pdf_obj* border = Get(dict, "Border");
    if (Length(border) >= 4 && Length(Item(border, 3)) > 0)
        return kBorderDashed;
    return kBorderOther;
}

void WriteBorderStyle(pdf_obj* dict, int style) {
    pdf_obj* bs = EnsureDict(dict, "BS");
    if (style >= kBorderSolid && style <= kBorderDashed)
        PutName(bs, "S", kStyleNames[style]);
}

// Lengths lose their fraction, so [3.5 2] reads as 3 and 2; no dash entry gives an empty list.
std::vector<int> ReadDashArray(pdf_obj* dict) {
    pdf_obj* border = Get(dict, "Border");
    pdf_obj* dashes = nullptr;
    if (IsArray(border))
        dashes = Length(border) >= 4 ? Item(border, 3) : nullptr;
    else if (pdf_obj* bs = Get(dict, "BS"); IsDict(bs))
        dashes = Get(bs, "D");
    std::vector<int> result;
    for (double v : Numbers(dashes))
        result.push_back(Truncated(v));
    return result;
}

void WriteDashArray(pdf_obj* dict, const std::vector<int>& dashes) {
    pdf_obj* bs = EnsureDict(dict, "BS");
    PutNumbers(bs, "D", std::vector<double>(dashes.begin(), dashes.end()));
}

int ReadMeasureIntent(pdf_obj* dict) {
    const std::string intent = Bytes(Get(dict, "IT"));
    for (int i = kMeasureRuler; i <= kMeasureArea; ++i)
        if (intent == kIntentNames[i])
            return i;
    return kMeasureNone;
}

namespace {

// Page units are points; the measurements read in centimetres at a scale of 1 : 1.
constexpr double kCmPerPoint = 2.54 / 72;
constexpr int kMeasureHundredths = 100;

// Appends one number format (unit, conversion factor, two decimals) to the array.
void PushNumberFormat(fz_context* ctx, pdf_document* doc, pdf_obj* array, const char* unit, double factor) {
    // The array takes over the only reference before the format is filled, so an error in a later
    // put cannot leak it; the pointer stays valid because the array holds it.
    pdf_obj* format = pdf_new_dict(ctx, doc, 4);
    pdf_array_push_drop(ctx, array, format);
    pdf_dict_put_name(ctx, format, PDF_NAME(Type), "NumberFormat");
    pdf_dict_put_text_string(ctx, format, PDF_NAME(U), unit);
    pdf_dict_put_real(ctx, format, PDF_NAME(C), factor);
    pdf_dict_put_int(ctx, format, PDF_NAME(D), kMeasureHundredths);
}

// Stores under key a new array holding one number format.
void PutNumberFormats(fz_context* ctx, pdf_document* doc, pdf_obj* measure, const char* key, const char* unit,
                      double factor) {
    pdf_obj* array = pdf_new_array(ctx, doc, 1);
    pdf_dict_puts_drop(ctx, measure, key, array);
    PushNumberFormat(ctx, doc, array, unit, factor);
}

// The rectilinear measure dictionary that tells readers how the annotation's page units
// become the centimetres its label shows.
void WriteMeasureDictionary(pdf_obj* dict) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_document* doc = pdf_get_bound_document(ctx, dict);
        pdf_obj* measure = pdf_new_dict(ctx, doc, 6);
        // Attached to the annotation first for the same reason: from here on the annotation owns
        // the dictionary.
        pdf_dict_puts_drop(ctx, dict, "Measure", measure);
        pdf_dict_put_name(ctx, measure, PDF_NAME(Type), "Measure");
        pdf_dict_put_name(ctx, measure, PDF_NAME(Subtype), "RL");
        pdf_dict_put_text_string(ctx, measure, PDF_NAME(R), "1 cm = 1 cm");
        // X turns page units into centimetres, 72 points becoming 2.54 cm. Distances and areas
        // then start from centimetre values, so their factor is 1.
        PutNumberFormats(ctx, doc, measure, "X", "cm", kCmPerPoint);
        PutNumberFormats(ctx, doc, measure, "D", "cm", 1);
        PutNumberFormats(ctx, doc, measure, "A", "sq cm", 1);
    });
}

}  // namespace

void WriteMeasureIntent(pdf_obj* dict, int intent) {
    if (intent >= kMeasureRuler && intent <= kMeasureArea) {
        PutName(dict, "IT", kIntentNames[intent]);
        // A Measure dictionary already there is kept, along with whatever scale it sets. An intent
        // outside the range removes both entries.
        if (!IsDict(Get(dict, "Measure")))
            WriteMeasureDictionary(dict);
    } else {
        Delete(dict, "IT");
        Delete(dict, "Measure");
    }
}

// LE may be a single name instead of an array, and that name then answers for either end. A
// missing or unknown ending reads as none.
int ReadLineEnding(pdf_obj* dict, int which) {
    pdf_obj* le = Get(dict, "LE");
    pdf_obj* name = IsArray(le) ? Item(le, which) : le;
    if (!IsName(name))
        return kEndingNone;
    const std::string text = Bytes(name);
    for (int i = 0; i < kEndingCount; ++i)
        if (text == kEndingNames[i])
            return i;
    return kEndingNone;
}

void WriteLineEnding(pdf_obj* dict, int which, int ending) {
    if (!dict)
        return;
    const char* name = ending >= 0 && ending < kEndingCount ? kEndingNames[ending] : kEndingNames[kEndingNone];
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* le = pdf_dict_get(ctx, dict, PDF_NAME(LE));
        if (!pdf_is_array(ctx, le))
            le = pdf_dict_put_array(ctx, dict, PDF_NAME(LE), 2);
        const int n = pdf_array_len(ctx, le);
        // An empty or newly made array gets both ends at once, so the one not asked for is an
        // explicit None: setting only the second end to OpenArrow gives [None OpenArrow].
        if (n == 0) {
            pdf_array_push_name(ctx, le, which == 0 ? name : "None");
            pdf_array_push_name(ctx, le, which == 0 ? "None" : name);
        } else if (which == 0 || n > 1) {
            // The old name is removed before the new one goes in at the same index, which leaves
            // the other end where it was.
            pdf_array_delete(ctx, le, which);
            pdf_array_insert_drop(ctx, le, pdf_new_name(ctx, name), which);
        } else {
            // The array holds only the first end here, so appending puts the name in second place.
            pdf_array_push_name(ctx, le, name);
        }
    });
}

bool IsSignatureField(pdf_obj* dict) {
    if (Bytes(Get(dict, "Subtype")) != "Widget")
        return false;
    pdf_obj* node = dict;
    // A widget may inherit its field type, so the nearest FT on the way up through Parent decides.
    // The depth limit ends the walk when parents form a loop.
    for (int depth = 0; depth < kMaxFieldDepth && IsDict(node); ++depth) {
        if (pdf_obj* type = Get(node, "FT"))
            return Bytes(type) == "Sig";
        node = Get(node, "Parent");
    }
    return false;
}

std::string FieldFullName(pdf_obj* dict) {
    std::vector<std::string> names;
    std::unordered_set<pdf_obj*> seen;
    // The walk stops at a node met before, which also bounds loops of untitled nodes that the
    // count of names would not catch.
    for (pdf_obj* node = dict; IsDict(node) && names.size() < kMaxFieldDepth && seen.insert(node).second;
         node = Get(node, "Parent")) {
        // Nodes without a title add no part to the name: an untitled widget under "city" under
        // "address" gives "address.city".
        if (pdf_obj* title = Get(node, "T"))
            names.push_back(TextUtf8(title));
    }
    std::string full;
    // Names were gathered from the widget upward, so they are joined in reverse to put the root
    // field first.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!full.empty())
            full += '.';
        full += *it;
    }
    return full;
}

}  // namespace pdsdk::annot
