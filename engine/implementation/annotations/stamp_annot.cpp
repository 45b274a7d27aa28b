/*
 * Draws stamps from a design held in the object, which is loaded from the dictionary on
 * construction and replaced by SetStampProperties. A design without text falls back to the
 * standard stamp icon. SetRect redraws at once, whereas Move and SetPoints keep an appearance that
 * already exists.
 */
#include "implementation/annotations/stamp_annot.h"

#include <algorithm>

#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/dict_access.h"
#include "annotations/icon_appearance.h"
#include "implementation/annotations/point_list.h"
#include "implementation/annotations/stamp_cjk_font.h"

using namespace pdsdk;
using namespace pdsdk::annot;

StampAnnot::StampAnnot(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list)
    : AnnotImpl(dict, doc, list), design_(StampDesign::Read(dict)) {}

void StampAnnot::SetRect(PageRect rect) {
    AnnotImpl::SetRect(rect);
    GenerateAppearance();
}

void StampAnnot::Move(float dx, float dy) {
    if (!Dict())
        return;
    const Box r = ReadRectRaw(Dict());
    WriteRect(Dict(), Box{r.left + dx, r.bottom + dy, r.right + dx, r.top + dy});
    // Moving keeps width and height, so an existing appearance still fits.
    if (!NormalAppearance(Dict()))
        GenerateAppearance();
}

int StampAnnot::SetPoints(FloatPoint** points, int count, int) {
    const std::vector<fz_point> p = ReadPointList(points, count);
    if (!Dict() || p.size() < 2)
        return 0;
    WriteRect(Dict(), Box{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                          std::max(p[0].y, p[1].y)});
    // An existing appearance is scaled into the new rectangle by every viewer.
    if (!NormalAppearance(Dict()))
        GenerateAppearance();
    return 1;
}

int StampAnnot::GetPoints(FloatPoint** points, int count) {
    if (!Dict() || !points || count < 2)
        return 0;
    const Box r = ReadRect(Dict());
    WritePointList({fz_point{r.left, r.bottom}, fz_point{r.right, r.top}}, points, count);
    // Success is the point count 2 here, while the notes and shapes answer 1.
    return 2;
}

void StampAnnot::GenerateAppearance() {
    if (!Dict())
        return;
    // An icon name alone is not enough for a designed stamp: one of the two lines must have text.
    if (design_.text.empty() && design_.dynamic.empty()) {
        BuildIconAppearance(Doc(), Dict(), kStampIcon);
        return;
    }
    // Must outlive the build call, because cjk holds only the raw pointer.
    PdfObjPtr cjkDict;
    if (NeedsCjkFont(design_.text) || NeedsCjkFont(design_.dynamic))
        cjkDict = LoadStampCjkFont(Doc(), Dict());
    const StampCjkFont cjk{cjkDict.get(), GbkCodes};
    // Null tells the builder that there is no CJK font, either because neither line needs one or
    // because none was found.
    BuildStampAppearance(Doc(), Dict(), design_, cjkDict ? &cjk : nullptr);
}

void StampAnnot::SetStampProperties(const char* text, const char* icon, int shape, int filled, int color,
                                    const char* dynamicLine) {
    if (!Dict())
        return;
    design_.text = text ? text : "";
    design_.icon = icon ? icon : "";
    design_.dynamic = dynamicLine ? dynamicLine : "";
    design_.shape = shape;
    design_.filled = filled;
    design_.color = color;
    SetColor(color);
    // Empty text leaves the existing contents as they are.
    if (!design_.text.empty())
        SetContentsUtf8(design_.text.c_str(), false);
    // Saves the design in the dictionary, where the constructor's StampDesign::Read picks it up
    // for a later object.
    design_.Write(Dict());
    GenerateAppearance();
}

int StampAnnot::HitTest(float x, float y) { return Dict() && ReadRect(Dict()).Contains(x, y) ? 1 : 0; }
