// The drawing annotations whose appearance the engine builds: lines, rectangles, ellipses,
// polygons and polylines.
#pragma once

#include "implementation/annotations/annot.h"

// Line (and Arrow): the points are the two ends of /L.
class CPDSDK_LineAnnot : public CPDSDK_AnnotImpl {
public:
    using CPDSDK_AnnotImpl::CPDSDK_AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    int GetPoints(FloatPoint** points, int count) override;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
    void GetCorners(FloatPoint* first, FloatPoint* second) override;
};

// Square and Circle share their points: the two corners of /Rect.
class CPDSDK_BoxShapeAnnot : public CPDSDK_AnnotImpl {
public:
    using CPDSDK_AnnotImpl::CPDSDK_AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override { return 2; }
    int GetPoints(FloatPoint** points, int count) override;
    void GetCorners(FloatPoint* first, FloatPoint* second) override;
};

// Square, and Redact.
class CPDSDK_RectAnnot : public CPDSDK_BoxShapeAnnot {
public:
    using CPDSDK_BoxShapeAnnot::CPDSDK_BoxShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};

class CPDSDK_CircleAnnot : public CPDSDK_BoxShapeAnnot {
public:
    using CPDSDK_BoxShapeAnnot::CPDSDK_BoxShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};

// Polygon and PolyLine share their points: /Vertices.
class CPDSDK_VertexShapeAnnot : public CPDSDK_AnnotImpl {
public:
    using CPDSDK_AnnotImpl::CPDSDK_AnnotImpl;
    int SetPoints(FloatPoint** points, int count, int flag) override;
    int GetPointCount() override;
    int GetPoints(FloatPoint** points, int count) override;
};

class CPDSDK_PolygonAnnot : public CPDSDK_VertexShapeAnnot {
public:
    using CPDSDK_VertexShapeAnnot::CPDSDK_VertexShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};

class CPDSDK_PolylineAnnot : public CPDSDK_VertexShapeAnnot {
public:
    using CPDSDK_VertexShapeAnnot::CPDSDK_VertexShapeAnnot;
    void GenerateAppearance() override;
    int HitTest(float x, float y) override;
};
