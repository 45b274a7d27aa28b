/*
 * Draws a stamp as a rounded badge with an inner border, side dots, an optional icon and one or
 * two lines of text. StampDesign keeps the design in the annotation's own entries, from which a
 * caller can read it back and build the appearance again. BuildStampAppearance derives its sizes
 * mainly from the height and appends the parts in painting order, so later ones lie on top. Text
 * is split into runs between a Latin font and an optional CJK font. The fonts are entered last, as
 * they live in the resources of the stream just written.
 */
#include "annotations/stamp_appearance.h"

#include <algorithm>
#include <cmath>

#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "core/text_encoding.h"

namespace pdsdk::annot {

namespace {

// Distance of a curve's control points from its ends, per unit of radius, that makes four curves
// look like a circle.
constexpr float kCircleFactor = 0.5522848f;
constexpr float kSmallestSide = 1;
constexpr float kFallbackSide = 24;
// From this code unit on, the width estimate takes a character to be as wide as the font size.
constexpr char16_t kFirstWideCharacter = 0x2E80;

std::string F4(double v) { return Fixed(v, 4); }
std::string F2(double v) { return Fixed(v, 2); }

std::string Colour(const Rgb& c, const char* op) { return F4(c.r) + " " + F4(c.g) + " " + F4(c.b) + " " + op + "\n"; }

// The path of a rounded rectangle, clockwise from the top edge.
std::string RoundedPath(double x0, double y0, double x1, double y1, double r) {
    const double k = kCircleFactor * r;
    auto p = [](double x, double y) { return F4(x) + " " + F4(y) + " "; };
    std::string out = p(x0 + r, y1) + "m\n";
    out += p(x1 - r, y1) + "l\n";
    out += p(x1 - r + k, y1) + p(x1, y1 - r + k) + p(x1, y1 - r) + "c\n";
    out += p(x1, y0 + r) + "l\n";
    out += p(x1, y0 + r - k) + p(x1 - r + k, y0) + p(x1 - r, y0) + "c\n";
    out += p(x0 + r, y0) + "l\n";
    out += p(x0 + r - k, y0) + p(x0, y0 + r - k) + p(x0, y0 + r) + "c\n";
    out += p(x0, y1 - r) + "l\n";
    // The last curve ends at the starting point, so no closing operator is written; the round caps
    // the callers set cover the seam when it is stroked.
    out += p(x0, y1 - r + k) + p(x0 + r - k, y1) + p(x0 + r, y1) + "c\n";
    return out;
}

void AppendRoundedRect(std::string& out, bool fill, double x, double y, double width, double height, double radius,
                       const Rgb& c, double lineWidth) {
    if (width <= 0 || height <= 0)
        return;
    // Limits the radius to half the shorter side, so that opposite corners cannot overlap.
    const double r0 = std::min({width / 2, std::max(0.0, radius), height / 2});
    // A stroke spreads to both sides of its path. Moving the path in by half the line width keeps
    // the outer edge on the given box: with line width 2 it moves in by 1, and a radius of 10
    // becomes 9.
    const double e = fill ? 0 : lineWidth / 2;
    const double x0 = x + e, y0 = y + e, x1 = x + width - e, y1 = y + height - e;
    const double r = std::min({(y1 - y0) / 2, (x1 - x0) / 2, std::max(0.0, r0 - e)});
    out += Colour(c, fill ? "rg" : "RG");
    if (!fill)
        out += F4(lineWidth) + " w 1 J 1 j 4 M\n";
    out += RoundedPath(x0, y0, x1, y1, r);
    out += fill ? "f\n" : "S\n";
    if (fill) {
        // The outline lies inside the filled shape: with line width 2 its path runs 1 in from the
        // edge and is 1.2 wide, covering 0.4 to 1.6.
        const double inset = lineWidth / 2;
        const double ix0 = x + inset, iy0 = y + inset, ix1 = x + width - inset, iy1 = y + height - inset;
        const double ir = std::min({(iy1 - iy0) / 2, (ix1 - ix0) / 2, std::max(0.0, r - lineWidth / 2)});
        out += F4(c.r) + " " + F4(c.g) + " " + F4(c.b) + " RG " + F4(0.6 * lineWidth) + " w 1 J 1 j 4 M\n";
        out += RoundedPath(ix0, iy0, ix1, iy1, ir);
        out += "S\n";
    }
}

void AppendDot(std::string& out, double cx, double cy, double radius, const Rgb& c) {
    if (radius <= 0)
        return;
    const double k = kCircleFactor * radius;
    auto p = [](double x, double y) { return F4(x) + " " + F4(y) + " "; };
    out += Colour(c, "rg");
    // Runs counterclockwise from the rightmost point in four quarter curves.
    out += p(cx + radius, cy) + "m\n";
    out += p(cx + radius, cy + k) + p(cx + k, cy + radius) + p(cx, cy + radius) + "c\n";
    out += p(cx - k, cy + radius) + p(cx - radius, cy + k) + p(cx - radius, cy) + "c\n";
    out += p(cx - radius, cy - k) + p(cx - k, cy - radius) + p(cx, cy - radius) + "c\n";
    out += p(cx + k, cy - radius) + p(cx + radius, cy - k) + p(cx + radius, cy) + "c\n";
    out += "f\n";
}

void AppendIcon(std::string& out, const std::string& icon, double x, double y, double s, const Rgb& c,
                double lineWidth) {
    out += F4(c.r) + " " + F4(c.g) + " " + F4(c.b) + " RG " + F4(lineWidth) + " w 1 J 1 j\n";
    const double q = 0.18 * s;
    auto p = [](double px, double py) { return F4(px) + " " + F4(py); };
    // Any name but "cross" draws the tick. In a box of 10 at the origin the tick goes from (1.8,5)
    // down to (3.8,1.8) and up to (8.2,8.2).
    if (icon == "cross") {
        out += p(x + q, y + q) + " m " + p(x + s - q, y + s - q) + " l S\n";
        out += p(x + s - q, y + q) + " m " + p(x + q, y + s - q) + " l S\n";
    } else {
        out += p(x + q, y + 0.5 * s) + " m " + p(x + 0.38 * s, y + q) + " l " + p(x + s - q, y + s - q) + " l S\n";
    }
}

// The layout rests on these estimates and not on font metrics, so centring is approximate. "A B"
// at size 10 counts as 5.5 + 3 + 5.5 = 14.
double EstimateWidth(const std::u16string& text, double size) {
    double width = 0;
    for (char16_t unit : text)
        width += unit >= kFirstWideCharacter ? size : (unit == u' ' ? 0.3 * size : 0.55 * size);
    return width;
}

// The WinAnsiEncoding byte of a character, -1 when it has none.
int WinAnsiByte(char32_t c) {
    if (c < 0x20)
        return -1;
    if (c < 0x7F)
        return static_cast<int>(c);
    // Codes below 0x7F are the same in both encodings; the rest go through the table, where for
    // example the euro sign U+20AC becomes 0x80. A result under 0x80 means there is no match.
    const int b = fz_windows_1252_from_unicode(static_cast<int>(c));
    return b >= 0x80 ? b : -1;
}

std::u32string CodePoints(const std::string& utf8) {
    std::u32string out;
    const std::u16string wide = Utf8ToUtf16(utf8);
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        out += c;
    }
    return out;
}

std::string LiteralString(const std::string& bytes) {
    std::string out = "(";
    for (char b : bytes) {
        // Unescaped, a parenthesis could end the string early and a backslash would start an
        // escape.
        if (b == '(' || b == ')' || b == '\\')
            out += '\\';
        out += b;
    }
    return out + ")";
}

std::string HexString(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out + ">";
}

// One line of text: runs of characters in one font each, in one text object.
void AppendTextLine(std::string& out, const std::string& utf8, double size, double x, double y, const Rgb& c,
                    const StampCjkFont* cjk) {
    out += Colour(c, "rg");
    std::string body;
    const char* font = nullptr;
    std::string run;
    // Writes the collected run in the font it was collected for, so it has to be called before
    // font changes and once more after the loop.
    auto flush = [&] {
        if (run.empty())
            return;
        body += std::string("/") + font + " " + F2(size) + " Tf ";
        // The Latin run is written as readable text; CJK codes may hold any byte value and go out
        // as hex digits.
        if (font == std::string(kStampLatinFont))
            body += LiteralString(run);
        else
            body += HexString(run);
        body += " Tj ";
        run.clear();
    };
    for (char32_t ch : CodePoints(utf8)) {
        const int latin = WinAnsiByte(ch);
        const char* wanted = nullptr;
        std::string codes;
        if (latin >= 0) {
            wanted = kStampLatinFont;
            codes = std::string(1, static_cast<char>(latin));
        } else if (cjk && cjk->dict && cjk->encode) {
            codes = cjk->encode(ch);
            if (!codes.empty())
                wanted = kStampCjkFont;
        }
        // A character that neither font can show is left out, and the run around it goes on.
        if (!wanted)
            continue;
        // Comparing the pointers is enough, since both are set from the same two constants.
        if (font != wanted)
            flush();
        font = wanted;
        run += codes;
    }
    flush();
    if (body.empty())
        return;
    out += "BT " + F2(x) + " " + F2(y) + " Td " + body + "ET\n";
}

void AddFontResources(pdf_obj* dict, const StampCjkFont* cjk) {
    pdf_obj* stream = NormalAppearance(dict);
    if (!stream)
        return;
    pdf_obj* fonts = EnsureDict(EnsureDict(stream, "Resources"), "Font");
    // A font already present is left alone. Helvetica is one of the standard fonts and needs no
    // embedded file; its encoding has to agree with the bytes from WinAnsiByte.
    if (!IsDict(Get(fonts, kStampLatinFont))) {
        pdf_obj* f1 = EnsureDict(fonts, kStampLatinFont);
        PutName(f1, "Type", "Font");
        PutName(f1, "Subtype", "Type1");
        PutName(f1, "BaseFont", "Helvetica");
        PutName(f1, "Encoding", "WinAnsiEncoding");
    }
    if (cjk && cjk->dict && !IsDict(Get(fonts, kStampCjkFont)))
        PutReference(fonts, kStampCjkFont, cjk->dict);
}

}  // namespace

