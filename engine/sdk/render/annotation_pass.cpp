#include "sdk/render/annotation_pass.h"

#include <algorithm>
#include <vector>

#include "annotations/annot_types.h"
#include "annotations/appearance_draw.h"
#include "annotations/dict_access.h"
#include "sdk/annotations/annot.h"
#include "sdk/annotations/annot_list.h"
#include "sdk/dibitmap.h"
#include "sdk/page.h"
#include "sdk/render/page_render_state.h"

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
std::vector<int> MuPdfOrdinals(const std::vector<CPDSDK_AnnotImpl*>& wrappers) {
    std::vector<int> ordinals;
    int annots = 0, widgets = 0;
    for (CPDSDK_AnnotImpl* annot : wrappers) {
        pdf_obj* dict = annot ? annot->Dict() : nullptr;
        if (!dict || !MuPdfLists(dict))
            ordinals.push_back(-1);
        else
            ordinals.push_back(IsWidget(dict) ? widgets++ : annots++);
    }
    return ordinals;
}

AnnotDraw Plan(CPDSDK_AnnotImpl* annot, int mode, const fz_matrix& ctm, int ordinal) {
    pdf_obj* dict = annot->Dict();
    // An annotation without an appearance of a type the engine does not build is shown as
    // MuPDF synthesises it for display; the synthesis is never stored.
    const bool synthesised = !annot::AppearanceStream(dict, mode) && !annot::EngineBuildsAppearance(dict);
    return AnnotDraw{dict, ctm, mode, synthesised, IsWidget(dict), ordinal};
}

bool DrawPlanned(RenderDevice& device, CPDSDK_PageImpl* page, const std::vector<AnnotDraw>& draws,
                 const RenderOptions* options) {
    if (draws.empty())
        return true;
    pdf_document* doc = page->Pdf();
    pdf_obj* pageDict = page->PageObj();
    pdf_page* muPage = page->MuPage();
    const AnnotDraw* items = draws.data();
    const size_t count = draws.size();
    fz_context* ctx = Ctx();
    // MuPDF's own drawing prepends the page's transform; its inverse starts from page space.
    const fz_matrix fromMuPage = muPage ? fz_invert_matrix(PageToMuPdfSpace(ctx, muPage)) : fz_identity;
    return device.DrawWithMuPdf(device.Target().Bounds(), options, [&](fz_context* c, fz_device* dev) {
        for (size_t i = 0; i < count; ++i) {
            const AnnotDraw& d = items[i];
            if (!d.synthesised) {
                annot::DrawAppearance(doc, pageDict, d.dict, d.mode, dev, d.ctm, annot::DrawUsage::View);
                continue;
            }
            pdf_annot* mu = muPage && d.ordinal >= 0 ? MuAnnotOf(c, muPage, d) : nullptr;
            if (mu)
                pdf_run_annot(c, mu, dev, fz_concat(fromMuPage, d.ctm), nullptr);
        }
    });
}

std::vector<AnnotDraw> PlanPage(CPDSDK_AnnotListImpl* list, const fz_matrix& annotMatrix, bool widgets) {
    std::vector<AnnotDraw> draws;
    const auto& wrappers = list->Wrappers();
    const std::vector<int> ordinals = MuPdfOrdinals(wrappers);
    for (int pass = 0; pass < (widgets ? 2 : 1); ++pass) {
        for (size_t i = 0; i < wrappers.size(); ++i) {
            CPDSDK_AnnotImpl* annot = wrappers[i];
            if (!annot || !annot->Dict() || IsWidget(annot->Dict()) != (pass == 1))
                continue;
            draws.push_back(Plan(annot, annot::kAppearanceNormal, list->AnnotMatrix(annot, annotMatrix), ordinals[i]));
        }
    }
    return draws;
}

}  // namespace

bool DrawPageAnnotations(RenderDevice& device, CPDSDK_PageImpl* page, const fz_matrix& annotMatrix,
                         const RenderOptions& options, bool widgets) {
    if (!page)
        return true;
    CPDSDK_AnnotListImpl* list = page->Annots();
    if (!list)
        return true;
    return DrawPlanned(device, page, PlanPage(list, annotMatrix, widgets), &options);
}

void DrawAnnotationsOnBitmap(CPDSDK_PageImpl* page, CPDSDK_AnnotListImpl* list, IPDF_DIBitmap* bitmap,
                             const fz_matrix& annotMatrix, bool widgets) {
    auto* target = dynamic_cast<CPDSDK_DIBitmap*>(bitmap);
    if (!page || !list || !target)
        return;
    RenderDevice device(PixelTarget::Of(*target));
    DrawPlanned(device, page, PlanPage(list, annotMatrix, widgets), nullptr);
}

bool DrawAnnotation(RenderDevice& device, CPDSDK_PageImpl* page, CPDSDK_AnnotImpl* annot, int mode,
                    const fz_matrix& annotMatrix, const RenderOptions* options) {
    if (!page || !annot || !annot->Dict() || !annot::AppearanceStream(annot->Dict(), mode))
        return false;
    const std::vector<CPDSDK_AnnotImpl*>& wrappers = page->Annots()->Wrappers();
    const auto at = std::find(wrappers.begin(), wrappers.end(), annot);
    const int ordinal = at == wrappers.end() ? -1 : MuPdfOrdinals(wrappers)[at - wrappers.begin()];
    return DrawPlanned(device, page, {Plan(annot, mode, annotMatrix, ordinal)}, options);
}

}  // namespace pdsdk
