/*
 * Turns a PDF content stream into a list of page objects by letting MuPDF parse it and call back
 * for its operators. InterpretContent creates an Interpreter, whose Run installs the callbacks and
 * feeds it the stream. An operator either changes the current state or builds an object, which
 * Append stamps with the clip, general state and marks in force before the holder takes it. A
 * nested form runs its own Interpreter over a new list, sharing the page and the chain of open
 * forms. Path segments gather until a paint operator consumes them, and clipping text gathers
 * until the text block ends.
 */
#include "sdk/objects/content_interpreter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "sdk/mupdf_guard.h"
#include "sdk/objects/font.h"
#include "sdk/objects/form_object.h"
#include "sdk/objects/image_object.h"
#include "sdk/objects/inline_image_scan.h"
#include "sdk/objects/path_object.h"
#include "sdk/objects/pdf_page.h"
#include "sdk/objects/shading_object.h"
#include "sdk/objects/text_object.h"

namespace pdsdk {
namespace {

// Forms nested deeper than this are not entered (MuPDF's own error stack is bounded).
constexpr int kMaxFormDepth = 12;

// Leaves *family untouched when it returns false; ColorSpace relies on this when it tries a second
// name on the same colour.
bool IsDeviceSpaceName(std::string_view name, CPDF_ColorFamily* family) {
    if (name == "DeviceGray")
        *family = CPDF_ColorFamily::kDeviceGray;
    else if (name == "DeviceRGB")
        *family = CPDF_ColorFamily::kDeviceRGB;
    else if (name == "DeviceCMYK")
        *family = CPDF_ColorFamily::kDeviceCMYK;
    else
        return false;
    return true;
}

CPDF_RenderingIntent IntentOf(std::string_view name) {
    if (name == "AbsoluteColorimetric")
        return CPDF_RenderingIntent::kAbsoluteColorimetric;
    if (name == "Saturation")
        return CPDF_RenderingIntent::kSaturation;
    if (name == "Perceptual")
        return CPDF_RenderingIntent::kPerceptual;
    // Unknown and empty names end here too, along with "RelativeColorimetric" itself.
    return CPDF_RenderingIntent::kRelativeColorimetric;
}

// The colour a newly selected colour space starts with.
std::vector<float> InitialComponents(const CPDF_ColorSpace& space) {
    fz_context* ctx = Ctx();
    switch (space.family) {
    case CPDF_ColorFamily::kDeviceCMYK:
        // Black in CMYK is full key and no other ink, so zeros for all four would give white.
        return {0, 0, 0, 1};
    case CPDF_ColorFamily::kPattern:
        return {};
    case CPDF_ColorFamily::kOther:
        if (space.space) {
            const enum fz_colorspace_type type = fz_colorspace_type(ctx, space.space.get());
            // MuPDF uses this type for Separation and DeviceN spaces, where 1 is full tint: a
            // space with two colorants starts as {1, 1}.
            if (type == FZ_COLORSPACE_SEPARATION)
                return std::vector<float>(space.components, 1.0f);
        }
        return std::vector<float>(space.components, 0.0f);
    default:
        // Gray and RGB start at black: one zero or three.
        return std::vector<float>(space.components, 0.0f);
    }
}

class Interpreter;

// MuPDF allocates and frees this block and knows only the leading part, so super must stay the
// first member for the cast in Self to hold. No constructor runs on it, so members have to be
// plain data.
struct Processor {
    pdf_processor super;
    Interpreter* self;
};

class Interpreter {
public:
    Interpreter(CPDF_PageObjects& holder, pdf_obj* contents, const InterpreterState& initial, CPDF_Page* page,
                std::vector<int>& formChain)
        : holder_(holder), contents_(contents), state_(initial), page_(page), formChain_(formChain) {}

    void Run();

    // Graphic state.
    void LineWidth(float w) { state_.graph.MakePrivate().lineWidth = w; }
    void LineJoin(int join) { state_.graph.MakePrivate().lineJoin = join; }
    void LineCap(int cap) { state_.graph.MakePrivate().lineCap = cap; }
    void MiterLimit(float limit) { state_.graph.MakePrivate().miterLimit = limit; }
    void Dash(pdf_obj* array, float phase);
    // A null name becomes an empty string, which IntentOf maps to the relative colorimetric
    // default.
    void Intent(const char* name) { state_.general.MakePrivate().intent = IntentOf(name ? name : ""); }
    void Flatness(float flatness) { state_.general.MakePrivate().flatness = flatness; }
    void BeginExtGState(pdf_obj* dict);
    void EndExtGState() { extGState_ = nullptr; }
    void BlendMode(const char* name);
    void FillAlpha(float alpha) { state_.general.MakePrivate().fillAlpha = alpha; }
    void StrokeAlpha(float alpha) { state_.general.MakePrivate().strokeAlpha = alpha; }
    void Overprint(bool stroke, bool on) {
        CPDF_GeneralStateData& general = state_.general.MakePrivate();
        (stroke ? general.strokeOverprint : general.fillOverprint) = on;
    }
    void OverprintMode(int mode) { state_.general.MakePrivate().overprintMode = mode; }
    // Saves the CTM, clip, colours, line settings and text parameters together. The path under
    // construction, the text matrices and the marks live outside state_, so Restore does not bring
    // them back.
    void Save() { stack_.push_back(state_); }
    void Restore();
    // The new matrix goes on the left, so it applies to points before the old CTM. With a CTM that
    // scales by 2, adding a translation of (10, 0) takes the origin to (20, 0).
    void Concat(const fz_matrix& m) { state_.ctm = fz_concat(m, state_.ctm); }

