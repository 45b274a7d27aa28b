// Ink annotations: strokes written and read, their smoothed appearance, erasing that splits
// strokes, scaling that maps the old rectangle onto the new one, hit tests and a round trip.
#include <gtest/gtest.h>

#include <cstdio>

#include "annot_fixture.h"
#include "annotations/dict_access.h"
#include "engine/save/saved_pdf.h"
#include "support/test_env.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

struct Ink {
    DocumentPtr document;
    Owned<IPDF_Page> page;
    IPDF_Annot* annot = nullptr;

    explicit Ink(const std::string& entries = "")
        : document(OpenPdf(PageWithAnnots(
              entries.empty()
                  ? std::vector<std::string>{}
                  : std::vector<std::string>{"<< /Type /Annot /Subtype /Ink /Rect [0 0 300 300] " + entries + " >>"},
              "ink.pdf"))) {
        page.reset(document->LoadPage(0));
        annot = entries.empty() ? page->GetAnnotList()->CreateAnnot(kAnnotInk) : page->GetAnnotList()->GetAnnot(0);
    }
};

std::vector<FloatPoint*> Pointers(std::vector<FloatPoint>& points) {
    std::vector<FloatPoint*> out;
    for (FloatPoint& p : points)
        out.push_back(&p);
    return out;
}

int SetStroke(IPDF_Annot* annot, std::vector<FloatPoint> points, int kind = 0) {
    return annot->SetPoints(Pointers(points).data(), static_cast<int>(points.size()), kind);
}

void AddStroke(IPDF_Annot* annot, std::vector<FloatPoint> points) {
    annot->AddStroke(Pointers(points).data(), static_cast<int>(points.size()));
}

std::vector<FloatPoint> Stroke(IPDF_Annot* annot, int i) {
    std::vector<FloatPoint> points(annot->GetStrokePointCount(i));
    annot->GetStrokePoints(i, Pointers(points).data(), static_cast<int>(points.size()));
    return points;
}

std::vector<double> RectOf(IPDF_Annot* annot) { return da::Numbers(da::Get(annot->GetDict(), "Rect")); }

