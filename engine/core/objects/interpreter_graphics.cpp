// The interpreter's graphic state, path and colour operators.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/mupdf_guard.h"
#include "core/objects/content_interpreter_impl.h"
#include "core/objects/pdf_page.h"

namespace pdsdk {
namespace {

// Keeps the colours, path, clip and general state in force while content runs, and turns painted
// paths into page objects. The state is held in records shared with objects already appended, so a
// method asks for MakePrivate before it writes and avoids that when nothing changes. Path
// operators gather path_ in user space; Paint hands it to an object along with the matrix, applies
// it as a clip if one is pending, then empties it. Colour operators build a PaintColor and pass it
// to SetColor, except where DeviceColor can change the components in place.
bool IsDeviceSpaceName(std::string_view name, ColorFamily* family) {
    if (name == "DeviceGray")
        *family = ColorFamily::kDeviceGray;
    else if (name == "DeviceRGB")
        *family = ColorFamily::kDeviceRGB;
    else if (name == "DeviceCMYK")
        *family = ColorFamily::kDeviceCMYK;
    else
        return false;
    return true;
}

// A null or unknown name falls through to relative colorimetric, which is also what PDF asks for
// when an intent is not recognised.
RenderingIntent IntentOf(std::string_view name) {
    if (name == "AbsoluteColorimetric")
        return RenderingIntent::kAbsoluteColorimetric;
    if (name == "Saturation")
        return RenderingIntent::kSaturation;
    if (name == "Perceptual")
        return RenderingIntent::kPerceptual;
    return RenderingIntent::kRelativeColorimetric;
}

// The colour a newly selected colour space starts with.
ColorComponentList InitialComponents(const PaintColorSpace& space) {
    ColorComponentList components;
    // The clamp comes before the cast because a negative count turned into size_t would ask for a
    // huge list.
    const size_t count = static_cast<size_t>(std::max(0, space.components));
    switch (space.family) {
    // CMYK black is full black ink with no other ink, so the all-zero start used for the other
    // device spaces would give white here.
    case ColorFamily::kDeviceCMYK: return {0, 0, 0, 1};
    case ColorFamily::kPattern: return {};
    case ColorFamily::kOther:
        // Separation spaces start at full tint: one with two colorants starts as 1, 1. Any other
        // space starts at zeros, and a space MuPDF could not give (null) takes the zero path too.
        if (space.space && fz_colorspace_type(Ctx(), space.space.get()) == FZ_COLORSPACE_SEPARATION) {
            components.assign(count, 1.0f);
            return components;
        }
        break;
    default: break;
    }
    components.assign(count, 0.0f);
    return components;
}

}  // namespace

void ContentInterpreter::Intent(const char* name) { state_.general.MakePrivate().intent = IntentOf(name ? name : ""); }

void ContentInterpreter::Dash(pdf_obj* array, float phase) {
    fz_context* ctx = Ctx();
    int n = 0;
    TryMu(ctx, [&] { n = pdf_is_array(ctx, array) ? pdf_array_len(ctx, array) : 0; });
    // MuPDF raises errors with longjmp, which skips C++ destructors, so the vector is made between
    // the guarded calls and only filled inside one. An operand that is not an array leaves n at 0
    // and gives an empty list, a solid line.
    std::vector<float> dashes(static_cast<size_t>(n));
    TryMu(ctx, [&] {
        for (int i = 0; i < n; ++i)
            dashes[i] = pdf_array_get_real(ctx, array, i);
    });
    GraphStateData& graph = state_.graph.MakePrivate();
    graph.dashArray = std::move(dashes);
    graph.dashPhase = phase;
}

void ContentInterpreter::BeginExtGState(pdf_obj* dict) {
    // The dictionary is remembered because a font set through it arrives later as an ordinary Font
    // call, which looks the font up here.
    extGState_ = dict;
    fz_context* ctx = Ctx();
    // -1 stands for "not in the dictionary", so an entry given as false (0) still differs from one
    // that is absent and must leave the state alone.
    int alphaIsShape = -1;
    int knockout = -1;
    int strokeAdjust = -1;
    float smoothness = -1;
    pdf_obj* transfer = nullptr;
    bool transferGiven = false;
    pdf_obj* softMask = nullptr;
    bool softMaskGiven = false;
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
        // TR2 wins over TR when both are present. Identity and Default leave transfer null but
        // still count as given, so they clear a function set earlier.
        v = pdf_dict_get(ctx, dict, PDF_NAME(TR2));
        if (!v)
            v = pdf_dict_get(ctx, dict, PDF_NAME(TR));
        if (v) {
            transferGiven = true;
            if (!pdf_name_eq(ctx, v, PDF_NAME(Identity)) && !pdf_name_eq(ctx, v, PDF_NAME(Default)))
                transfer = v;
        }
        v = pdf_dict_get(ctx, dict, PDF_NAME(SMask));
        if (v) {
            // An SMask that is not a dictionary, such as the name None, sets the flag with a null
            // mask and so removes the mask in force.
            softMaskGiven = true;
            if (pdf_is_dict(ctx, v))
                softMask = v;
        }
    });
    // Nothing read here was present, so the general record is not made private and stays shared.
    if (alphaIsShape < 0 && knockout < 0 && strokeAdjust < 0 && smoothness < 0 && !transferGiven && !softMaskGiven)
        return;
    GeneralStateData& general = state_.general.MakePrivate();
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
        // The mask is placed by the matrix in force at the gs operator, not the one at the later
        // drawing, so it has to be saved now, before another cm changes it.
        general.softMaskMatrix = state_.ctm;
    }
}