    // Paths.
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3);
    // "v": the first control point is the current point.
    void CurveFromCurrent(float x2, float y2, float x3, float y3) { CurveTo(current_.x, current_.y, x2, y2, x3, y3); }
    void ClosePath();
    void Rect(float x, float y, float w, float h);
    void Paint(CPDF_FillRule fill, bool stroke, bool close);
    // Only records the request. Paint applies it after the object is built, because the path that
    // sets a new clip is itself painted under the old one.
    void Clip(bool evenOdd) { pendingClip_ = evenOdd ? 2 : 1; }

    // Text.
    void BeginText();
    void EndText();
    void CharSpace(float v) { state_.charSpace = v; }
    void WordSpace(float v) { state_.wordSpace = v; }
    // The operand is a percentage and the state holds a factor: 50 is stored as 0.5.
    void HorizontalScale(float percent) { state_.horizontalScale = percent / 100; }
    void Leading(float v) { state_.leading = v; }
    void Font(const char* name, pdf_font_desc* desc, float size);
    void RenderMode(int mode) { state_.renderMode = mode; }
    void Rise(float v) { state_.rise = v; }
    void MoveTextLine(float tx, float ty);
    // Both matrices are replaced, so later line moves start from this position and not from where
    // the last text ended.
    void SetTextMatrix(const fz_matrix& m) { tm_ = tlm_ = m; }
    // Leading is positive downwards while y grows upwards, hence the minus: a leading of 12 moves
    // the line start by (0, -12).
    void NextLine() { MoveTextLine(0, -state_.leading); }
    void ShowArray(pdf_obj* array);
    void ShowString(const char* bytes, size_t length);

    // Colour.
    void ColorSpace(bool stroke, const char* name, fz_colorspace* space);
    void ColorComponents(bool stroke, int n, const float* values);
    void PatternColor(bool stroke, const char* name, int n, const float* values);
    void DeviceColor(bool stroke, CPDF_Color color) { SetColor(stroke, std::move(color)); }

    // Objects.
    void Image(const char* name, fz_image* image);
    void InlineImage(fz_image* image);
    void Shading(const char* name, fz_shade* shade);
    void Form(pdf_obj* form, pdf_obj* resources);

    // Marked content.
    void BeginMarked(const char* tag, pdf_obj* raw, pdf_obj* properties);
    // An end without a matching begin is ignored, so unbalanced content cannot pop an empty stack.
    void EndMarked() {
        if (!marks_.empty())
            marks_.pop_back();
    }

private:
    pdf_obj* Resource(pdf_obj* type, const char* name) const;
    CPDF_ContentMark CurrentMarks() const { return marks_.empty() ? CPDF_ContentMark() : marks_.back(); }
    void SetColor(bool stroke, CPDF_Color color);
    const CPDF_Color& CurrentColor(bool stroke) const {
        return stroke ? state_.color->stroke : state_.color->fill;
    }
    void ApplyClipPath(bool evenOdd);
    void ShowChars(std::vector<CPDF_TextChar> chars, float leadingAdjust);
    void AdvanceText(float distance);
    std::shared_ptr<CPDF_Image> XObjectImage(pdf_obj* stream, fz_image* image);
    void AddImageObject(std::shared_ptr<CPDF_Image> image);
    // Gives the object the states and marks in force and appends it.
    void Append(std::unique_ptr<CPDF_PageObject> object);

    CPDF_PageObjects& holder_;
    pdf_obj* contents_;
    InterpreterState state_;
    CPDF_Page* page_;
    // Object numbers of the forms being interpreted, outermost first. Nested interpreters hold the
    // same vector by reference, so it must outlive them all.
    std::vector<int>& formChain_;
    std::vector<InterpreterState> stack_;

    CPDF_Path path_;
    // Tracked beside path_ because the "v" operator takes its first control point from here.
    fz_point current_{0, 0};
    // ClosePath returns the current point to this place.
    fz_point subpathStart_{0, 0};
    int pendingClip_ = 0;  // 1 nonzero winding, 2 even-odd

    // Advances with each run of shown text, while tlm_ stays at the start of the line so that line
    // moves are measured from there.
    fz_matrix tm_ = fz_identity;
    fz_matrix tlm_ = fz_identity;
    // Text objects shown in a clipping render mode since the text block began; EndText turns them
    // into one clip group.
    std::vector<std::shared_ptr<const CPDF_TextObject>> textClip_;
    // The state given to the latest text object, kept so that following runs with equal settings
    // share it.
    CPDF_TextState lastTextState_;