// A missing number keeps the default the struct declares. The keys have to match those of Write.
StampDesign StampDesign::Read(pdf_obj* dict) {
    StampDesign d;
    d.text = Bytes(Get(dict, "VktStampText"));
    d.icon = Bytes(Get(dict, "VktStampIcon"));
    d.dynamic = Bytes(Get(dict, "VktStampDyn"));
    d.shape = static_cast<int>(NumberAt(dict, "VktStampShape").value_or(d.shape));
    d.filled = static_cast<int>(NumberAt(dict, "VktStampFilled").value_or(d.filled));
    d.color = static_cast<int>(NumberAt(dict, "VktStampColor").value_or(d.color));
    return d;
}

void StampDesign::Write(pdf_obj* dict) const {
    PutLiteral(dict, "VktStampText", text);
    PutLiteral(dict, "VktStampIcon", icon);
    PutLiteral(dict, "VktStampDyn", dynamic);
    PutInt(dict, "VktStampShape", shape);
    PutInt(dict, "VktStampFilled", filled);
    PutInt(dict, "VktStampColor", color);
}

// True for any character outside WinAnsiEncoding, which includes control characters such as a line
// break and not just CJK text.
bool NeedsCjkFont(const std::string& utf8) {
    for (char32_t c : CodePoints(utf8))
        if (WinAnsiByte(c) < 0)
            return true;
    return false;
}

