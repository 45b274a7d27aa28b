// The content interpreter: what each content-stream operator does to the graphic state and
// the object list it fills. Internal to the object model; InterpretContent
// (content_interpreter.h) is its entry.
#pragma once

#include <mupdf/pdf.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/objects/content_interpreter.h"
#include "core/objects/inline_image_scan.h"
#include "core/objects/parse_budget.h"
#include "core/objects/path.h"
#include "core/objects/path_object.h"
#include "core/objects/text_object.h"

class FormContentObjects;
class PdfImage;

namespace pdsdk {

// What the interpreters of one parse (the page's and those of the forms it draws) share.
struct ParseRun {
    std::vector<int> formChain;  // object numbers of the forms being read, outermost first
    ParseBudget budget;
};

class ContentInterpreter {
public:
    ContentInterpreter(ContentObjects& holder, pdf_obj* contents, const InterpreterState& initial,
                       PageContentObjects* page, ParseRun& run)
        : holder_(holder), contents_(contents), state_(initial), page_(page), run_(run) {}

    // Interprets the content; false when MuPDF gave up on part of it or the parse ran out of
    // budget (the list is then incomplete).
    bool Run();
    // Counts one operator against the budget; false when the budget is spent, and the
    // content is then read no further.
    bool TakeOperation() { return Charge(ParseWork{1, 0}); }

    // Graphic state.
    void LineWidth(float w) { state_.graph.MakePrivate().lineWidth = w; }
    void LineJoin(int join) { state_.graph.MakePrivate().lineJoin = join; }
    void LineCap(int cap) { state_.graph.MakePrivate().lineCap = cap; }
    void MiterLimit(float limit) { state_.graph.MakePrivate().miterLimit = limit; }
    void Dash(pdf_obj* array, float phase);
    void Intent(const char* name);
    void Flatness(float flatness) { state_.general.MakePrivate().flatness = flatness; }
    void BeginExtGState(pdf_obj* dict);
    void EndExtGState() { extGState_ = nullptr; }
    void BlendMode(const char* name);
    void FillAlpha(float alpha) { state_.general.MakePrivate().fillAlpha = alpha; }
    void StrokeAlpha(float alpha) { state_.general.MakePrivate().strokeAlpha = alpha; }
    void Overprint(bool stroke, bool on) {
        GeneralStateData& general = state_.general.MakePrivate();
        (stroke ? general.strokeOverprint : general.fillOverprint) = on;
    }
    void OverprintMode(int mode) { state_.general.MakePrivate().overprintMode = mode; }
    void Save() { stack_.push_back(state_); }
    void Restore();
    void Concat(const fz_matrix& m) { state_.ctm = fz_concat(m, state_.ctm); }

    // Paths.
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3);
    // "v": the first control point is the current point.
    void CurveFromCurrent(float x2, float y2, float x3, float y3) { CurveTo(current_.x, current_.y, x2, y2, x3, y3); }
    void ClosePath();
    void Rect(float x, float y, float w, float h);
    void Paint(PathFillRule fill, bool stroke, bool close);
    void Clip(bool evenOdd) { pendingClip_ = evenOdd ? 2 : 1; }

    // Text.
    void BeginText();
    void EndText();
    void CharSpace(float v) { state_.charSpace = v; }
    void WordSpace(float v) { state_.wordSpace = v; }
    void HorizontalScale(float percent) { state_.horizontalScale = percent / 100; }
    void Leading(float v) { state_.leading = v; }
    void Font(const char* name, pdf_font_desc* desc, float size);
    void RenderMode(int mode) { state_.renderMode = mode; }
    void Rise(float v) { state_.rise = v; }
    void MoveTextLine(float tx, float ty);
    void SetTextMatrix(const fz_matrix& m) { tm_ = tlm_ = m; }
    void NextLine() { MoveTextLine(0, -state_.leading); }
    void ShowArray(pdf_obj* array);
    void ShowString(const char* bytes, size_t length);

    // Colour.
    void ColorSpace(bool stroke, const char* name, fz_colorspace* space);
    void ColorComponents(bool stroke, int n, const float* values);
    void PatternColor(bool stroke, const char* name, int n, const float* values);
    // A colour of DeviceGray, DeviceRGB or DeviceCMYK, made only when it is not the colour
    // already in force.
    void DeviceColor(bool stroke, ColorFamily family, std::initializer_list<float> components);

    // Objects.
    void Image(const char* name, fz_image* image);
    void InlineImage(fz_image* image);
    void Shading(const char* name, fz_shade* shade);
    void Form(pdf_obj* form, pdf_obj* resources);

    // Marked content.
    void BeginMarked(const char* tag, pdf_obj* raw, pdf_obj* properties);
    void EndMarked() {
        if (!marks_.empty())
            marks_.pop_back();
    }

private:
    // A form drawn before by this content under a state that starts its objects alike: its
    // list is shared, and its work counted again.
    struct KeptForm {
        InterpreterState state;
        std::shared_ptr<FormContentObjects> list;
        ParseWork work;
    };

    // Counted for every operator: kept here so that it is inlined.
    bool Charge(const ParseWork& work) {
        if (run_.budget.Charge(work))
            return true;
        if (cookie_)
            cookie_->abort = 1;
        return false;
    }
    // The list of the form, read now or kept from an earlier drawing; null when the budget
    // is spent.
    std::shared_ptr<FormContentObjects> FormList(pdf_obj* form, pdf_obj* resources, int number);
    pdf_obj* Resource(pdf_obj* type, const char* name) const;
    SharedContentMark CurrentMarks() const { return marks_.empty() ? SharedContentMark() : marks_.back(); }
    void SetColor(bool stroke, PaintColor color);
    const PaintColor& CurrentColor(bool stroke) const { return stroke ? state_.color->stroke : state_.color->fill; }
    void ApplyClipPath(bool evenOdd);
    void ShowChars(std::vector<TextObjectChar> chars, float leadingAdjust);
    void AdvanceText(float distance);
    std::shared_ptr<PdfImage> XObjectImage(pdf_obj* stream, fz_image* image);
    void AddImageObject(std::shared_ptr<PdfImage> image);
    // Gives the object the states and marks in force and appends it.
    void Append(std::unique_ptr<PageObject> object);

    ContentObjects& holder_;
    pdf_obj* contents_;
    InterpreterState state_;
    PageContentObjects* page_;
    ParseRun& run_;
    fz_cookie* cookie_ = nullptr;  // of the running content, to stop it
    std::vector<InterpreterState> stack_;

    PathData path_;
    fz_point current_{0, 0};
    fz_point subpathStart_{0, 0};
    int pendingClip_ = 0;  // 1 nonzero winding, 2 even-odd

    fz_matrix tm_ = fz_identity;
    fz_matrix tlm_ = fz_identity;
    std::vector<std::shared_ptr<const PageTextObject>> textClip_;
    SharedTextState lastTextState_;

    pdf_obj* extGState_ = nullptr;  // the ExtGState being applied
    std::vector<SharedContentMark> marks_;
    std::map<const pdf_obj*, std::shared_ptr<PdfImage>> images_;
    std::unordered_map<const pdf_obj*, std::vector<KeptForm>> keptForms_;  // by form stream
    std::vector<InlineImageSource> inlineImages_;
    bool inlineImagesScanned_ = false;
    size_t nextInlineImage_ = 0;
};

}  // namespace pdsdk