    pdf_obj* extGState_ = nullptr;  // the ExtGState being applied
    // Each entry holds the complete chain of open marks, outermost first, so the top entry is all
    // an object needs.
    std::vector<CPDF_ContentMark> marks_;
    // Keyed by the resolved stream object, so drawing the same XObject repeatedly in this stream
    // yields one shared image.
    std::map<const pdf_obj*, std::shared_ptr<CPDF_Image>> images_;
    std::vector<InlineImageSource> inlineImages_;
    bool inlineImagesScanned_ = false;
    // Index of the first scanned inline image not yet passed over; it only moves forward.
    size_t nextInlineImage_ = 0;
};

// Replaces the dash pattern and its phase together. An operand that is not an array gives an empty
// pattern, which means a solid line.
void Interpreter::Dash(pdf_obj* array, float phase) {
    fz_context* ctx = Ctx();
    int n = 0;
    TryMu(ctx, [&] { n = pdf_is_array(ctx, array) ? pdf_array_len(ctx, array) : 0; });
    // The vector is allocated between the two guarded calls because MuPDF reports errors with
    // longjmp, which skips C++ destructors.
    std::vector<float> dashes(static_cast<size_t>(n));
    TryMu(ctx, [&] {
        for (int i = 0; i < n; ++i)
            dashes[i] = pdf_array_get_real(ctx, array, i);
    });
    CPDF_GraphStateData& graph = state_.graph.MakePrivate();
    graph.dashArray = std::move(dashes);
    graph.dashPhase = phase;
}

// Picks up the ExtGState keys read directly from the dictionary here; blend mode, alphas and
// overprint arrive through their own callbacks. The dictionary is remembered until EndExtGState so
// that Font can find a font set by it.
void Interpreter::BeginExtGState(pdf_obj* dict) {
    extGState_ = dict;
    fz_context* ctx = Ctx();
    // Negative values mean the key is absent or has the wrong type, which keeps the current
    // setting. An explicit false is stored as 0 and does take effect.
    int alphaIsShape = -1;
    int knockout = -1;
    int strokeAdjust = -1;
    float smoothness = -1;
    pdf_obj* transfer = nullptr;
    bool transferGiven = false;
    pdf_obj* softMask = nullptr;
    bool softMaskGiven = false;
    // Results go into plain locals and the state is changed afterwards. If MuPDF raises an error
    // part way, the keys read up to then still apply and the rest keep their current values.
    TryMu(ctx, [&] {
        pdf_obj* v = pdf_dict_gets(ctx, dict, "AIS");
        if (pdf_is_bool(ctx, v))
            alphaIsShape = pdf_to_bool(ctx, v);
        v = pdf_dict_gets(ctx, dict, "TK");
        if (pdf_is_bool(ctx, v))
            knockout = pdf_to_bool(ctx, v);
        v = pdf_dict_gets(ctx, dict, "SA");
        if (pdf_is_bool(ctx, v))
            strokeAdjust = pdf_to_bool(ctx, v);
        v = pdf_dict_gets(ctx, dict, "SM");
        if (pdf_is_number(ctx, v))
            smoothness = pdf_to_real(ctx, v);
        // TR2 takes precedence over TR when both are present, as the PDF specification requires.
        v = pdf_dict_get(ctx, dict, PDF_NAME(TR2));
        if (!v)
            v = pdf_dict_get(ctx, dict, PDF_NAME(TR));
        if (v) {
            transferGiven = true;
            // Identity and Default leave transfer null while transferGiven is true, so they clear
            // a function set earlier instead of being ignored.
            if (!pdf_name_eq(ctx, v, PDF_NAME(Identity)) && !pdf_name_eq(ctx, v, PDF_NAME(Default)))
                transfer = v;
        }
        v = pdf_dict_get(ctx, dict, PDF_NAME(SMask));
        if (v) {
            softMaskGiven = true;
            // Any value that is not a dictionary, such as the name None, keeps softMask null and
            // so removes the current mask.
            if (pdf_is_dict(ctx, v))
                softMask = v;
        }
    });
    // Returning early avoids splitting off a private copy of the general state when none of these
    // keys was given.
    if (alphaIsShape < 0 && knockout < 0 && strokeAdjust < 0 && smoothness < 0 && !transferGiven && !softMaskGiven)
        return;
    CPDF_GeneralStateData& general = state_.general.MakePrivate();
    if (alphaIsShape >= 0)
        general.alphaIsShape = alphaIsShape != 0;
    if (knockout >= 0)
        general.textKnockout = knockout != 0;
    if (strokeAdjust >= 0)
        general.strokeAdjust = strokeAdjust != 0;
    if (smoothness >= 0)
        general.smoothness = smoothness;
    if (transferGiven)
        general.transfer = PdfRef::Keep(transfer);
    if (softMaskGiven) {
        general.softMask = PdfRef::Keep(softMask);
        // The mask is tied to the CTM in force now, so later matrix changes must not move it.
        general.softMaskMatrix = state_.ctm;
    }
}

void Interpreter::BlendMode(const char* name) {
    const std::string mode = name ? name : "Normal";
    state_.general.MakePrivate().blendMode = mode;
    // The flag is raised on the page even from inside a nested form, because page_ is handed down
    // to inner interpreters. It may be null, in which case only the state records the mode.
    if (page_ && mode != "Normal" && mode != "Compatible" && mode != "Multiply")
        page_->SetNeedsBackgroundAlpha();
}

void Interpreter::Restore() {
    // A restore without a matching save leaves the state as it is.
    if (stack_.empty())
        return;
    state_ = std::move(stack_.back());
    stack_.pop_back();
}

void Interpreter::MoveTo(float x, float y) {
    path_.MoveTo(x, y);
    current_ = subpathStart_ = fz_make_point(x, y);
}

void Interpreter::LineTo(float x, float y) {
    // A segment with no starting point becomes the start itself: "10 20 l" on an empty path acts
    // as a move to (10, 20).
    if (path_.IsEmpty()) {
        MoveTo(x, y);
        return;
    }
    path_.LineTo(x, y);
    current_ = fz_make_point(x, y);
}

void Interpreter::CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    // With no starting point the control points are dropped and only the end point is kept, as a
    // move.
    if (path_.IsEmpty()) {
        MoveTo(x3, y3);
        return;
    }
    path_.BezierTo(x1, y1, x2, y2, x3, y3);
    current_ = fz_make_point(x3, y3);
}

void Interpreter::ClosePath() {
    path_.Close();
    // A segment that follows without a new move continues from the start of the closed subpath.
    current_ = subpathStart_;
}

void Interpreter::Rect(float x, float y, float w, float h) {
    path_.AppendRect(x, y, w, h);
    current_ = subpathStart_ = fz_make_point(x, y);
}

// Ends the current path for every painting operator, including "n", which draws nothing but still
// lets a pending clip take effect. The order is close, paint, clip, reset: closing must come first
// so that both the object and the clip see the closed path.
void Interpreter::Paint(CPDF_FillRule fill, bool stroke, bool close) {
    if (close)
        ClosePath();
    if ((fill != CPDF_FillRule::kNone || stroke) && !path_.IsEmpty()) {
        auto object = std::make_unique<CPDF_PathObject>();
        object->States().graphState = state_.graph;
        object->States().colorState = state_.color;
        object->SetPaint(fill, stroke);
        // The object keeps its path in user space and carries the CTM separately, unlike the clip,
        // whose path is transformed.
        object->SetMatrix(state_.ctm);
        object->SetPath(path_);
        Append(std::move(object));
    }
    if (pendingClip_)
        ApplyClipPath(pendingClip_ == 2);
    pendingClip_ = 0;
    // Path and clip request are cleared even when nothing was painted, so neither leaks into the
    // next path.
    path_ = CPDF_Path();
}

