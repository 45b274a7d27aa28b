// Ink: free-hand strokes of the pencil and the marker pen.
#pragma once

#include "implementation/annotations/annot.h"

class InkAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    PageRect GetRect() override;
    void Move(float dx, float dy) override;
    // One stroke of all the points; kind 5 marks the marker pen.
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override;
    int GetPoints(FloatPoint** points, int count) override;
    void GenerateAppearance() override;
    int ErasePointsInRect(PageRect rect) override;
    int HasPointInRect(PageRect rect) override;
    void ScaleToRect(PageRect rect) override;
    void AddStroke(FloatPoint** points, int count) override;
    int GetStrokeCount() override;
    int GetStrokePointCount(int stroke) override;
    int GetStrokePoints(int stroke, FloatPoint** points, int count) override;
    int SetStrokePoints(int stroke, IPDF_StrokePathList* points) override;
    int HitTest(float x, float y) override;
};
