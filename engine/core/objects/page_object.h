// PageObject: one object of a page or form XObject content stream, with the graphic
// state it is drawn with.
//
// The kinds (text, path, image, shading, form) derive from it. Every object lives in one
// object list (ContentObjects, object_list.h), which owns it; its geometry is in that
// list's space. Its bounds are cached: the mutators of the kinds keep them up to date,
// and code that edits an object's geometry directly calls CalcBoundingBox afterwards.
#pragma once

#include <mupdf/fitz.h>

#include <memory>

#include "core/objects/content_mark.h"
#include "core/objects/graphic_states.h"

class PageTextObject;
class PagePathObject;
class PageImageObject;
class PageShadingObject;
class PageFormObject;

class PageObject {
public:
    // The kind numbers the engine's interfaces use.
    enum Type : int { kText = 1, kPath = 2, kImage = 3, kShading = 4, kForm = 5 };

    virtual ~PageObject() = default;
    PageObject& operator=(const PageObject&) = delete;

    virtual Type GetType() const = 0;
    // A deep copy: the same states (shared records), geometry and content. The copy
    // belongs to no list.
    virtual std::unique_ptr<PageObject> Clone() const = 0;
    // Makes this object a copy of other (content, states, marks and bounds); false and no
    // change when the kinds differ.
    virtual bool CopyFrom(const PageObject& other) = 0;
    // Recomputes the cached bounds from the geometry.
    virtual void CalcBoundingBox() = 0;

    // Maps the object by m (in the list's space): its geometry, its clip path (not for a
    // shading, whose extent the clip defines) and the coordinates of its soft mask; then
    // recomputes the bounds.
    void Transform(const fz_matrix& m);
    // Gives the object the default graphic states, with alpha (clamped to 0..1, NaN as 1)
    // as its fill and stroke opacity.
    void SetDefaultStates(float alpha);

    // The cached bounds, normalised (x0 <= x1, y0 <= y1).
    const fz_rect& GetRect() const { return bounds_; }
    // The bounds clipped by the clip path's box, when that leaves a non-empty area;
    // otherwise the bounds.
    fz_rect GetVisibleBounds() const;

    GraphicStates& States() { return states_; }
    const GraphicStates& States() const { return states_; }
    SharedContentMark& Marks() { return marks_; }
    const SharedContentMark& Marks() const { return marks_; }

    // Shorthands for the states.
    const ClipPathData* ClipPath() const { return states_.clipPath.get(); }
    const ColorStateData* ColorState() const { return states_.colorState.get(); }
    const GraphStateData* GraphState() const { return states_.graphState.get(); }
    const GeneralStateData* GeneralState() const { return states_.generalState.get(); }
    const TextStateData* TextState() const { return states_.textState.get(); }

    PageTextObject* AsText();
    const PageTextObject* AsText() const;
    PagePathObject* AsPath();
    const PagePathObject* AsPath() const;
    PageImageObject* AsImage();
    const PageImageObject* AsImage() const;
    PageShadingObject* AsShading();
    const PageShadingObject* AsShading() const;
    PageFormObject* AsForm();
    const PageFormObject* AsForm() const;

protected:
    PageObject() = default;
    PageObject(const PageObject&) = default;
    // The common part of CopyFrom.
    void CopyCommonFrom(const PageObject& other);
    // Maps the kind's own geometry by m (no bounds update).
    virtual void TransformGeometry(const fz_matrix& m) = 0;

    fz_rect bounds_ = fz_empty_rect;

private:
    GraphicStates states_;
    SharedContentMark marks_;
};