// Adds the path to the clip as a further entry. The current clip is copied and replaced rather
// than edited, since appended objects and saved states may share it.
void Interpreter::ApplyClipPath(bool evenOdd) {
    CPDF_ClipPathData clip = state_.clip ? *state_.clip : CPDF_ClipPathData();
    CPDF_ClipPathData::Entry entry;
    entry.path = path_;
    // The clip outlives the CTM it was made under, so its path is brought into the outer space
    // now; a later matrix change then cannot shift it.
    entry.path.Transform(state_.ctm);
    entry.evenOdd = evenOdd;
    clip.paths.push_back(std::move(entry));
    state_.clip = CPDF_ClipPath::Make(std::move(clip));
}

void Interpreter::BeginText() {
    tm_ = tlm_ = fz_identity;
    textClip_.clear();
}

// Text clipping takes effect only here, so text inside the block is not cut by earlier text of the
// same block. All objects gathered since BeginText form a single group.
void Interpreter::EndText() {
    if (textClip_.empty())
        return;
    CPDF_ClipPathData clip = state_.clip ? *state_.clip : CPDF_ClipPathData();
    clip.textGroups.push_back(std::move(textClip_));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    textClip_.clear();
    state_.clip = CPDF_ClipPath::Make(std::move(clip));
}

// Finds the font dictionary that belongs to MuPDF's descriptor, since the callback passes only a
// name. The size is set even when the holder has no font table, in which case the previous font
// stays.
void Interpreter::Font(const char* name, pdf_font_desc* desc, float size) {
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    TryMu(ctx, [&] {
        // MuPDF passes this literal name when the font comes from an ExtGState, whose Font entry
        // is an array of font and size. The extGState_ test separates that case from a resource
        // that happens to bear the same name.
        if (extGState_ && name && std::strcmp(name, "ExtGState") == 0)
            dict = pdf_array_get(ctx, pdf_dict_get(ctx, extGState_, PDF_NAME(Font)), 0);
        else if (name)
            dict = pdf_dict_gets(ctx, pdf_dict_get(ctx, holder_.Resources(), PDF_NAME(Font)), name);
    });
    if (CPDF_DocFonts* fonts = holder_.Fonts())
        state_.font = fonts->GetFont(dict, desc);
    state_.fontSize = size;
}

void Interpreter::MoveTextLine(float tx, float ty) {
    // The offset is applied to the line matrix, not the text matrix, so text already shown on the
    // line has no influence on where the next one starts.
    tlm_ = fz_pre_translate(tlm_, tx, ty);
    tm_ = tlm_;
}

// Flattens the array into one run. Numbers before the first character add up in leadingAdjust,
// later ones on the preceding character. For [-120 (AB) 50 (C)] that gives a leading adjustment of
// -120 and three characters, with 50 stored after B, assuming one-byte codes.
void Interpreter::ShowArray(pdf_obj* array) {
    fz_context* ctx = Ctx();
    int n = 0;
    TryMu(ctx, [&] { n = pdf_is_array(ctx, array) ? pdf_array_len(ctx, array) : 0; });
    CPDF_Font* font = state_.font.get();
    std::vector<CPDF_TextChar> chars;
    float leadingAdjust = 0;
    for (int i = 0; i < n; ++i) {
        bool isNumber = false;
        float number = 0;
        const char* bytes = nullptr;
        size_t length = 0;
        TryMu(ctx, [&] {
            pdf_obj* item = pdf_array_get(ctx, array, i);
            if (pdf_is_number(ctx, item)) {
                isNumber = true;
                number = pdf_to_real(ctx, item);
            } else if (pdf_is_string(ctx, item)) {
                bytes = pdf_to_str_buf(ctx, item);
                length = pdf_to_str_len(ctx, item);
            }
        });
        // Adding rather than assigning keeps the sum when several numbers stand next to each
        // other.
        if (isNumber) {
            (chars.empty() ? leadingAdjust : chars.back().adjustAfter) += number;
        } else if (bytes && font) {
            for (uint32_t code : font->DecodeString(std::string_view(bytes, length)))
                chars.push_back({code, 0});
        }
    }
    ShowChars(std::move(chars), leadingAdjust);
}

void Interpreter::ShowString(const char* bytes, size_t length) {
    if (!state_.font)
        return;
    std::vector<CPDF_TextChar> chars;
    for (uint32_t code : state_.font->DecodeString(std::string_view(bytes, length)))
        chars.push_back({code, 0});
    ShowChars(std::move(chars), 0);
}

// Moves the text matrix along the writing direction. Horizontal scaling applies to horizontal
// writing only, so vertical text moves by the plain distance along y.
void Interpreter::AdvanceText(float distance) {
    if (state_.font && state_.font->IsVertical())
        tm_ = fz_pre_translate(tm_, 0, distance);
    else
        tm_ = fz_pre_translate(tm_, distance * state_.horizontalScale, 0);
}

