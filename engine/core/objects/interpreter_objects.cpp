// The interpreter's objects: images, inline images, shadings, forms and marked content,
// and the states they start from.
#include <algorithm>

#include "core/mupdf_guard.h"
#include "core/objects/content_interpreter_impl.h"
#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/shading_object.h"

namespace pdsdk {
namespace {

// Forms nested deeper than this are not entered (MuPDF's own error stack is bounded).
constexpr int kMaxFormDepth = 12;
// The states a form's lists are kept for, per content that draws it: a form drawn again
// under yet another state is read again.
constexpr size_t kKeptStatesPerForm = 8;

}  // namespace

// Turns images, inline images, shadings, forms and marked content into page objects, and builds
// the states that content starts from. Objects pass through Append, which charges the budget and
// adds the clip, general state and marks in force. A form is read by an inner interpreter into its
// own list, which later drawings under a like state share. The inner interpreter uses the same
// run, so the budget and the chain of open forms span all nesting levels.
pdf_obj* ContentInterpreter::Resource(pdf_obj* type, const char* name) const {
    if (!name)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* found = nullptr;
    TryMu(ctx, [&] { found = pdf_dict_gets(ctx, pdf_dict_get(ctx, holder_.Resources(), type), name); });
    return found;
}

std::shared_ptr<PdfImage> ContentInterpreter::XObjectImage(pdf_obj* stream, fz_image* image) {
    fz_context* ctx = Ctx();
    const pdf_obj* key = stream;
    // The cache is keyed by the resolved object, so /Im0 and /Im1 that both refer to the same
    // stream share one PdfImage.
    TryMu(ctx, [&] { key = pdf_resolve_indirect(ctx, stream); });
    std::shared_ptr<PdfImage>& shared = images_[key];
    if (!shared)
        shared = PdfImage::FromStream(stream, image);
    return shared;
}

void ContentInterpreter::AddImageObject(std::shared_ptr<PdfImage> image) {
    auto object = std::make_unique<PageImageObject>();
    // An image mask is painted with the current fill colour, so the image object needs the colour
    // state. Clip and general state are added by Append.
    object->States().colorState = state_.color;
    object->SetImage(std::move(image));
    object->SetMatrix(state_.ctm);
    Append(std::move(object));
}

void ContentInterpreter::Image(const char* name, fz_image* image) {
    pdf_obj* stream = Resource(PDF_NAME(XObject), name);
    if (stream)
        AddImageObject(XObjectImage(stream, image));
}

void ContentInterpreter::InlineImage(fz_image* image) {
    if (!inlineImagesScanned_) {
        // The flag is set before the scan, so a scan that throws is not repeated at each later
        // inline image.
        inlineImagesScanned_ = true;
        inlineImages_ = ScanInlineImages(holder_.Document(), contents_, holder_.Resources());
    }
    // The scan sees the images MuPDF read, in the same order; the size confirms the match.
    for (size_t i = nextInlineImage_; i < inlineImages_.size(); ++i) {
        const InlineImageSource& source = inlineImages_[i];
        // Entries of another size are passed over for good once a later one matches. With 8x8,
        // 16x16, 8x8 scanned and a 16x16 image arriving first, entry 1 is taken and the search
        // goes on from entry 2. If none matches, the position stays and the image is left out.
        if (source.width == image->w && source.height == image->h) {
            nextInlineImage_ = i + 1;
            AddImageObject(PdfImage::FromInline(source.dict.get(), source.data.get(), image));
            return;
        }
    }
}

void ContentInterpreter::Shading(const char* name, fz_shade* shade) {
    pdf_obj* shading = Resource(PDF_NAME(Shading), name);
    if (!shading)
        return;
    auto object = std::make_unique<PageShadingObject>();
    // Append sets these two as well, but that is too late here: the shading's box depends on its
    // clip and is worked out in SetShading.
    object->States().clipPath = state_.clip;
    object->States().generalState = state_.general;
    object->SetShading(shading, shade, holder_.Area());
    object->SetMatrix(state_.ctm);
    Append(std::move(object));
}

std::shared_ptr<FormContentObjects> ContentInterpreter::FormList(pdf_obj* form, pdf_obj* resources, int number) {
    // The resources MuPDF passes are this content's own, the same for every drawing here.
    fz_context* ctx = Ctx();
    const pdf_obj* stream = form;
    TryMu(ctx, [&] { stream = pdf_resolve_indirect(ctx, form); });
    std::vector<KeptForm>& kept = keptForms_[stream];
    for (const KeptForm& drawn : kept) {
        // Drawing a kept form again costs what reading it cost, so repetition cannot get round the
        // budget. A form of 500 operations and 40 objects drawn three times counts as 1500 and
        // 120.
        if (drawn.state.StartsFormsAlike(state_))
            return Charge(drawn.work) ? drawn.list : nullptr;
    }
    if (run_.budget.Spent())
        return nullptr;
    auto list = std::make_shared<FormContentObjects>(holder_.Fonts(), form, resources);
    // Taken by value so that the difference after the run is the work of this form, with the forms
    // nested in it: 200 operations before and 260 after give 60.
    const ParseWork before = run_.budget.Used();
    // The number stays on the chain just while the form is being read, which is how Form notices a
    // form that draws itself. A form without an object number adds 0, which still counts towards
    // the depth.
    run_.formChain.push_back(number);
    ContentInterpreter inner(*list, list->Stream(), state_.ForForm(list->FormMatrix()), page_, run_);
    // What a form cannot read is not lost: a form object is written back by reference.
    inner.Run();
    list->SetContentRead();
    run_.formChain.pop_back();
    // The list may have been cut short when the budget ran out, so it is neither kept nor drawn.
    if (run_.budget.Spent())
        return nullptr;
    const ParseWork& after = run_.budget.Used();
    // With eight states kept, a form drawn under a ninth is still read and drawn, but its list is
    // not kept for reuse.
    if (kept.size() < kKeptStatesPerForm)
        kept.push_back({state_, list, ParseWork{after.operations - before.operations, after.objects - before.objects}});
    return list;
}

void ContentInterpreter::Form(pdf_obj* form, pdf_obj* resources) {
    fz_context* ctx = Ctx();
    int number = 0;
    TryMu(ctx, [&] { number = pdf_to_num(ctx, form); });
    const std::vector<int>& chain = run_.formChain;
    // While forms 5 and 9 are open, drawing 5 again is dropped, as it would never end. Number 0
    // means no object number and cannot be compared, so such forms are held back by the depth
    // limit alone.
    if (chain.size() >= static_cast<size_t>(kMaxFormDepth) ||
        (number > 0 && std::find(chain.begin(), chain.end(), number) != chain.end()))
        return;
    std::shared_ptr<FormContentObjects> list = FormList(form, resources, number);
    if (!list)
        return;
    auto object = std::make_unique<PageFormObject>(std::move(list));
    object->SetMatrix(state_.ctm);
    Append(std::move(object));
}

void ContentInterpreter::BeginMarked(const char* tag, pdf_obj* raw, pdf_obj* properties) {
    fz_context* ctx = Ctx();
    auto item = std::make_shared<ContentMarkItem>();
    item->tag = tag ? tag : "";
    const char* resourceName = nullptr;
    bool onlyMcid = false;
    int mcid = -1;
    TryMu(ctx, [&] {
        if (pdf_is_name(ctx, raw)) {
            resourceName = pdf_to_name(ctx, raw);
        } else if (pdf_is_dict(ctx, raw)) {
            pdf_obj* id = pdf_dict_get(ctx, raw, PDF_NAME(MCID));
            // A dictionary with just an integer MCID gets its own kind. One with MCID 3 and other
            // entries stays a direct dictionary, but its mcid is still 3.
            onlyMcid = pdf_dict_len(ctx, raw) == 1 && pdf_is_int(ctx, id);
            mcid = pdf_is_int(ctx, id) ? pdf_to_int(ctx, id) : -1;
        }
    });
    if (resourceName) {
        item->kind = ContentMarkItem::ParamKind::kPropertiesResource;
        item->resourceName = resourceName;
        item->properties = PdfRef::Keep(properties);
    } else if (raw) {
        item->kind = onlyMcid ? ContentMarkItem::ParamKind::kMCID : ContentMarkItem::ParamKind::kDirectDict;
        item->properties = PdfRef::Keep(raw);
        item->mcid = mcid;
    }
    // Each open level holds the full list from the outermost mark inwards, so an object needs only
    // the innermost entry. The outer list is copied because objects already appended share it.
    ContentMarkData data = marks_.empty() ? ContentMarkData() : *marks_.back();
    data.items.push_back(std::move(item));
    marks_.push_back(SharedContentMark::Make(std::move(data)));
}

void ContentInterpreter::Append(std::unique_ptr<PageObject> object) {
    // Each object costs one unit of the object budget and no operation; when that is refused, the
    // object is dropped.
    if (!Charge(ParseWork{0, 1}))
        return;
    GraphicStates& states = object->States();
    states.clipPath = state_.clip;
    states.generalState = state_.general;
    // Each object's box is complete already: what it depends on (its matrix, its graph or
    // text state, a shading's clip) was set before the geometry.
    object->Marks() = CurrentMarks();
    holder_.Append(std::move(object));
}

// The processor: each operator calls the interpreter. Nothing may unwind through MuPDF's
// frames, so C++ exceptions stop at this boundary (the operator is dropped).
InterpreterState InterpreterState::Initial() {
    InterpreterState state;
    state.graph = SharedGraphState::Make(GraphStateData());
    ColorStateData colors;
    colors.SetFillColor(PaintColor::Gray(0));
    colors.SetStrokeColor(PaintColor::Gray(0));
    state.color = SharedColorState::Make(std::move(colors));
    state.general = SharedGeneralState::Make(GeneralStateData());
    return state;
}

InterpreterState InterpreterState::ForForm(const fz_matrix& formMatrix) const {
    InterpreterState state = *this;
    // The content is read in the form's own space, with no trace of where it is drawn. That place
    // is the matrix Form sets on the form object, so one list serves several placements.
    state.ctm = formMatrix;
    state.clip.Reset();
    const GeneralStateData* general = state.general.get();
    // Alpha, blend mode and soft mask belong to the form object, which gets them in Append. Left
    // in the inner state they would count twice: an alpha of 0.5 would act as 0.25. The record is
    // made private only if one of them differs from its default.
    if (general && (general->fillAlpha != 1 || general->strokeAlpha != 1 || general->blendMode != "Normal" ||
                    general->softMask || general->alphaIsShape)) {
        GeneralStateData& own = state.general.MakePrivate();
        own.fillAlpha = own.strokeAlpha = 1;
        own.blendMode = "Normal";
        own.softMask.reset();
        own.alphaIsShape = false;
    }
    return state;
}

bool InterpreterState::StartsFormsAlike(const InterpreterState& other) const {
    // The matrix and clip are not compared because ForForm replaces both. A new state field that
    // form content can inherit must be added here, or a list read under another value would be
    // reused.
    return graph == other.graph && color == other.color && general == other.general && font == other.font &&
           fontSize == other.fontSize && charSpace == other.charSpace && wordSpace == other.wordSpace &&
           horizontalScale == other.horizontalScale && leading == other.leading && rise == other.rise &&
           renderMode == other.renderMode;
}

bool InterpretContent(ContentObjects& holder, pdf_obj* contents, const InterpreterState& initial,
                      PageContentObjects* page) {
    // Each call has its own budget and an empty form chain.
    ParseRun run;
    return ContentInterpreter(holder, contents, initial, page, run).Run();
}

bool InterpretForm(FormContentObjects& form, const InterpreterState& initial) {
    fz_context* ctx = Ctx();
    ParseRun run;
    int number = 0;
    TryMu(ctx, [&] { number = pdf_to_num(ctx, form.Stream()); });
    // The form's own number opens the chain, so a form that draws itself is stopped at the first
    // nested drawing.
    if (number > 0)
        run.formChain.push_back(number);
    form.SetContentRead();
    return ContentInterpreter(form, form.Stream(), initial, nullptr, run).Run();
}

}  // namespace pdsdk
