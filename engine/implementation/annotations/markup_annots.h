// The text-markup annotations (Highlight, Underline, StrikeOut, Squiggly) and the caret:
// their points are the quadrilaterals of the marked text, or the caret's insertion point.
#pragma once

#include "implementation/annotations/annot.h"

// Highlight, also the area highlight (SetPoints with kind 6).
class HighlightAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override;
    int GetPoints(FloatPoint** points, int count) override;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
    void GetCorners(FloatPoint* first, FloatPoint* second) override;
};

// Underline, StrikeOut and Squiggly (one class): the highlight's geometry without the area
// kind.
class UnderlineAnnot : public HighlightAnnot {
public:
    using HighlightAnnot::HighlightAnnot;
    int SetPoints(FloatPoint** points, int count, int flag) override;
};

// Caret: the two points of an insertion position make its box.
class CaretAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    int GetPoints(FloatPoint** points, int count) override;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};