// Builds one text object from a run and moves the text position past it. The position is read
// after the leading adjustment and before the run's own advance, so these steps cannot be swapped.
void Interpreter::ShowChars(std::vector<CPDF_TextChar> chars, float leadingAdjust) {
    // Text shown without a font draws nothing and moves nothing.
    if (!state_.font)
        return;
    // Adjustments are thousandths of the font size and are subtracted: -120 at size 10 moves the
    // text forward by 1.2 before horizontal scaling. This happens even if no characters follow.
    if (leadingAdjust != 0)
        AdvanceText(-leadingAdjust / 1000 * state_.fontSize);
    if (chars.empty())
        return;

    // Text space goes through the text matrix first and the CTM second.
    const fz_matrix placement = fz_concat(tm_, state_.ctm);
    CPDF_TextStateData text;
    text.font = state_.font;
    text.fontSize = state_.fontSize;
    text.charSpace = state_.charSpace;
    text.wordSpace = state_.wordSpace;
    // Horizontal scaling is put in front, so it stretches the glyphs along the text's own x axis
    // before any rotation in the text matrix.
    text.matrix = CPDF_TextMatrix::Of(fz_concat(fz_scale(state_.horizontalScale, 1), placement));
    text.renderMode = state_.renderMode;
    text.ctm = CPDF_TextMatrix::Of(state_.ctm);
    if (!lastTextState_ || !(*lastTextState_ == text))
        lastTextState_ = CPDF_TextState::Make(std::move(text));

    auto object = std::make_unique<CPDF_TextObject>();
    object->States().graphState = state_.graph;
    object->States().colorState = state_.color;
    object->States().textState = lastTextState_;
    // The rise shifts only where this run is drawn. It is not added to the text matrix, so it does
    // not accumulate from run to run.
    const fz_point origin = fz_transform_point(fz_make_point(0, state_.rise), placement);
    object->SetOrigin(origin.x, origin.y);
    object->SetChars(std::move(chars));
    // The advance is asked for only once the text state and characters are set on the object.
    AdvanceText(object->Advance());
    CPDF_TextObject* shown = object.get();
    Append(std::move(object));
    // Modes 4 to 7 add the text to the clip. The copy is taken after Append so that it includes
    // the states set there, which requires the holder to keep the object alive past the call.
    if (state_.renderMode >= 4)
        textClip_.push_back(std::make_shared<const CPDF_TextObject>(*shown));
}

void Interpreter::SetColor(bool stroke, CPDF_Color color) {
    CPDF_ColorStateData& colors = state_.color.MakePrivate();
    if (stroke)
        colors.SetStrokeColor(std::move(color));
    else
        colors.SetFillColor(std::move(color));
}

// Selects a space and resets the colour to its initial value. A name is tried as a device space,
// then as a plain Pattern, and last as an entry in the ColorSpace resources. If /Cs1 maps to the
// name /DeviceRGB, the colour gets the RGB family just as if DeviceRGB had been named directly.
void Interpreter::ColorSpace(bool stroke, const char* name, fz_colorspace* space) {
    CPDF_Color color;
    const std::string_view spaceName = name ? name : "";
    if (IsDeviceSpaceName(spaceName, &color.space.family)) {
        color.space.space = ColorSpaceRef::Keep(space);
    } else if (spaceName == "Pattern" && !space) {
        color.space.family = CPDF_ColorFamily::kPattern;
    } else {
        fz_context* ctx = Ctx();
        pdf_obj* definition = Resource(PDF_NAME(ColorSpace), name);
        const char* definitionName = nullptr;
        bool patternArray = false;
        TryMu(ctx, [&] {
            if (pdf_is_name(ctx, definition))
                definitionName = pdf_to_name(ctx, definition);
            else if (pdf_is_array(ctx, definition))
                patternArray = pdf_name_eq(ctx, pdf_array_get(ctx, definition, 0), PDF_NAME(Pattern));
        });
        const std::string_view resolvedName = definitionName ? definitionName : "";
        if (IsDeviceSpaceName(resolvedName, &color.space.family)) {
            color.space.space = ColorSpaceRef::Keep(space);
        } else if (resolvedName == "Pattern") {
            color.space.family = CPDF_ColorFamily::kPattern;
        } else {
            // An array such as [/Pattern /DeviceRGB] keeps its definition and underlying space,
            // because an uncoloured pattern needs them to read its components.
            color.space.family = patternArray ? CPDF_ColorFamily::kPattern : CPDF_ColorFamily::kOther;
            color.space.definition = PdfRef::Keep(definition);
            color.space.space = ColorSpaceRef::Keep(space);
        }
    }
    // The count must be set before InitialComponents, which sizes its result by it.
    if (color.space.space)
        color.space.components = fz_colorspace_n(Ctx(), color.space.space.get());
    color.components = InitialComponents(color.space);
    SetColor(stroke, std::move(color));
}

void Interpreter::ColorComponents(bool stroke, int n, const float* values) {
    // A copy is edited so that the selected space survives and only the numbers change; a negative
    // count is treated as zero.
    CPDF_Color color = CurrentColor(stroke);
    color.components.assign(values, values + std::max(0, n));
    SetColor(stroke, std::move(color));
}

void Interpreter::PatternColor(bool stroke, const char* name, int n, const float* values) {
    CPDF_Color color = CurrentColor(stroke);
    // A pattern colour set without first selecting a Pattern space switches to one, dropping the
    // old space. An existing Pattern space is kept together with its underlying space.
    if (color.space.family != CPDF_ColorFamily::kPattern) {
        color.space = CPDF_ColorSpace();
        color.space.family = CPDF_ColorFamily::kPattern;
    }
    color.pattern = PdfRef::Keep(Resource(PDF_NAME(Pattern), name));
    color.components.assign(values, values + std::max(0, n));
    SetColor(stroke, std::move(color));
}

// Looks a name up in one category of the holder's resources. The result is borrowed, so callers
// that store it must take their own reference, and it is null when the name or entry is missing.
pdf_obj* Interpreter::Resource(pdf_obj* type, const char* name) const {
    if (!name)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* found = nullptr;
    TryMu(ctx, [&] { found = pdf_dict_gets(ctx, pdf_dict_get(ctx, holder_.Resources(), type), name); });
    return found;
}

