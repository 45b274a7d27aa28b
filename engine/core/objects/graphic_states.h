// The graphic state records a page object carries: clip path, graph state, colour state,
// text state and general state.
//
// Every record is shared between the objects drawn under it (see counted_ref.h); an
// absent record means the object does not use that part of the state (only text objects
// carry a text state, for instance). Geometry is in the coordinates of the object list
// that holds the object (page space for a page, the form's space for a form XObject,
// see object_list.h), with y upwards.
#pragma once

#include <mupdf/fitz.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/counted_ref.h"
#include "core/objects/mu_ref.h"
#include "core/objects/path.h"

class PdfFont;
class PageTextObject;

// ---------------------------------------------------------------------------------------
// Colours

enum class ColorFamily : uint8_t {
    kNone,  // no colour space set
    kDeviceGray,
    kDeviceRGB,
    kDeviceCMYK,
    kPattern,  // coloured or uncoloured pattern (the latter with an underlying space)
    kOther,    // ICC, CalRGB, Lab, Indexed, Separation, DeviceN... defined by an object
};

struct PaintColorSpace {
    ColorFamily family = ColorFamily::kNone;
    // The colour-space object when the space is defined by one (an array, or a name other
    // than a device name, as found in the resources); null for the device spaces and the
    // plain "Pattern" name.
    pdsdk::PdfRef definition;
    // MuPDF's colour space for conversions; for a pattern space, its underlying space.
    pdsdk::ColorSpaceRef space;
    // Components a colour of this space has (for a pattern, of its underlying space).
    int components = 0;

    bool operator==(const PaintColorSpace& other) const;
};

// The components of a colour. Up to kInline of them (gray, RGB, CMYK, most spot colours)
// are held in place, so copying a colour, as every change of a shared colour state does,
// allocates nothing; more are held on the heap.
class ColorComponentList {
public:
    static constexpr size_t kInline = 4;
    using value_type = float;
    using iterator = float*;
    using const_iterator = const float*;

    ColorComponentList() = default;
    ColorComponentList(std::initializer_list<float> values) { assign(values.begin(), values.end()); }

    void assign(const float* first, const float* last);
    void assign(size_t count, float value);

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    float* begin() { return size_ > kInline ? more_.data() : held_.data(); }
    float* end() { return begin() + size_; }
    const float* begin() const { return size_ > kInline ? more_.data() : held_.data(); }
    const float* end() const { return begin() + size_; }
    float& operator[](size_t i) { return begin()[i]; }
    float operator[](size_t i) const { return begin()[i]; }

    bool operator==(const ColorComponentList& other) const;

private:
    std::array<float, kInline> held_{};
    std::vector<float> more_;  // only when there are more than kInline
    size_t size_ = 0;
};

struct PaintColor {
    PaintColorSpace space;
    ColorComponentList components;
    // The pattern dictionary or stream when the space is a pattern space.
    pdsdk::PdfRef pattern;

    bool IsSet() const { return space.family != ColorFamily::kNone; }
    bool operator==(const PaintColor& other) const;

    static PaintColor Gray(float gray);
    static PaintColor Rgb(float r, float g, float b);
    static PaintColor Cmyk(float c, float m, float y, float k);
};

// Packs red, green and blue (0..1) with red in bits 0-7, green in 8-15, blue in 16-23.
int PackColorRef(float r, float g, float b);
// The colour as packed RGB (see PackColorRef); -1 for a pattern colour or no colour.
int ColorToColorRef(const PaintColor& color);

struct ColorStateData {
    PaintColor fill;
    PaintColor stroke;
    // The colours as packed RGB (PackColorRef), -1 when not expressible in RGB. Kept in
    // step with fill and stroke by SetFillColor and SetStrokeColor.
    int fillRGB = -1;
    int strokeRGB = -1;

    void SetFillColor(PaintColor color);
    void SetStrokeColor(PaintColor color);
    // Gives the fill (or stroke) colour new components in its own space, which must take
    // exactly count of them, keeping the packed RGB in step.
    void SetComponents(bool stroke, const float* values, size_t count);
};

// ---------------------------------------------------------------------------------------
// Line state