void ContentInterpreter::BlendMode(const char* name) {
    const std::string mode = name ? name : "Normal";
    state_.general.MakePrivate().blendMode = mode;
    // The page is told as soon as the operator is met, whether or not something is drawn with the
    // mode. A form passes its page on to the forms inside it, so a blend mode there reaches the
    // page too; page_ is null when a form is interpreted by itself.
    if (page_ && mode != "Normal" && mode != "Compatible" && mode != "Multiply")
        page_->SetNeedsBackgroundAlpha();
}

void ContentInterpreter::Restore() {
    // A Q without a matching q is ignored. The path being built is not part of state_, so Q leaves
    // it as it is.
    if (stack_.empty())
        return;
    state_ = std::move(stack_.back());
    stack_.pop_back();
}

void ContentInterpreter::MoveTo(float x, float y) {
    path_.MoveTo(x, y);
    current_ = subpathStart_ = fz_make_point(x, y);
}

void ContentInterpreter::LineTo(float x, float y) {
    // A line with no current point starts the path instead: 10 20 l as the first operator acts as
    // 10 20 m.
    if (path_.IsEmpty()) {
        MoveTo(x, y);
        return;
    }
    path_.LineTo(x, y);
    current_ = fz_make_point(x, y);
}

void ContentInterpreter::CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    // Without a current point only the end point is used, as the start of the path; both control
    // points are dropped.
    if (path_.IsEmpty()) {
        MoveTo(x3, y3);
        return;
    }
    path_.BezierTo(x1, y1, x2, y2, x3, y3);
    current_ = fz_make_point(x3, y3);
}

void ContentInterpreter::ClosePath() {
    path_.Close();
    current_ = subpathStart_;
}

void ContentInterpreter::Rect(float x, float y, float w, float h) {
    path_.AppendRect(x, y, w, h);
    current_ = subpathStart_ = fz_make_point(x, y);
}

void ContentInterpreter::Paint(PathFillRule fill, bool stroke, bool close) {
    // Closing comes first so that the closing segment is part of the path the object receives and
    // of the clip.
    if (close)
        ClosePath();
    if ((fill != PathFillRule::kNone || stroke) && !path_.IsEmpty()) {
        auto object = std::make_unique<PagePathObject>();
        object->States().graphState = state_.graph;
        object->States().colorState = state_.color;
        // Paint, matrix and graph state go in before SetPath, since the object's box is worked out
        // from them when the geometry is set.
        object->SetPaint(fill, stroke);
        object->SetMatrix(state_.ctm);
        // The path is still needed when it also clips.
        object->SetPath(pendingClip_ ? path_ : std::move(path_));
        Append(std::move(object));
    }
    // The clip is applied after the object is appended, because Append gives the object
    // state_.clip and a path must not be cut by the clip it defines itself. With n nothing is
    // painted and just this step has an effect.
    if (pendingClip_)
        ApplyClipPath(pendingClip_ == 2);
    pendingClip_ = 0;
    path_ = PathData();
}