std::shared_ptr<CPDF_Image> Interpreter::XObjectImage(pdf_obj* stream, fz_image* image) {
    fz_context* ctx = Ctx();
    // If resolving fails, the unresolved object serves as the key.
    const pdf_obj* key = stream;
    TryMu(ctx, [&] { key = pdf_resolve_indirect(ctx, stream); });
    // The lookup inserts a null entry for a new key, and the reference lets the next step fill it
    // in place.
    std::shared_ptr<CPDF_Image>& shared = images_[key];
    if (!shared)
        shared = CPDF_Image::FromStream(stream, image);
    return shared;
}

void Interpreter::AddImageObject(std::shared_ptr<CPDF_Image> image) {
    auto object = std::make_unique<CPDF_ImageObject>();
    object->States().colorState = state_.color;
    object->SetImage(std::move(image));
    object->SetMatrix(state_.ctm);
    Append(std::move(object));
}

void Interpreter::Image(const char* name, fz_image* image) {
    pdf_obj* stream = Resource(PDF_NAME(XObject), name);
    // Without the resource entry there is no stream to refer to, so the image is left out.
    if (stream)
        AddImageObject(XObjectImage(stream, image));
}

void Interpreter::InlineImage(fz_image* image) {
    if (!inlineImagesScanned_) {
        // Set before the scan, so a scan that throws is not tried again for each following image.
        inlineImagesScanned_ = true;
        inlineImages_ = ScanInlineImages(holder_.Document(), contents_, holder_.Resources());
    }
    // The scan sees the images MuPDF read, in the same order; the size confirms the match.
    for (size_t i = nextInlineImage_; i < inlineImages_.size(); ++i) {
        const InlineImageSource& source = inlineImages_[i];
        if (source.width == image->w && source.height == image->h) {
            nextInlineImage_ = i + 1;
            AddImageObject(CPDF_Image::FromInline(source.dict.get(), source.data.get(), image));
            return;
        }
    }
}

void Interpreter::Shading(const char* name, fz_shade* shade) {
    pdf_obj* shading = Resource(PDF_NAME(Shading), name);
    if (!shading)
        return;
    auto object = std::make_unique<CPDF_ShadingObject>();
    object->States().clipPath = state_.clip;
    object->States().generalState = state_.general;
    object->SetShading(shading, shade, holder_.Area());
    object->SetMatrix(state_.ctm);
    Append(std::move(object));
}

// Interprets the form's content into its own list, then appends one object that owns that list.
// The inner content starts from the form matrix and the outer CTM goes on the form object, so the
// two are kept apart.
void Interpreter::Form(pdf_obj* form, pdf_obj* resources) {
    fz_context* ctx = Ctx();
    int number = 0;
    TryMu(ctx, [&] { number = pdf_to_num(ctx, form); });
    // Stops both deep nesting and cycles: if form 12 draws form 15 and that draws 12 again, the
    // second 12 is found in the chain and skipped. Direct objects have number 0, which cannot
    // identify them, so only the depth limit covers those.
    if (formChain_.size() >= static_cast<size_t>(kMaxFormDepth) ||
        (number > 0 && std::find(formChain_.begin(), formChain_.end(), number) != formChain_.end()))
        return;
    auto list = std::make_unique<CPDF_Form>(holder_.Fonts(), form, resources);
    formChain_.push_back(number);
    // The inner interpreter has its own path, text position, marks and save stack, so unbalanced
    // operators inside the form cannot disturb the outer content.
    Interpreter inner(*list, list->Stream(), state_.ForForm(list->FormMatrix()), page_, formChain_);
    inner.Run();
    formChain_.pop_back();

    auto object = std::make_unique<CPDF_FormObject>(std::move(list));
    object->SetMatrix(state_.ctm);
    Append(std::move(object));
}

// Opens a mark of one of four shapes: tag only when raw is null, a named Properties resource, a
// dictionary holding nothing but an integer MCID, or any other direct operand.
void Interpreter::BeginMarked(const char* tag, pdf_obj* raw, pdf_obj* properties) {
    fz_context* ctx = Ctx();
    auto item = std::make_shared<CPDF_ContentMarkItem>();
    item->tag = tag ? tag : "";
    const char* resourceName = nullptr;
    bool onlyMcid = false;
    int mcid = -1;
    TryMu(ctx, [&] {
        if (pdf_is_name(ctx, raw)) {
            resourceName = pdf_to_name(ctx, raw);
        } else if (pdf_is_dict(ctx, raw)) {
            pdf_obj* id = pdf_dict_get(ctx, raw, PDF_NAME(MCID));
            onlyMcid = pdf_dict_len(ctx, raw) == 1 && pdf_is_int(ctx, id);
            // The MCID is recorded even when the dictionary has further entries; -1 means there is
            // none.
            mcid = pdf_is_int(ctx, id) ? pdf_to_int(ctx, id) : -1;
        }
    });
    if (resourceName) {
        item->kind = CPDF_ContentMarkItem::ParamKind::kPropertiesResource;
        item->resourceName = resourceName;
        item->properties = PdfRef::Keep(properties);
    } else if (raw) {
        item->kind = onlyMcid ? CPDF_ContentMarkItem::ParamKind::kMCID : CPDF_ContentMarkItem::ParamKind::kDirectDict;
        item->properties = PdfRef::Keep(raw);
        item->mcid = mcid;
    }
    // The new entry copies the open chain and adds to it. With P open, beginning Span pushes an
    // entry holding both, and ending it uncovers the one with P alone.
    CPDF_ContentMarkData data = marks_.empty() ? CPDF_ContentMarkData() : *marks_.back();
    data.items.push_back(std::move(item));
    marks_.push_back(CPDF_ContentMark::Make(std::move(data)));
}

// Callers set the content, matrix and any graph, colour or text state beforehand, because the
// bounding box is computed here, after the shared states are in place.
void Interpreter::Append(std::unique_ptr<CPDF_PageObject> object) {
    CPDF_GraphicStates& states = object->States();
    states.clipPath = state_.clip;
    states.generalState = state_.general;
    object->Marks() = CurrentMarks();
    object->CalcBoundingBox();
    holder_.Append(std::move(object));
}