struct GraphStateData {
    float lineWidth = 1.0f;
    int lineCap = 0;
    int lineJoin = 0;
    float miterLimit = 10.0f;
    std::vector<float> dashArray;
    float dashPhase = 0;

    bool operator==(const GraphStateData& other) const = default;
};

// ---------------------------------------------------------------------------------------
// Text state

// The 2x2 part of a matrix: (x, y) maps to (a*x + c*y, b*x + d*y).
struct Matrix2x2 {
    float a = 1, b = 0, c = 0, d = 1;

    fz_matrix ToMatrix(float e = 0, float f = 0) const { return fz_make_matrix(a, b, c, d, e, f); }
    static Matrix2x2 Of(const fz_matrix& m) { return {m.a, m.b, m.c, m.d}; }
    bool operator==(const Matrix2x2& other) const = default;
};

struct TextStateData {
    // The font; null only when no font was ever set.
    std::shared_ptr<PdfFont> font;
    float fontSize = 1.0f;
    float charSpace = 0;
    float wordSpace = 0;
    // Text space to the holder's space (without translation): the text matrix times the
    // CTM in force when the text was shown, with the horizontal scale (Tz) folded into its
    // first row. So character positions along the baseline are measured with horizontal
    // scale 1, and the page position of text-space point (x, y) is
    // (a*x + c*y + e, b*x + d*y + f) with (e, f) the text object's origin.
    Matrix2x2 matrix;
    // 0 fill, 1 stroke, 2 fill and stroke, 3 invisible; 4-7 the same and add to the clip.
    int renderMode = 0;
    // The 2x2 part of the CTM in force when the text was shown (already inside matrix);
    // a writer that wants to keep the CTM separate writes it as a "cm" and matrix times its
    // inverse as the text matrix.
    Matrix2x2 ctm;

    bool operator==(const TextStateData& other) const = default;
};

// ---------------------------------------------------------------------------------------
// General state (what the ExtGState operator sets beyond the line state)

enum class RenderingIntent : uint8_t {
    kRelativeColorimetric = 0,
    kAbsoluteColorimetric = 1,
    kSaturation = 2,
    kPerceptual = 3,
};

struct GeneralStateData {
    RenderingIntent intent = RenderingIntent::kRelativeColorimetric;
    float flatness = 1.0f;
    float smoothness = 0.0f;
    std::string blendMode = "Normal";
    // The soft-mask dictionary of the ExtGState (null: none) and the CTM that was in force
    // when it was set: the mask's group is drawn in those coordinates, so a writer puts
    // its "gs" between that matrix and its inverse.
    pdsdk::PdfRef softMask;
    fz_matrix softMaskMatrix = fz_identity;
    float strokeAlpha = 1.0f;
    float fillAlpha = 1.0f;
    bool alphaIsShape = false;
    bool textKnockout = true;
    bool strokeOverprint = false;
    bool fillOverprint = false;
    int overprintMode = 0;
    bool strokeAdjust = false;
    // The transfer function entry ("TR2", else "TR") when it is not the identity.
    pdsdk::PdfRef transfer;
};

// ---------------------------------------------------------------------------------------
// Clip path

struct ClipPathData {
    struct Entry {
        PathData path;  // in the holder's space (already mapped by the CTM of its "W")
        bool evenOdd = false;
    };
    std::vector<Entry> paths;
    // Text clipping: each group is the clipping text (render modes 4-7) of one text block,
    // copies in the holder's space.
    std::vector<std::vector<std::shared_ptr<const PageTextObject>>> textGroups;

    // The intersection of the paths' boxes and of each text group's box; an infinite rect
    // when the clip has neither.
    fz_rect Bounds() const;
    void Transform(const fz_matrix& m);
};

using SharedClipPath = pdsdk::CountedRef<ClipPathData>;
using SharedGraphState = pdsdk::CountedRef<GraphStateData>;
using SharedColorState = pdsdk::CountedRef<ColorStateData>;
using SharedTextState = pdsdk::CountedRef<TextStateData>;
using SharedGeneralState = pdsdk::CountedRef<GeneralStateData>;

struct GraphicStates {
    SharedClipPath clipPath;
    SharedGraphState graphState;
    SharedColorState colorState;
    SharedTextState textState;
    SharedGeneralState generalState;
};
