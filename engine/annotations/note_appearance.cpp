/*
 * Builds the appearance streams of notes and links from the entries of their dictionaries. A
 * note's /Rect is enlarged first where needed, then box, matrix and path are derived from it, and
 * the same icon is written twice with different colours for the normal and the pressed state. A
 * link's border is drawn in page coordinates, and its matrix moves it to the origin. The note
 * builder may change /Name and /Rect, the link builder the dash array, so neither only reads the
 * dictionary.
 */
#include "annotations/note_appearance.h"

#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/appearance_draw.h"
#include "annotations/appearance_store.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "annotations/note_icons.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

constexpr int kYellow = 0x00FFFF;
constexpr int kBlack = 0;
// Flipping these bits moves each colour channel by 96 or 160, so the outline stands out from the
// fill: 0x00FFFF gives 0xA05F5F.
constexpr int kContrastBits = 0xA0A0A0;
constexpr int kDownDarkening = 40;
constexpr float kNoteLineWidth = 0.6f;

// Whole turns are dropped, so 450 reads as 90 and the result lies between 0 and 359.
int RotationOf(pdf_obj* dict) { return std::abs(static_cast<int>(NumberAt(dict, "Rotate").value_or(0)) % 360); }

// Lowers each channel on its own and stops at 0, so that no channel borrows from its neighbour:
// 0x00FFFF becomes 0x00D7D7.
int Darker(int color) {
    int out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::max(0, ((color >> shift) & 0xFF) - kDownDarkening) << shift;
    return out;
}

void ColorOperator(std::string& out, int color, const char* op) {
    const Rgb c = ToRgb(color);
    AppendShortest(out, c.r);
    out += ' ';
    AppendShortest(out, c.g);
    out += ' ';
    AppendShortest(out, c.b);
    out += ' ';
    out += op;
    out += '\n';
}

// Adds the state that NoteIconContent calls by kNoteStateName when the opacity is not 1; at full
// opacity it is present but not called.
void AddNoteResources(pdf_obj* stream, float opacity) {
    pdf_obj* resources = EnsureDict(stream, "Resources");
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* procsets = pdf_dict_put_array(ctx, resources, PDF_NAME(ProcSet), 1);
        pdf_array_push(ctx, procsets, PDF_NAME(PDF));
    });
    pdf_obj* state = EnsureDict(EnsureDict(resources, "ExtGState"), kNoteStateName);
    PutName(state, "Type", "ExtGState");
    PutNumber(state, "CA", opacity);
    PutNumber(state, "ca", opacity);
    PutBool(state, "AIS", false);
}

// Other producers may give a note a rectangle of a point or two, which other readers scale
// the icon down to.
void FitRectToIcon(pdf_obj* dict) {
    const Box r = ReadRect(dict);
    // One short side is enough to replace both: a rectangle 50 wide and 10 high also becomes 20 by
    // 20. [100 698 102 700] becomes [100 680 120 700].
    if (r.right - r.left >= kNoteIconSize && r.top - r.bottom >= kNoteIconSize)
        return;
    WriteRect(dict, Box{r.left, r.top - kNoteIconSize, r.left + kNoteIconSize, r.top});
}

}  // namespace

// The box is that of the unturned icon, which NoteIconMatrix then turns into the rectangle: a note
// 30 wide and 20 high at 90 degrees gets [0 0 20 30].
Box NoteIconBox(pdf_obj* dict) {
    const Box r = ReadRect(dict);
    const float w = r.right - r.left, h = r.top - r.bottom;
    const int turn = RotationOf(dict);
    return turn == 90 || turn == 270 ? Box{0, 0, h, w} : Box{0, 0, w, h};
}

// Each turn includes the shift that brings the icon back to the positive quadrant. At 90 degrees
// (x, y) goes to (w - y, x), so with w = 30 and h = 20 the box corner (20, 30) lands on (0, 20).
// Angles that are not quarter turns leave the icon upright.
fz_matrix NoteIconMatrix(pdf_obj* dict) {
    const Box r = ReadRect(dict);
    const float w = r.right - r.left, h = r.top - r.bottom;
    const int flags = static_cast<int>(NumberAt(dict, "F").value_or(0));
    const int turn = (flags & kFlagNoRotate) ? 0 : RotationOf(dict);
    switch (turn) {
    case 90: return fz_make_matrix(0, 1, -1, 0, w, 0);
    case 180: return fz_make_matrix(-1, 0, 0, -1, w, h);
    case 270: return fz_make_matrix(0, -1, 1, 0, 0, h);
    default: return fz_identity;
    }
}

std::string NoteIconContent(const std::string& iconName, int fill, int stroke, float opacity, const Box& box) {
    const Rgb f = ToRgb(fill), s = ToRgb(stroke);
    std::string out;
    AppendFixedList(out, 6, f.r, f.g, f.b);
    out += "rg\n";
    AppendFixedList(out, 6, s.r, s.g, s.b);
    out += "RG\n";
    AppendFixed(out, kNoteLineWidth, 6);
    out += " w\n";
    if (opacity != 1.0f)
        out += std::string("/") + kNoteStateName + " gs\n";
    // Sets the same two colours again in their shortest form; these later operators are the ones
    // in force when the path is painted.
    ColorOperator(out, stroke, "RG");
    ColorOperator(out, fill, "rg");
    out += WritePathArray(NoteIconPath(iconName, box.right - box.left, box.top - box.bottom));
    // B* fills by the even-odd rule, on which the icons rely for their holes: an inner outline is
    // left open whatever its direction.
    out += "B*\n";
    return out;
}