TEST(InkStrokes, PointsStrokesAndTheMarkerPen) {
    Ink ink;
    ASSERT_EQ(SetStroke(ink.annot, {{10, 10}, {20, 30}, {40, 20}}, kSubKindMarkerPen), 1);
    EXPECT_EQ(ink.annot->GetSubKind(), kSubKindMarkerPen);
    EXPECT_EQ(ink.annot->GetStrokeCount(), 1);
    EXPECT_EQ(ink.annot->GetPointCount(), 3);
    AddStroke(ink.annot, {{100, 100}, {120, 140}});
    EXPECT_EQ(ink.annot->GetStrokeCount(), 2);
    EXPECT_EQ(ink.annot->GetPointCount(), 5);
    const std::vector<FloatPoint> second = Stroke(ink.annot, 1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FLOAT_EQ(second[1].x, 120);
    EXPECT_EQ(ink.annot->GetStrokePointCount(2), 0);
    EXPECT_EQ(ink.annot->GetStrokePointCount(-1), 0);
    SetStroke(ink.annot, {{1, 1}}, 0);
    EXPECT_EQ(ink.annot->GetSubKind(), kSubKindMarkerPen);

    Ink odd("/InkList [[1 2 3 4 5] 7 [] [8 9]]");
    EXPECT_EQ(odd.annot->GetStrokePointCount(0), 2);
    std::vector<FloatPoint> read(5);
    EXPECT_EQ(odd.annot->GetStrokePoints(0, Pointers(read).data(), 5), 5);
    EXPECT_EQ(odd.annot->GetStrokeCount(), 4);
}

TEST(InkStrokes, SmoothedPaths) {
    Ink single;
    single.annot->SetBorderWidth(1);
    SetStroke(single.annot, {{10, 10}});
    const std::string dot = AppearanceText(single.annot);
    EXPECT_NE(dot.find("10.000000 10.000000 m\n10.000000 10.000000 l\nS\n"), std::string::npos) << dot;
    EXPECT_NE(dot.find("1 w 1 J 1 j\n2.000 M\n"), std::string::npos) << dot;

    Ink straight;
    SetStroke(straight.annot, {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}});
    const std::string line = AppearanceText(straight.annot);
    EXPECT_NE(line.find("10.000000 10.000000 20.000000 20.000000 30.000000 30.000000 c\n"), std::string::npos) << line;
    EXPECT_NE(line.find("33.333332 33.333332 36.666668 36.666668 40.000000 40.000000 c\nS\n"), std::string::npos)
        << line;

    // Where a stroke turns by more than 60 degrees it keeps its corner: every vertex ends a
    // curve, and no curve uses one as a control point.
    const std::vector<std::vector<FloatPoint>> cornered = {
        {{0, 0}, {10, 0}, {0, 1}},
        // a diamond: its lower vertex turns 90 degrees between pieces of the same x direction
        {{28.35f, 501.73f}, {56.69f, 530.08f}, {85.04f, 501.73f}, {56.69f, 473.39f}, {28.35f, 501.73f}},
        // a staircase: each step keeps both signs, yet turns by about 80 degrees
        {{0, 0}, {10, 1}, {11, 11}, {21, 12}},
    };
    for (const std::vector<FloatPoint>& stroke : cornered) {
        Ink sharp;
        SetStroke(sharp.annot, stroke);
        const std::string path = AppearanceText(sharp.annot);
        EXPECT_EQ(path.find(" v\n"), std::string::npos) << path;
        for (const FloatPoint& vertex : stroke) {
            char end[64];
            std::snprintf(end, sizeof end, "%.6f %.6f %s\n", vertex.x, vertex.y, &vertex == &stroke[0] ? "m" : "c");
            EXPECT_NE(path.find(end), std::string::npos) << end << " in\n" << path;
        }
    }

    // The path query appends the path points and leaves the annotation alone.
    struct PathList : IPDF_StrokePathList {
        std::vector<StrokePathPoint> points;
        void Add(const StrokePathPoint& p) override { points.push_back(p); }
        int GetCount() override { return static_cast<int>(points.size()); }
    } path;
    const std::string before = AppearanceText(straight.annot);
    EXPECT_EQ(straight.annot->SetStrokePoints(0, &path), 7);
    EXPECT_EQ(path.points.front().kind, kPathMoveTo);
    EXPECT_EQ(path.points[1].kind, -1);
    EXPECT_EQ(path.points[3].kind, kPathBezierTo);
    EXPECT_EQ(AppearanceText(straight.annot), before);
    EXPECT_EQ(straight.annot->SetStrokePoints(1, &path), 0);
}

// Erasing across the middle of a stroke leaves its two ends as two strokes, cut where the
// rubber's edges cross it.
TEST(InkStrokes, ErasingSplitsStrokes) {
    Ink ink;
    std::vector<FloatPoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back({10.f + 20 * i, 100});
    SetStroke(ink.annot, points);
    const std::string before = AppearanceText(ink.annot);
    EXPECT_EQ(ink.annot->ErasePointsInRect(PageRect{300, 300, 250, 250}), 0);
    EXPECT_EQ(AppearanceText(ink.annot), before);

    EXPECT_EQ(ink.annot->HasPointInRect(PageRect{85, 90, 115, 110}), 1);
    EXPECT_EQ(ink.annot->ErasePointsInRect(PageRect{115, 110, 85, 90}), 1);
    ASSERT_EQ(ink.annot->GetStrokeCount(), 2);
    ASSERT_EQ(Stroke(ink.annot, 0).size(), 5u);
    EXPECT_FLOAT_EQ(Stroke(ink.annot, 0)[4].x, 85);
    ASSERT_EQ(Stroke(ink.annot, 1).size(), 5u);
    EXPECT_FLOAT_EQ(Stroke(ink.annot, 1)[0].x, 115);

    EXPECT_EQ(ink.annot->ErasePointsInRect(PageRect{0, 0, 300, 300}), 1);
    EXPECT_EQ(ink.annot->GetStrokeCount(), 0);
    EXPECT_TRUE(da::IsArray(da::Get(ink.annot->GetDict(), "InkList")));
}

