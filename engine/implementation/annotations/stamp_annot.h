// Rubber stamps: a framed text line with an optional icon and second line, their design kept
// in private keys so that a stamp read back from a file is drawn the same way.
#pragma once

#include "annotations/stamp_appearance.h"
#include "implementation/annotations/annot.h"

class StampAnnot : public AnnotImpl {
public:
    StampAnnot(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list);
    void SetRect(PageRect rect) override;
    void Move(float dx, float dy) override;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    int GetPoints(FloatPoint** points, int count) override;
    void GenerateAppearance() override;
    void SetStampProperties(const char* text, const char* icon, int shape, int filled, int color,
                            const char* dynamicLine) override;
    int HitTest(float x, float y) override;

private:
    pdsdk::annot::StampDesign design_;
};