void BuildNoteAppearance(pdf_document* doc, pdf_obj* dict) {
    if (!doc || !dict)
        return;
    const std::optional<int> color = ReadColor(dict, "C", 0);
    const int fill = color ? *color : kYellow;
    const int stroke = color ? (*color ^ kContrastBits) : kBlack;
    const float opacity = ReadOpacity(dict);
    // A note with /NM but no /Name keeps its missing name. The default name is not in the icon
    // table, so it draws the same icon as an unknown name.
    if (TextUtf8(Get(dict, "Name")).empty() && !Has(dict, "NM"))
        PutName(dict, "Name", kDefaultNoteIconName);
    const std::string icon = TextUtf8(Get(dict, "Name"));
    // Must run before the box and the matrix are computed, since both read /Rect.
    FitRectToIcon(dict);
    const Box box = NoteIconBox(dict);
    const fz_matrix matrix = NoteIconMatrix(dict);
    if (pdf_obj* normal =
            WriteAppearanceStream(doc, dict, "N", box, matrix, NoteIconContent(icon, fill, stroke, opacity, box)))
        AddNoteResources(normal, opacity);
    // The pressed icon has a darker fill and the note colour as its outline. Without /C both
    // states use yellow and black and look alike.
    const int downFill = color ? Darker(*color) : kYellow;
    const int downStroke = color ? *color : kBlack;
    if (pdf_obj* down = WriteAppearanceStream(doc, dict, "D", box, matrix,
                                              NoteIconContent(icon, downFill, downStroke, opacity, box)))
        AddNoteResources(down, opacity);
}

// A width below 1 draws no border, but the stream is still written, with empty content.
void BuildLinkAppearance(pdf_document* doc, pdf_obj* dict) {
    if (!doc || !dict)
        return;
    const int style = ReadBorderStyle(dict);
    // The dash array is written first because it is read back below for the pattern.
    if (style == kBorderDashed)
        WriteDashArray(dict, {3});
    const Box r = ReadRect(dict);
    const int rotate = static_cast<int>(NumberAt(dict, "Rotate").value_or(0)) % 360;
    const int width = ReadBorderWidth(dict);
    std::string out;
    auto num = [&](double v) { AppendShortest(out, v); };
    auto rect = [&] {
        num(r.left);
        out += ' ';
        num(r.bottom);
        out += ' ';
        num(r.right - r.left);
        out += ' ';
        num(r.top - r.bottom);
        out += " re S\n";
    };
    if (width >= 1) {
        // A link without /C gets a black border.
        const Rgb c = ToRgb(ReadColor(dict, "C", 0).value_or(0));
        out += "q\n";
        num(c.r);
        out += ' ';
        num(c.g);
        out += ' ';
        num(c.b);
        out += " RG\n";
        AppendInt(out, width);
        out += " w\n";
        if (style == kBorderSolid) {
            out += "0 J\n0 j\n";
            rect();
        } else if (style == kBorderUnderline) {
            // The underlined edge changes with /Rotate: bottom, right, top and left for 0, 90, 180
            // and 270.
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (rotate == 0) {
                x1 = r.left, y1 = r.bottom, x2 = r.right, y2 = r.bottom;
            } else if (rotate == 90) {
                x1 = r.right, y1 = r.bottom, x2 = r.right, y2 = r.top;
            } else if (rotate == 180) {
                x1 = r.right, y1 = r.top, x2 = r.left, y2 = r.top;
            } else if (rotate == 270) {
                x1 = r.left, y1 = r.top, x2 = r.left, y2 = r.bottom;
            }
            out += "0 J\n0 j\n";
            num(x1);
            out += ' ';
            num(y1);
            out += " m\n";
            num(x2);
            out += ' ';
            num(y2);
            out += " l\nS\n";
        } else if (style == kBorderDashed) {
            const std::vector<int> dashes = ReadDashArray(dict);
            // Fewer than two entries lead to the pattern [3 3] with phase 0.
            const int d1 = dashes.size() >= 2 ? dashes[1] : 3;
            const int d2 = dashes.size() >= 3 ? dashes[2] : 0;
            out += "0 J\n0 j\n[3 ";
            AppendInt(out, d1);
            out += "] ";
            AppendInt(out, d2);
            out += " d\n";
            rect();
        }
        out += "Q\n";
    }
    // A stroke lies half outside its path, so the extra unit on each side has room for lines up to
    // 2 wide.
    const Box bbox{r.left - 1, r.bottom - 1, r.right + 1, r.top + 1};
    WriteAppearanceStream(doc, dict, "N", bbox, fz_translate(-(r.left - 1), -(r.bottom - 1)), out);
}

}  // namespace pdsdk::annot