// The processor: each operator calls the interpreter. Nothing may unwind through MuPDF's
// frames, so C++ exceptions stop at this boundary (the operator is dropped).
Interpreter& Self(pdf_processor* proc) { return *reinterpret_cast<Processor*>(proc)->self; }

// State changes made before the exception are kept; only the remainder of the operator is lost.
template <typename Body>
void Guarded(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// Assigns a captureless lambda, which converts to the plain function pointer MuPDF expects. The
// call argument is pasted into the body, so it must use the parameter names given after it;
// __VA_OPT__ drops the comma for operators without operands.
#define PDSDK_OP(op, call, ...)                                                        \
    p->super.op = [](fz_context*, pdf_processor* proc __VA_OPT__(, ) __VA_ARGS__) noexcept { \
        Guarded([&] { Self(proc).call; });                                             \
    }

// MuPDF skips operators whose callback is null, so those not assigned here have no effect. In the
// paired operators, upper case sets the stroke and lower case the fill.
void InstallOperators(Processor* p) {
    PDSDK_OP(op_w, LineWidth(v), float v);
    PDSDK_OP(op_j, LineJoin(v), int v);
    PDSDK_OP(op_J, LineCap(v), int v);
    PDSDK_OP(op_M, MiterLimit(v), float v);
    PDSDK_OP(op_d, Dash(a, phase), pdf_obj * a, float phase);
    PDSDK_OP(op_ri, Intent(name), const char* name);
    PDSDK_OP(op_i, Flatness(v), float v);
    PDSDK_OP(op_gs_begin, BeginExtGState(dict), const char*, pdf_obj* dict);
    PDSDK_OP(op_gs_BM, BlendMode(name), const char* name);
    PDSDK_OP(op_gs_ca, FillAlpha(v), float v);
    PDSDK_OP(op_gs_CA, StrokeAlpha(v), float v);
    PDSDK_OP(op_gs_end, EndExtGState());
    PDSDK_OP(op_gs_OP, Overprint(true, on != 0), int on);
    PDSDK_OP(op_gs_op, Overprint(false, on != 0), int on);
    PDSDK_OP(op_gs_OPM, OverprintMode(mode), int mode);
    PDSDK_OP(op_q, Save());
    PDSDK_OP(op_Q, Restore());
    PDSDK_OP(op_cm, Concat(fz_make_matrix(a, b, c, d, e, f)), float a, float b, float c, float d, float e, float f);

    PDSDK_OP(op_m, MoveTo(x, y), float x, float y);
    PDSDK_OP(op_l, LineTo(x, y), float x, float y);
    PDSDK_OP(op_c, CurveTo(x1, y1, x2, y2, x3, y3), float x1, float y1, float x2, float y2, float x3, float y3);
    PDSDK_OP(op_v, CurveFromCurrent(x2, y2, x3, y3), float x2, float y2, float x3, float y3);
    // The second control point of "y" coincides with the end point, so x3, y3 is passed twice.
    PDSDK_OP(op_y, CurveTo(x1, y1, x3, y3, x3, y3), float x1, float y1, float x3, float y3);
    PDSDK_OP(op_h, ClosePath());
    PDSDK_OP(op_re, Rect(x, y, w, h), float x, float y, float w, float h);

    PDSDK_OP(op_S, Paint(CPDF_FillRule::kNone, true, false));
    PDSDK_OP(op_s, Paint(CPDF_FillRule::kNone, true, true));
    PDSDK_OP(op_F, Paint(CPDF_FillRule::kWinding, false, false));
    PDSDK_OP(op_f, Paint(CPDF_FillRule::kWinding, false, false));
    PDSDK_OP(op_fstar, Paint(CPDF_FillRule::kEvenOdd, false, false));
    PDSDK_OP(op_B, Paint(CPDF_FillRule::kWinding, true, false));
    PDSDK_OP(op_Bstar, Paint(CPDF_FillRule::kEvenOdd, true, false));
    PDSDK_OP(op_b, Paint(CPDF_FillRule::kWinding, true, true));
    PDSDK_OP(op_bstar, Paint(CPDF_FillRule::kEvenOdd, true, true));
    PDSDK_OP(op_n, Paint(CPDF_FillRule::kNone, false, false));
    PDSDK_OP(op_W, Clip(false));
    PDSDK_OP(op_Wstar, Clip(true));

    PDSDK_OP(op_BT, BeginText());
    PDSDK_OP(op_ET, EndText());
    PDSDK_OP(op_Tc, CharSpace(v), float v);
    PDSDK_OP(op_Tw, WordSpace(v), float v);
    PDSDK_OP(op_Tz, HorizontalScale(v), float v);
    PDSDK_OP(op_TL, Leading(v), float v);
    PDSDK_OP(op_Tf, Font(name, desc, size), const char* name, pdf_font_desc* desc, float size);
    PDSDK_OP(op_Tr, RenderMode(mode), int mode);
    PDSDK_OP(op_Ts, Rise(v), float v);
    PDSDK_OP(op_Td, MoveTextLine(tx, ty), float tx, float ty);
    // Also sets the leading: operands 0 and -14 store a leading of 14, so a following T* moves
    // down by the same 14.
    p->super.op_TD = [](fz_context*, pdf_processor* proc, float tx, float ty) noexcept {
        Guarded([&] {
            Self(proc).Leading(-ty);
            Self(proc).MoveTextLine(tx, ty);
        });
    };
    PDSDK_OP(op_Tm, SetTextMatrix(fz_make_matrix(a, b, c, d, e, f)), float a, float b, float c, float d, float e, float f);
    PDSDK_OP(op_Tstar, NextLine());
    PDSDK_OP(op_TJ, ShowArray(array), pdf_obj * array);
    PDSDK_OP(op_Tj, ShowString(s, n), char* s, size_t n);
    p->super.op_squote = [](fz_context*, pdf_processor* proc, char* s, size_t n) noexcept {
        Guarded([&] {
            Self(proc).NextLine();
            Self(proc).ShowString(s, n);
        });
    };
    // The two spacings stay in force after this string, and they have to be set before it is
    // shown.
    p->super.op_dquote = [](fz_context*, pdf_processor* proc, float aw, float ac, char* s, size_t n) noexcept {
        Guarded([&] {
            Interpreter& self = Self(proc);
            self.WordSpace(aw);
            self.CharSpace(ac);
            self.NextLine();
            self.ShowString(s, n);
        });
    };

    PDSDK_OP(op_CS, ColorSpace(true, name, cs), const char* name, fz_colorspace* cs);
    PDSDK_OP(op_cs, ColorSpace(false, name, cs), const char* name, fz_colorspace* cs);
    PDSDK_OP(op_SC_pattern, PatternColor(true, name, n, v), const char* name, pdf_pattern*, int n, float* v);
    PDSDK_OP(op_sc_pattern, PatternColor(false, name, n, v), const char* name, pdf_pattern*, int n, float* v);
    // MuPDF reports shading patterns through separate callbacks. They take no colour components,
    // and the pattern is still looked up by name.
    PDSDK_OP(op_SC_shade, PatternColor(true, name, 0, nullptr), const char* name, fz_shade*);
    PDSDK_OP(op_sc_shade, PatternColor(false, name, 0, nullptr), const char* name, fz_shade*);
    PDSDK_OP(op_SC_color, ColorComponents(true, n, v), int n, float* v);
    PDSDK_OP(op_sc_color, ColorComponents(false, n, v), int n, float* v);
    PDSDK_OP(op_G, DeviceColor(true, CPDF_Color::Gray(g)), float g);
    PDSDK_OP(op_g, DeviceColor(false, CPDF_Color::Gray(g)), float g);
    PDSDK_OP(op_RG, DeviceColor(true, CPDF_Color::Rgb(r, g, b)), float r, float g, float b);
    PDSDK_OP(op_rg, DeviceColor(false, CPDF_Color::Rgb(r, g, b)), float r, float g, float b);
    PDSDK_OP(op_K, DeviceColor(true, CPDF_Color::Cmyk(c, m, y, k)), float c, float m, float y, float k);
    PDSDK_OP(op_k, DeviceColor(false, CPDF_Color::Cmyk(c, m, y, k)), float c, float m, float y, float k);

    PDSDK_OP(op_BI, InlineImage(image), fz_image * image, const char*);
    PDSDK_OP(op_sh, Shading(name, shade), const char* name, fz_shade* shade);
    PDSDK_OP(op_Do_image, Image(name, image), const char* name, fz_image* image);
    PDSDK_OP(op_Do_form, Form(form, resources), const char*, pdf_obj* form, pdf_obj* resources);

    PDSDK_OP(op_BMC, BeginMarked(tag, nullptr, nullptr), const char* tag);
    PDSDK_OP(op_BDC, BeginMarked(tag, raw, cooked), const char* tag, pdf_obj* raw, pdf_obj* cooked);
    PDSDK_OP(op_EMC, EndMarked());
}

#undef PDSDK_OP

// If the processor cannot be created, the holder simply receives no objects.
void Interpreter::Run() {
    fz_context* ctx = Ctx();
    Processor* processor = nullptr;
    if (!TryMu(ctx, [&] { processor = static_cast<Processor*>(pdf_new_processor(ctx, sizeof(Processor))); }))
        return;
    processor->self = this;
    InstallOperators(processor);
    pdf_document* doc = holder_.Document();
    pdf_obj* resources = holder_.Resources();
    pdf_obj* contents = contents_;
    // An error in the stream ends the interpretation here, but the objects appended up to then
    // remain in the holder.
    TryMu(ctx, [&] { pdf_process_contents(ctx, &processor->super, doc, resources, contents, nullptr); });
    pdf_drop_processor(ctx, &processor->super);
}

}  // namespace