// The rubber takes what lies under it, whether or not a recorded point is there, and
// nothing beyond its edges.
TEST(InkStrokes, ErasingCutsSegmentsAtTheRubbersEdges) {
    struct Case {
        const char* name;
        PageRect rubber;
        std::vector<std::vector<float>> xs;  // what remains: the x of each point of each stroke
    } cases[] = {
        {"between two points", {55, 90, 65, 110}, {{10, 55}, {65, 110, 210}}},
        {"on a point", {105, 90, 115, 110}, {{10, 105}, {115, 210}}},
        {"over an end", {0, 90, 20, 110}, {{20, 110, 210}}},
        {"the whole stroke", {0, 0, 300, 300}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ink ink;
        SetStroke(ink.annot, {{10, 100}, {110, 100}, {210, 100}});
        EXPECT_EQ(ink.annot->HasPointInRect(c.rubber), 1);
        EXPECT_EQ(ink.annot->ErasePointsInRect(c.rubber), 1);
        std::vector<std::vector<float>> xs;
        for (int k = 0; k < ink.annot->GetStrokeCount(); ++k) {
            xs.emplace_back();
            for (const FloatPoint& p : Stroke(ink.annot, k)) {
                xs.back().push_back(p.x);
                EXPECT_FLOAT_EQ(p.y, 100);
            }
        }
        EXPECT_EQ(xs, c.xs);
    }
    Ink ink;
    SetStroke(ink.annot, {{10, 100}, {110, 100}});
    EXPECT_EQ(ink.annot->HasPointInRect(PageRect{55, 105, 65, 115}), 0);
    EXPECT_EQ(ink.annot->ErasePointsInRect(PageRect{55, 105, 65, 115}), 0);
}

// The first ink annotation of the corpus file's first page, whose /Rect does not hold its
// strokes (it has x and y swapped).
class CorpusInk : public testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        document_ = OpenPdf(pelcaro_test::CorpusDir() / "024-annotations/annotated_pdf.pdf");
        ASSERT_TRUE(document_);
        page_.reset(document_->LoadPage(0));
        IPDF_AnnotList* annots = page_->GetAnnotList();
        for (int i = 0; i < annots->GetCount() && !ink; ++i)
            if (annots->GetAnnot(i)->GetType() == kAnnotInk)
                ink = annots->GetAnnot(i);
        ASSERT_NE(ink, nullptr);
    }

    IPDF_Annot* ink = nullptr;

private:
    DocumentPtr document_;
    Owned<IPDF_Page> page_;
};

// Ink whose /Rect does not hold its strokes is erased where its strokes are drawn.
TEST_F(CorpusInk, ErasingFollowsTheStrokesNotTheStoredRectangle) {
    ASSERT_EQ(ink->GetStrokeCount(), 1);
    // Across the middle of the stroke's first segment, from (28.35 501.73) to (56.69 530.08).
    const PageRect rubber{38, 511, 47, 520};
    EXPECT_EQ(ink->HasPointInRect(rubber), 1);
    EXPECT_EQ(ink->ErasePointsInRect(rubber), 1);
    ASSERT_EQ(ink->GetStrokeCount(), 2);
    EXPECT_FLOAT_EQ(Stroke(ink, 0).front().x, 28.35f);
    EXPECT_GT(Stroke(ink, 1).size(), 2u);
}

// The same ink is placed, framed and hit where its strokes are drawn, not at the stored /Rect,
// before anything rebuilt its appearance.
TEST_F(CorpusInk, AWrongStoredRectangleGivesWayToTheStrokes) {
    // The strokes run from (28.35 473.39) to (85.04 530.08).
    const PageRect r = ink->GetRect();
    EXPECT_LT(r.left, 28.35f);
    EXPECT_GT(r.right, 85.04f);
    EXPECT_LT(r.right, 100.0f);
    EXPECT_LT(r.bottom, 473.39f);
    EXPECT_GT(r.top, 530.08f);
    EXPECT_EQ(ink->HitTest(28.35f, 501.73f), 1) << "a point of the stroke";
    EXPECT_EQ(ink->HitTest(500.0f, 500.0f), 0) << "the middle of the stored /Rect";
}

