#include "implementation/render/annotation_pass.h"

#include <algorithm>
#include <vector>

#include "annotations/annot_types.h"
#include "annotations/appearance_draw.h"
#include "annotations/dict_access.h"
#include "implementation/annotations/annot.h"
#include "implementation/annotations/annot_list.h"
#include "implementation/dibitmap.h"
#include "implementation/page.h"
#include "implementation/render/page_render_state.h"

namespace pdsdk {

namespace {

// One annotation to draw: its dictionary, its matrix, and whether only MuPDF can draw it.
// MuPDF keeps annotations and widgets in two lists without links and popups; ordinal is
// the annotation's place in its list, which finds it when its dictionary is direct.
struct AnnotDraw {
    pdf_obj* dict;
    fz_matrix ctm;
    int mode;
    bool synthesised;
    bool widget;
    int ordinal;
};

bool IsWidget(pdf_obj* dict) { return annot::NameIs(annot::Get(dict, "Subtype"), "Widget"); }
bool MuPdfLists(pdf_obj* dict) {
    return !annot::NameIs(annot::Get(dict, "Subtype"), "Link") && !annot::NameIs(annot::Get(dict, "Subtype"), "Popup");
}

// MuPDF's annotation (or widget) of the page that stands for dict.
pdf_annot* MuAnnotOf(fz_context* ctx, pdf_page* page, const AnnotDraw& draw) {
    const int number = pdf_to_num(ctx, draw.dict);
    int index = 0;
    pdf_annot* a = draw.widget ? pdf_first_widget(ctx, page) : pdf_first_annot(ctx, page);
    for (; a; a = draw.widget ? pdf_next_widget(ctx, a) : pdf_next_annot(ctx, a), ++index) {
        if (number ? pdf_to_num(ctx, pdf_annot_obj(ctx, a)) == number : index == draw.ordinal)
            return a;
    }
    return nullptr;
}

// The places of the wrappers in MuPDF's two lists (-1 for links and popups).
std::vector<int> MuPdfOrdinals(const std::vector<AnnotImpl*>& wrappers) {
    std::vector<int> ordinals;
    int annots = 0, widgets = 0;
    for (AnnotImpl* annot : wrappers) {
        pdf_obj* dict = annot ? annot->Dict() : nullptr;
        if (!dict || !MuPdfLists(dict))
            ordinals.push_back(-1);
        else
            ordinals.push_back(IsWidget(dict) ? widgets++ : annots++);
    }
    return ordinals;
}

AnnotDraw Plan(AnnotImpl* annot, int mode, const fz_matrix& ctm, int ordinal) {
    pdf_obj* dict = annot->Dict();
    // An annotation without an appearance of a type the engine does not build is shown as
    // MuPDF synthesises it for display; the synthesis is never stored.
    const bool synthesised = !annot::AppearanceStream(dict, mode) && !annot::EngineBuildsAppearance(dict);
    return AnnotDraw{dict, ctm, mode, synthesised, IsWidget(dict), ordinal};
}

// Runs the planned drawings on a MuPDF device (inside the caller's MuPDF guard).
void RunPlanned(fz_context* ctx, fz_device* dev, PageImpl* page, const std::vector<AnnotDraw>& draws,
                annot::DrawUsage usage) {
    pdf_document* doc = page->Pdf();
    pdf_obj* pageDict = page->PageObj();
    pdf_page* muPage = page->MuPage();
    // MuPDF's own drawing prepends the page's transform; its inverse starts from page space.
    const fz_matrix fromMuPage = muPage ? fz_invert_matrix(PageToMuPdfSpace(ctx, muPage)) : fz_identity;
    for (const AnnotDraw& d : draws) {
        if (!d.synthesised) {
            annot::DrawAppearance(doc, pageDict, d.dict, d.mode, dev, d.ctm, usage);
            continue;
        }
        // MuPDF draws what it synthesises by the screen's rules; paper asks for the print flag.
        if (usage == annot::DrawUsage::Print && !annot::IsShown(doc, d.dict, usage))
            continue;
        pdf_annot* mu = muPage && d.ordinal >= 0 ? MuAnnotOf(ctx, muPage, d) : nullptr;
        if (mu)
            pdf_run_annot(ctx, mu, dev, fz_concat(fromMuPage, d.ctm), nullptr);
    }
}

bool DrawPlanned(RenderDevice& device, PageImpl* page, const std::vector<AnnotDraw>& draws,
                 const RenderOptions* options) {
    if (draws.empty())
        return true;
    const annot::DrawUsage usage = options && options->ForPrinting() ? annot::DrawUsage::Print : annot::DrawUsage::View;
    return device.DrawWithMuPdf(device.Target().Bounds(), options,
                                [&](fz_context* c, fz_device* dev) { RunPlanned(c, dev, page, draws, usage); });
}

// The place of the annotation in MuPDF's lists; -1 when it is not on the page's list.
int OrdinalOf(PageImpl* page, AnnotImpl* annot) {
    const std::vector<AnnotImpl*>& wrappers = page->Annots()->Wrappers();
    const auto at = std::find(wrappers.begin(), wrappers.end(), annot);
    return at == wrappers.end() ? -1 : MuPdfOrdinals(wrappers)[at - wrappers.begin()];
}

std::vector<AnnotDraw> PlanPage(AnnotListImpl* list, const fz_matrix& annotMatrix, bool widgets) {
    std::vector<AnnotDraw> draws;
    const auto& wrappers = list->Wrappers();
    const std::vector<int> ordinals = MuPdfOrdinals(wrappers);
    for (int pass = 0; pass < (widgets ? 2 : 1); ++pass) {
        for (size_t i = 0; i < wrappers.size(); ++i) {
            AnnotImpl* annot = wrappers[i];
            if (!annot || !annot->Dict() || IsWidget(annot->Dict()) != (pass == 1))
                continue;
            draws.push_back(Plan(annot, annot::kAppearanceNormal, list->AnnotMatrix(annot, annotMatrix), ordinals[i]));
        }
    }
    return draws;
}

}  // namespace

bool DrawPageAnnotations(RenderDevice& device, PageImpl* page, const fz_matrix& annotMatrix,
                         const RenderOptions& options, bool widgets) {
    if (!page)
        return true;
    AnnotListImpl* list = page->Annots();
    if (!list)
        return true;
    return DrawPlanned(device, page, PlanPage(list, annotMatrix, widgets), &options);
}

void DrawAnnotationsOnBitmap(PageImpl* page, AnnotListImpl* list, IPDF_DIBitmap* bitmap, const fz_matrix& annotMatrix,
                             bool widgets) {
    auto* target = dynamic_cast<EngineBitmap*>(bitmap);
    if (!page || !list || !target)
        return;
    RenderDevice device(PixelTarget::Of(*target));
    DrawPlanned(device, page, PlanPage(list, annotMatrix, widgets), nullptr);
}

bool DrawAnnotation(RenderDevice& device, PageImpl* page, AnnotImpl* annot, int mode, const fz_matrix& annotMatrix,
                    const RenderOptions* options) {
    if (!page || !annot || !annot->Dict() || !annot::AppearanceStream(annot->Dict(), mode))
        return false;
    return DrawPlanned(device, page, {Plan(annot, mode, annotMatrix, OrdinalOf(page, annot))}, options);
}

std::optional<RenderLayer> AnnotationLayer(PageImpl* page, AnnotImpl* annot, int mode, const fz_matrix& annotMatrix) {
    if (!page || !annot || !annot->Dict() || !annot::AppearanceStream(annot->Dict(), mode))
        return std::nullopt;
    const std::vector<AnnotDraw> draws = {Plan(annot, mode, fz_identity, OrdinalOf(page, annot))};
    fz_context* ctx = Ctx();
    fz_display_list* list = nullptr;
    fz_device* recorder = nullptr;
    const bool ok = TryMu(ctx, [&] {
        list = fz_new_display_list(ctx, fz_infinite_rect);
        recorder = fz_new_list_device(ctx, list);
        RunPlanned(ctx, recorder, page, draws, annot::DrawUsage::View);
        fz_close_device(ctx, recorder);
    });
    fz_drop_device(ctx, recorder);
    if (!ok) {
        fz_drop_display_list(ctx, list);
        return std::nullopt;
    }
    RenderLayer layer;
    layer.list.reset(list);
    layer.matrix = annotMatrix;
    return layer;
}

}  // namespace pdsdk