void ContentInterpreter::ApplyClipPath(bool evenOdd) {
    // Earlier objects still hold the old clip, so a copy is extended and put in its place. The
    // path is transformed now because a later cm must not move a clip already set.
    ClipPathData clip = state_.clip ? *state_.clip : ClipPathData();
    ClipPathData::Entry entry;
    entry.path = path_;
    entry.path.Transform(state_.ctm);
    entry.evenOdd = evenOdd;
    clip.paths.push_back(std::move(entry));
    state_.clip = SharedClipPath::Make(std::move(clip));
}
void ContentInterpreter::DeviceColor(bool stroke, ColorFamily family, std::initializer_list<float> components) {
    fz_context* ctx = Ctx();
    fz_colorspace* space = family == ColorFamily::kDeviceGray  ? fz_device_gray(ctx)
                           : family == ColorFamily::kDeviceRGB ? fz_device_rgb(ctx)
                                                               : fz_device_cmyk(ctx);
    // Most colour operators repeat the colour in force, or give another colour of the
    // device space in force: the first leave the state as it is (still shared), the others
    // only change its components; no colour is made for either.
    if (const ColorStateData* current = state_.color.get()) {
        const PaintColor& inForce = stroke ? current->stroke : current->fill;
        // The shortcut needs everything but the components to match already, including the very
        // space object MuPDF gives for the device space. The size check must come before
        // std::equal, which reads as many values from the colour in force as were passed. After 1
        // 0 0 rg, the operator 0 1 0 rg writes three numbers and makes no colour.
        if (inForce.space.family == family && inForce.space.space.get() == space && !inForce.space.definition &&
            !inForce.pattern && inForce.components.size() == components.size()) {
            if (!std::equal(components.begin(), components.end(), inForce.components.begin()))
                state_.color.MakePrivate().SetComponents(stroke, components.begin(), components.size());
            return;
        }
    }
    const float* v = components.begin();
    switch (family) {
    case ColorFamily::kDeviceGray: SetColor(stroke, PaintColor::Gray(v[0])); break;
    case ColorFamily::kDeviceRGB: SetColor(stroke, PaintColor::Rgb(v[0], v[1], v[2])); break;
    default: SetColor(stroke, PaintColor::Cmyk(v[0], v[1], v[2], v[3])); break;
    }
}

void ContentInterpreter::SetColor(bool stroke, PaintColor color) {
    // Setting the colour in force changes nothing: the record stays shared.
    if (const ColorStateData* current = state_.color.get();
        current && (stroke ? current->stroke : current->fill) == color)
        return;
    ColorStateData& colors = state_.color.MakePrivate();
    if (stroke)
        colors.SetStrokeColor(std::move(color));
    else
        colors.SetFillColor(std::move(color));
}

void ContentInterpreter::ColorSpace(bool stroke, const char* name, fz_colorspace* space) {
    PaintColor color;
    const std::string_view spaceName = name ? name : "";
    // The family is written only on a match, so a failed test leaves it for the later branches to
    // set.
    if (IsDeviceSpaceName(spaceName, &color.space.family)) {
        color.space.space = ColorSpaceRef::Keep(space);
    } else if (spaceName == "Pattern" && !space) {
        color.space.family = ColorFamily::kPattern;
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
        // A resource that is just another name is treated like that name: with /CS0 defined as
        // /DeviceRGB, /CS0 cs gives the same record as /DeviceRGB cs and keeps no definition.
        if (IsDeviceSpaceName(resolvedName, &color.space.family)) {
            color.space.space = ColorSpaceRef::Keep(space);
        } else if (resolvedName == "Pattern") {
            color.space.family = ColorFamily::kPattern;
        } else {
            // An array such as [/Pattern /DeviceRGB] is a pattern space with an underlying space,
            // so its definition is kept, unlike for the plain name Pattern.
            color.space.family = patternArray ? ColorFamily::kPattern : ColorFamily::kOther;
            color.space.definition = PdfRef::Keep(definition);
            color.space.space = ColorSpaceRef::Keep(space);
        }
    }
    // The count must be known before InitialComponents, which sizes its list by it.
    if (color.space.space)
        color.space.components = fz_colorspace_n(Ctx(), color.space.space.get());
    color.components = InitialComponents(color.space);
    SetColor(stroke, std::move(color));
}

void ContentInterpreter::ColorComponents(bool stroke, int n, const float* values) {
    // Starts from the colour in force so that the space chosen by the last cs or CS is kept and
    // only the numbers change.
    PaintColor color = CurrentColor(stroke);
    color.components.assign(values, values + std::max(0, n));
    SetColor(stroke, std::move(color));
}

void ContentInterpreter::PatternColor(bool stroke, const char* name, int n, const float* values) {
    PaintColor color = CurrentColor(stroke);
    // A pattern space already in force is kept because it may carry the underlying space that the
    // numbers of an uncoloured pattern belong to. Any other space is replaced as a whole, so that
    // no old definition stays behind.
    if (color.space.family != ColorFamily::kPattern) {
        color.space = PaintColorSpace();
        color.space.family = ColorFamily::kPattern;
    }
    color.pattern = PdfRef::Keep(Resource(PDF_NAME(Pattern), name));
    color.components.assign(values, values + std::max(0, n));
    SetColor(stroke, std::move(color));
}

}  // namespace pdsdk