void BuildStampAppearance(pdf_document* doc, pdf_obj* dict, const StampDesign& design, const StampCjkFont* cjk) {
    if (!doc || !dict)
        return;
    const Box rect = ReadRect(dict);
    double W = rect.right - rect.left, H = rect.top - rect.bottom;
    // A side shorter than 1 point is replaced by 24, each side on its own, so the later
    // proportions work with a usable size.
    if (W < kSmallestSide)
        W = kFallbackSide;
    if (H < kSmallestSide)
        H = kFallbackSide;
    const Rgb colour = ToRgb(design.color);
    const bool dynamic = !design.dynamic.empty();
    double f, s = 0, mainBase, subBase = 0;
    if (dynamic) {
        // Stacks the small line under the main one with a gap of 0.04 H and centres the pair. With
        // H = 100, s is 18, f is 38 and v is 20, which puts the baselines at 24.86 and 52.26. The
        // 0.27 of each size leaves room for descenders.
        s = 0.18 * H;
        f = std::max(5.0, 0.38 * H);
        const double v = (H - (0.04 * H + f + s)) * 0.5;
        subBase = v + 0.27 * s;
        mainBase = v + s + 0.04 * H + 0.27 * f;
    } else {
        f = std::max(5.0, 0.46 * H);
        // With H = 100 the text size is 46 and the baseline lies at 27 + 12.42 = 39.42.
        mainBase = (H - f) * 0.5 + 0.27 * f;
    }
    // Half the height gives fully round ends; shape 1 has flatter corners.
    const double corner = design.shape == 1 ? 0.18 * std::min(W, H) : 0.5 * H;
    const double outer = std::max(1.0, 0.05 * H);
    std::string out;
    AppendRoundedRect(out, design.filled != 0, 0, 0, W, H, corner, colour, outer);
    // On a filled badge the details are white, as they would vanish in the badge's own colour.
    const Rgb detail = design.filled ? Rgb{1, 1, 1} : colour;
    const double inset = std::max(1.2, 0.1 * H);
    const double inner = std::max(0.6, 0.65 * outer);
    // Taking the inset off the radius keeps the inner corners concentric with the outer ones: with
    // H = 100 and round ends, 50 becomes 40.
    AppendRoundedRect(out, false, inset, inset, W - 2 * inset, H - 2 * inset, std::max(0.0, corner - inset), detail,
                      inner);
    const double d = std::max(0.9, 0.045 * H);
    const double offset = inner + inset + d + 0.06 * H;
    // Narrow stamps get no dots. With H = 100, d is 4.5 and offset 23.75, so W has to exceed 76.5.
    if (W - 0.2 * H > 2 * offset + 2 * d) {
        AppendDot(out, offset, H / 2, d, detail);
        AppendDot(out, W - offset, H / 2, d, detail);
    }
    const double iconSize = design.icon.empty() ? 0 : 1.25 * f;
    const double gap = design.icon.empty() ? 0 : 0.22 * f;
    // Icon, gap and text are centred as one block. With W = 300, H = 100 and the text "PAID"
    // without icon or second line, total is 4 * 25.3 = 101.2 and x0 comes to 99.4.
    const double total = gap + iconSize + EstimateWidth(Utf8ToUtf16(design.text), f);
    const double margin = inner + inset + 2 * d + 0.1 * H;
    double x0 = (W - 2 * margin - total) / 2 + margin;
    if (x0 < inner + inset + 2)
        x0 = (W - total) / 2;
    if (iconSize > 0)
        AppendIcon(out, design.icon, x0, mainBase - 0.4 * f, iconSize, detail, 1.25 * outer);
    if (!design.text.empty())
        AppendTextLine(out, design.text, f, x0 + iconSize + gap, mainBase, detail, cjk);
    if (dynamic) {
        const double sw = EstimateWidth(Utf8ToUtf16(design.dynamic), s);
        AppendTextLine(out, design.dynamic, s, (W - sw) / 2, subBase, detail, cjk);
    }
    // The content was laid out from (0, 0), so it needs no translation.
    const Box box{0, 0, static_cast<float>(W), static_cast<float>(H)};
    if (WriteAppearanceStream(doc, dict, "N", box, fz_identity, out))
        AddFontResources(dict, cjk);
}

}  // namespace pdsdk::annot
