// The drawing annotations whose appearance the engine builds: lines, rectangles, ellipses,
// polygons and polylines.
#pragma once

#include "implementation/annotations/annot.h"

// Line (and Arrow): the points are the two ends of /L.
class LineAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    int GetPoints(FloatPoint** points, int count) override;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
    void GetCorners(FloatPoint* first, FloatPoint* second) override;
};

// Square and Circle share their points: the two corners of /Rect.
class BoxShapeAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    int GetPoints(FloatPoint** points, int count) override;
    void GetCorners(FloatPoint* first, FloatPoint* second) override;
};

// Square, and Redact.
class RectAnnot : public BoxShapeAnnot {
public:
    using BoxShapeAnnot::BoxShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};

class CircleAnnot : public BoxShapeAnnot {
public:
    using BoxShapeAnnot::BoxShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};

// Polygon and PolyLine share their points: /Vertices.
class VertexShapeAnnot : public AnnotImpl {
public:
    using AnnotImpl::AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override;
    int GetPoints(FloatPoint** points, int count) override;
};

class PolygonAnnot : public VertexShapeAnnot {
public:
    using VertexShapeAnnot::VertexShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};

class PolylineAnnot : public VertexShapeAnnot {
public:
    using VertexShapeAnnot::VertexShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};