// Scaling maps the old rectangle onto the new one: every point keeps its place relative to
// the rectangle, whichever edges moved.
TEST(InkStrokes, ScalingMapsTheRectangleCornerOntoCorner) {
    struct Case {
        const char* name;
        float dl, db, dr, dt;  // how far each edge of the rectangle moves
    } cases[] = {
        {"top-left corner dragged", -30, 0, 0, 40},
        {"bottom-right corner dragged", 0, -25, 35, 0},
        {"top and bottom moved", 0, -10, 0, 20},
        {"every edge moved", -5, -6, 7, 8},
    };
    for (const Case& c : cases) {
        Ink ink;
        SetStroke(ink.annot, {{100, 100}, {150, 180}, {200, 120}});
        const std::vector<double> o = RectOf(ink.annot);
        const std::vector<FloatPoint> before = Stroke(ink.annot, 0);
        const PageRect target{static_cast<float>(o[0] + c.dl), static_cast<float>(o[1] + c.db),
                              static_cast<float>(o[2] + c.dr), static_cast<float>(o[3] + c.dt)};
        ink.annot->ScaleToRect(target);
        const std::vector<FloatPoint> after = Stroke(ink.annot, 0);
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t i = 0; i < before.size(); ++i) {
            const double fx = (before[i].x - o[0]) / (o[2] - o[0]), fy = (before[i].y - o[1]) / (o[3] - o[1]);
            EXPECT_NEAR(after[i].x, target.left + fx * (target.right - target.left), 1e-3) << c.name << " " << i;
            EXPECT_NEAR(after[i].y, target.bottom + fy * (target.top - target.bottom), 1e-3) << c.name << " " << i;
        }
    }
}

TEST(InkStrokes, AddingAStrokeExtendsTheAppearance) {
    Ink ink;
    SetStroke(ink.annot, {{100, 100}, {110, 110}});
    const std::string first = AppearanceText(ink.annot);
    AddStroke(ink.annot, {{200, 200}, {220, 230}});
    const std::string both = AppearanceText(ink.annot);
    EXPECT_EQ(both.rfind(first, 0), 0u);
    EXPECT_GT(both.size(), first.size());
    const std::vector<double> rect = RectOf(ink.annot);
    EXPECT_FLOAT_EQ(rect[2], 220);
    EXPECT_FLOAT_EQ(rect[3], 230);
}

TEST(InkStrokes, HitTolerance) {
    Ink ink;
    ink.annot->SetBorderWidth(1);
    SetStroke(ink.annot, {{100, 100}, {200, 100}});
    EXPECT_EQ(ink.annot->HitTest(150, 102.2f), 1);
    EXPECT_EQ(ink.annot->HitTest(150, 102.4f), 0);
    EXPECT_EQ(ink.annot->HitTest(99, 100), 1);
    EXPECT_EQ(ink.annot->HitTest(150, 150), 0);
    ink.annot->Move(10, 20);
    EXPECT_EQ(ink.annot->HitTest(160, 120), 1);
    EXPECT_EQ(ink.annot->HitTest(150, 100), 0);
}

TEST(InkStrokes, RoundTripAndRendering) {
    Ink ink;
    ink.annot->SetColor(0x2040C0);
    ink.annot->SetBorderWidth(3);
    ink.annot->SetOpacity(0.6f);
    SetStroke(ink.annot, {{40, 40}, {80, 120}, {140, 90}, {200, 200}, {260, 150}}, kSubKindMarkerPen);
    AddStroke(ink.annot, {{50, 250}, {150, 260}, {250, 240}});
    const std::string appearance = AppearanceText(ink.annot);
    const auto saved = SaveCopy(ink.document.get(), "ink-saved.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    DocumentPtr reopened = OpenPdf(saved);
    Owned<IPDF_Page> page(reopened->LoadPage(0));
    IPDF_Annot* read = page->GetAnnotList()->GetAnnot(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), kAnnotInk);
    EXPECT_EQ(read->GetSubKind(), kSubKindMarkerPen);
    EXPECT_EQ(read->GetStrokeCount(), 2);
    EXPECT_EQ(read->GetPointCount(), 8);
    EXPECT_FLOAT_EQ(read->GetOpacity(), 0.6f);
    EXPECT_EQ(AppearanceText(read), appearance);
    const render_test::RgbImage engine = RenderWithEngine(page.get(), 96);
    const render_test::RgbImage poppler = RenderWithPoppler(saved, 96);
    const render_test::Difference d = render_test::Compare(engine, poppler);
    EXPECT_LT(d.meanAbsolute, 1.0);
    EXPECT_LT(d.strongFraction, 0.005);
    const render_test::Difference blank = render_test::Compare(
        engine, render_test::RgbImage{engine.width, engine.height, std::vector<uint8_t>(engine.rgb.size(), 255)});
    EXPECT_GT(blank.strongFraction, 0.002);
}

}  // namespace
