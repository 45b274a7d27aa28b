// PageShadingObject: a shading painted with "sh".
#pragma once

#include "core/objects/page_object.h"

class PageShadingObject : public PageObject {
public:
    PageShadingObject() = default;

    Type GetType() const override { return kShading; }
    std::unique_ptr<PageObject> Clone() const override;
    bool CopyFrom(const PageObject& other) override;
    // The shading's extent mapped by the matrix, limited to the clip; a shading without an
    // extent of its own fills its clip, or the area given to SetShading without one.
    void CalcBoundingBox() override;

    // The shading dictionary or stream (as the "Shading" resource names it).
    pdf_obj* Shading() const { return shading_.get(); }
    fz_shade* Shade() const { return shade_.get(); }
    // area: what an unclipped shading without extent fills (the page or form box).
    void SetShading(pdf_obj* shading, fz_shade* loaded, const fz_rect& area);
    // The CTM of the "sh".
    const fz_matrix& Matrix() const { return matrix_; }
    void SetMatrix(const fz_matrix& m);

protected:
    void TransformGeometry(const fz_matrix& m) override;

private:
    pdsdk::PdfRef shading_;
    pdsdk::ShadeRef shade_;
    fz_rect area_ = fz_empty_rect;
    fz_matrix matrix_ = fz_identity;
};