// The clip stays unset, which means no clipping; ApplyClipPath and EndText start from an empty one
// in that case.
InterpreterState InterpreterState::Initial() {
    InterpreterState state;
    state.graph = CPDF_GraphState::Make(CPDF_GraphStateData());
    CPDF_ColorStateData colors;
    colors.SetFillColor(CPDF_Color::Gray(0));
    colors.SetStrokeColor(CPDF_Color::Gray(0));
    state.color = CPDF_ColorState::Make(std::move(colors));
    state.general = CPDF_GeneralState::Make(CPDF_GeneralStateData());
    return state;
}

// Gives the state a form's content starts with: colours, font and line settings are inherited,
// while the CTM becomes the form matrix.
InterpreterState InterpreterState::ForForm(const fz_matrix& formMatrix) const {
    InterpreterState state = *this;
    state.ctm = formMatrix;
    // Clip, alphas, blend mode and soft mask are recorded on the form object itself by Append.
    // Keeping them here would record them a second time on the objects inside.
    state.clip.Reset();
    const CPDF_GeneralStateData* general = state.general.get();
    if (general && (general->fillAlpha != 1 || general->strokeAlpha != 1 || general->blendMode != "Normal" ||
                    general->softMask || general->alphaIsShape)) {
        // Detaching first keeps the caller's own state unchanged, since *this shares the block.
        CPDF_GeneralStateData& own = state.general.MakePrivate();
        own.fillAlpha = own.strokeAlpha = 1;
        own.blendMode = "Normal";
        own.softMask.reset();
        own.alphaIsShape = false;
    }
    return state;
}

void InterpretContent(CPDF_PageObjects& holder, pdf_obj* contents, const InterpreterState& initial, CPDF_Page* page) {
    // The chain starts empty for each top-level stream and lives until Run returns.
    std::vector<int> formChain;
    Interpreter(holder, contents, initial, page, formChain).Run();
}

}  // namespace pdsdk
