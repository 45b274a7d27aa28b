// The line, distance, polygon, area, polyline and perimeter tools in a running page view: the
// gestures that make each annotation (click box, Shift, clamping, leader lines, double click,
// the finishing click on the first vertex, the closed perimeter), points that stay in page
// space while the view scrolls or zooms mid-gesture, a press on another page, a tool left
// mid-shape, the saved file by qpdf and as pdftoppm draws it, and the measurement style panel
// the measuring tools show: its layout, its choices saved into the defaults, one panel a kind.
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "annotations/AnnotEdits.h"
#include "annotations/popups/MeasureToolStylePanel.h"
#include "annotations/popups/MeasurePanelLayout.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/LineTool.h"
#include "annotations/tools/VertexShapeTool.h"
#include "document/UndoManager.h"
#include "annotations/tools/AnnotCreation.h"
#include "tool_view_fixture.h"
#include "view/ToolGroups.h"
#include "view/PageViewCommandIds.h"
#include "support/tool_run.h"

namespace {

// Sends mouse and wheel events to a page view and reads the resulting annotations back through
// IPDF_Annot, the undo stack and the saved file. LineToolsTest adds gesture helpers and point
// readers to the shared fixture, and MeasurePanelTest builds on it to press inside the style
// panels. A gesture test opens a document, chooses a tool, plays the gesture, then looks at what
// Made returns. Places are given in page units, and At turns them into view pixels at the moment
// of the call, so they have to be asked for again after a scroll or zoom.
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

class LineToolsTest : public tool_test::ToolViewTest {
protected:
    // Press and release at one spot with no movement between; tools that follow the pointer get a
    // separate Hover first.
    void Click(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    // A click and, 20 ms later, the system's double click at the same place.
    void DoubleClick(QPoint at) {
        // The two loops unroll to press, release, double click press, release, which is the order
        // Qt delivers for a real double click.
        for (const QEvent::Type press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            for (const QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
                // On a release Qt leaves the released button out of the held buttons, so the event
                // names the left button as its cause and holds none.
                const bool down = type != QEvent::MouseButtonRelease;
                QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), Qt::LeftButton,
                                  down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                // Stamps rise by 20 ms an event, 80 ms for the whole sequence, so the second press
                // follows the first by 40 ms.
                clock_ += 20;
                event.setTimestamp(clock_);
                QCoreApplication::sendEvent(view_.get(), &event);
            }
        }
        // Leaves a second of event time after the gesture, so that a later event stamped from this
        // clock does not look like part of it.
        clock_ += 1000;
    }
    // One notch of the wheel over the point, down the document.
    void WheelDown(QPoint at) {
        // Qt counts the angle in eighths of a degree: 120 is the 15 degrees of a usual notch, and
        // the minus sign turns the wheel towards the user. The pixel delta stays empty, so the
        // angle is the one movement given.
        QWheelEvent event(QPointF(at), QPointF(view_->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view_.get(), &event);
    }
    // Clicks through the page points, the last one a double click.
    void ClickShape(const std::vector<FloatPoint>& points, int page = 0) {
        // Three points give click, hover, click, hover, double click. The list needs at least one
        // point, because the last one is read without a check; writing i + 1 < size also keeps the
        // unsigned count from wrapping.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Click(At(points[i].x, points[i].y, page));
            Hover(At(points[i + 1].x, points[i + 1].y, page));
        }
        DoubleClick(At(points.back().x, points.back().y, page));
    }

    // GetPoints fills its results through an array of pointers, so the vector gets its full size
    // first and must not grow once the addresses are taken.
    static std::vector<FloatPoint> Points(IPDF_Annot* annotation) {
        std::vector<FloatPoint> points(static_cast<size_t>(annotation->GetPointCount()));
        std::vector<FloatPoint*> pointers;
        for (FloatPoint& p : points)
            pointers.push_back(&p);
        annotation->GetPoints(pointers.data(), static_cast<int>(pointers.size()));
        return points;
    }
    // The points equal the expected ones within a pixel's worth of page units.
    static void ExpectPoints(IPDF_Annot* annotation, const std::vector<FloatPoint>& expected, float tolerance = 1.5f) {
        const std::vector<FloatPoint> points = Points(annotation);
        // A failed ASSERT leaves only this helper, not the test that called it, yet it still keeps
        // the loop from reading past the shorter list. Points are compared by index, so their
        // order matters as well.
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, expected[i].x, tolerance) << "point " << i;
            EXPECT_NEAR(points[i].y, expected[i].y, tolerance) << "point " << i;
        }
    }
    // The one annotation selected, or null.
    IPDF_Annot* Selected() {
        // Null covers both an empty selection and one of several annotations.
        const std::vector<SelectedAnnotationEntry> selected = SelectedAnnotations(document_.get());
        return selected.size() == 1 ? selected.front().annotation : nullptr;
    }
    // The sign of the length tells the side of the line the leader lies on. The extension is
    // fetched because the call returns both, and then dropped.
    float Leader(IPDF_Annot* line) {
        float length = 0, extension = 0;
        line->GetLeaderLine(&length, &extension);
        return length;
    }
    // The numbers of a qpdf array value.
    static std::vector<double> Numbers(const QJsonValue& value) {
        // A missing key or a value that is no array gives an empty list, and an entry that is no
        // number gives 0, so callers check the size before they compare.
        std::vector<double> numbers;
        for (const QJsonValue& n : value.toArray())
            numbers.push_back(n.toDouble());
        return numbers;
    }
};

// Needs no document: the tools are looked up by name in the view as the fixture sets it up.
TEST_F(LineToolsTest, TheSixToolsRegisterWithTheirButtons) {
    struct Case {
        const char* name;
        int command;
        int group;
    };
    const Case cases[] = {
        {"Line", view_commands::kLine, tool_group_buttons::kDrawingTools},
        {"Distance", view_commands::kDistance, tool_group_buttons::kMeasuring},
        {"Polygon", view_commands::kPolygon, tool_group_buttons::kDrawingTools},
        {"Area", view_commands::kArea, tool_group_buttons::kMeasuring},
        {"Polyline", view_commands::kPolyline, tool_group_buttons::kDrawingTools},
        {"Perimeter", view_commands::kPerimeter, tool_group_buttons::kMeasuring},
    };
    for (const Case& c : cases) {
        ToolInterface* tool = Tool(c.name);
        ASSERT_NE(tool, nullptr) << c.name;
        EXPECT_STREQ(tool->GetName(), c.name);
        // The six tools are spread over two classes, and the cast finds out which one this is. A
        // tool of neither class fails at the second cast.
        if (auto* line = dynamic_cast<LineTool*>(tool)) {
            EXPECT_EQ(line->ToolCommand(), c.command) << c.name;
            EXPECT_EQ(line->GroupCommand(), c.group) << c.name;
        } else {
            auto* vertex = dynamic_cast<VertexShapeTool*>(tool);
            ASSERT_NE(vertex, nullptr) << c.name;
            EXPECT_EQ(vertex->ToolCommand(), c.command) << c.name;
            EXPECT_EQ(vertex->GroupCommand(), c.group) << c.name;
        }
    }
}

TEST_F(LineToolsTest, ALineDragPastTheClickBoxMakesOneSelectedLineAndTheToolStays) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "line.pdf");
    Choose("Line");
    const QPoint start = At(100, 600);
    // 3 pixels either way is a click; 4 in one direction is a line.
    Drag({start, start + QPoint(3, 3)});
    // The box is judged on each axis by itself: (3, 3) is 4.24 pixels long and still a click,
    // while the shorter (0, 4) below makes a line.
    EXPECT_TRUE(Made(kAnnotLine).empty());
    // Goes 10 pixels out and returns inside the box, so it is the place of the release that
    // decides and not the farthest point reached.
    Drag({start, start + QPoint(2, 10), start + QPoint(3, -3)});
    EXPECT_TRUE(Made(kAnnotLine).empty()) << "a drag that comes back leaves nothing";
    Drag({start, start + QPoint(0, 4)});
    EXPECT_EQ(Made(kAnnotLine).size(), 1u);

    // The first line is still there, so the count goes to 2 and the new line is the last in the
    // list.
    Drag({At(100, 600), At(200, 550), At(300, 500)});
    ASSERT_EQ(Made(kAnnotLine).size(), 2u);
    IPDF_Annot* line = Made(kAnnotLine).back();
    ExpectPoints(line, {{100, 600}, {300, 500}});
    EXPECT_EQ(line->GetMeasureIntent(), kMeasureNone);
    // Unlike the distance tool, which hands back to Hand, the line tool stays current after its
    // annotation is made.
    EXPECT_EQ(Current(), "Line");
    EXPECT_EQ(Selected(), line);
    EXPECT_FALSE(Tool("Line")->IsBusy());
}

TEST_F(LineToolsTest, ShiftSnapsALineToTheNearest45DegreesAndLineEndsAreNotClamped) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "snap.pdf");
    Choose("Line");
    const QPoint start = At(100, 600);
    // The drag is sqrt(100² + 90²) = 134.5 pixels long at about 42 degrees. Snapping turns it to
    // 45 degrees and keeps the length, so both sides become 134.5 × 0.7071 = 95.1.
    Drag({start, start + QPoint(100, 90)}, Qt::ShiftModifier);
    ASSERT_EQ(Made(kAnnotLine).size(), 1u);
    const std::vector<FloatPoint> points = Points(Made(kAnnotLine).front());
    // The comparison is made in device pixels, where the drag was given. Rounding on the way to
    // page units and back costs up to about a pixel, hence the tolerances.
    const IntPoint a = Item()->PageToDevicePoint(points[0]);
    const IntPoint b = Item()->PageToDevicePoint(points[1]);
    EXPECT_NEAR(b.x - a.x, 95, 1);
    EXPECT_NEAR(b.y - a.y, 95, 1);
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 134.5, 1.5);

    // The line tool follows the pointer past the page's left edge.
    const QPoint left = At(0, 400) - QPoint(30, 0);
    Drag({At(50, 400), left});
    ASSERT_EQ(Made(kAnnotLine).size(), 2u);
    // The bound is loose because the number of page units in 30 pixels depends on the zoom; it
    // only has to show an end clearly left of x 0.
    EXPECT_LT(Points(Made(kAnnotLine).back())[1].x, -5);
}

TEST_F(LineToolsTest, ADistanceByClicksOrByDragPullsItsLeaderAndHandsBackToHand) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "distance.pdf");
    // Both ways place the same two ends, and from there the steps are shared. The dimension of the
    // first pass stays on the page, so the second pass expects two.
    for (const bool byDrag : {false, true}) {
        Choose("Distance");
        if (byDrag) {
            Drag({At(100, 600), At(200, 600), At(300, 600)});
        } else {
            Click(At(100, 600));
            Hover(At(200, 600));
            Click(At(300, 600));
        }
        // The second end does not finish a dimension: the tool goes on to a third phase, in which
        // the pointer sets the leader until the next click.
        EXPECT_TRUE(Tool("Distance")->IsBusy()) << "the leader is still to come";
        Hover(At(200, 640));
        Click(At(200, 640));
        ASSERT_EQ(Made(kAnnotLine).size(), byDrag ? 2u : 1u);
        IPDF_Annot* dimension = Made(kAnnotLine).back();
        ExpectPoints(dimension, {{100, 600}, {300, 600}});
        EXPECT_EQ(dimension->GetMeasureIntent(), kMeasureRuler);
        // The line lies at y 600 and the last click at y 640, so the leader is 40. The click's x
        // has no part in it, since the line is level and the distance is measured square to it.
        EXPECT_NEAR(Leader(dimension), 40, 1.5) << "on the side of the pointer, as far as the pointer";
        EXPECT_EQ(Current(), "Hand");
        EXPECT_EQ(Selected(), dimension);
    }
}

TEST_F(LineToolsTest, TheLeaderKeepsBetween18And200UnitsAndTheEndsStayOnThePage) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "leader.pdf");
    // What a pointer height gives for a line at y 400: 700 is 300 above and is cut to 200; 400 is
    // on the line and is raised to 18 on the positive side; 395 is 5 below and becomes -18; 300 is
    // 100 below and stays -100.
    struct Case {
        float pointerY;
        float leader;
    };
    // The line runs left to right at y 400: above it is the positive side.
    for (const Case& c : {Case{700, 200}, Case{400, 18}, Case{395, -18}, Case{300, -100}}) {
        Choose("Distance");
        Drag({At(100, 400), At(300, 400)});
        Hover(At(200, c.pointerY));
        Click(At(200, c.pointerY));
        // Keeps the next line from calling back() on an empty list.
        ASSERT_FALSE(Made(kAnnotLine).empty());
        EXPECT_NEAR(Leader(Made(kAnnotLine).back()), c.leader, 1.5) << c.pointerY;
    }

    Choose("Distance");
    const float width = Item()->GetPage()->GetWidth();
    // The drag ends 60 pixels past the right edge, and the end is expected back at the page width.
    // A plain line dragged past the edge keeps its outside point.
    Drag({At(100, 300), At(width, 300) + QPoint(60, 0)});
    // The dimension exists only after this third click, so the ends cannot be read before it.
    Click(At(200, 350));
    const std::vector<FloatPoint> ends = Points(Made(kAnnotLine).back());
    EXPECT_NEAR(ends[1].x, width, 1.5) << "a dimension ends on its page";
}

// A new measurement's pop-up lies on its page wherever the measurement is: below it at the
// page's right, moved up from the page's bottom.
TEST_F(LineToolsTest, ThePopUpOfAMeasurementStaysOnThePage) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "popups.pdf");
    const float width = Item()->GetPage()->GetWidth();
    const float height = Item()->GetPage()->GetHeight();
    // Page y grows upwards: the heights are 40 under the top edge, the middle, and 20 and 2 above
    // the bottom edge, where a pop-up placed below the line would not fit.
    for (const float y : {height - 40, height / 2, 20.0f, 2.0f}) {
        SCOPED_TRACE(y);
        // The annotation is made straight in the page's list, so no tool or gesture has a say in
        // where the line ends up.
        IPDF_Annot* line = List()->CreateAnnot(kAnnotLine);
        ASSERT_NE(line, nullptr);
        FloatPoint ends[2] = {{100, y}, {300, y}};
        FloatPoint* points[2] = {&ends[0], &ends[1]};
        line->SetPoints(points, 2, 0);
        line->GenerateAppearance();
        IPDF_Annot* popup = CreatePopupForAnnot(line, Item());
        ASSERT_NE(popup, nullptr);
        const PageRect rect = popup->GetRect();
        // Taking the smaller and the larger of the two makes the check hold whichever of top and
        // bottom comes first in the rectangle.
        EXPECT_GE(std::min(rect.bottom, rect.top), 0);
        EXPECT_LE(std::max(rect.bottom, rect.top), height);
        EXPECT_GE(rect.left, 0);
        EXPECT_LE(rect.right, width);
    }
}

TEST_F(LineToolsTest, PolygonVerticesAreClickedAndADoubleClickFinishes) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "polygon.pdf");
    Choose("Polygon");
    Click(At(100, 600));
    // The click and the double click all land on one point, which is no polygon: nothing is made
    // or selected, and the tool still gives way to Hand.
    DoubleClick(At(100, 600));
    EXPECT_TRUE(Made(kAnnotPolygon).empty());
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Current(), "Hand");

    Choose("Polygon");
    ClickShape({{100, 600}, {300, 600}, {200, 450}});
    ASSERT_EQ(Made(kAnnotPolygon).size(), 1u);
    // The double click presses twice at the last corner, but that corner is saved once: three
    // places give three vertices, not four.
    ExpectPoints(Made(kAnnotPolygon).front(), {{100, 600}, {300, 600}, {200, 450}});
    EXPECT_EQ(Made(kAnnotPolygon).front()->GetMeasureIntent(), kMeasureNone);
    EXPECT_EQ(Selected(), Made(kAnnotPolygon).front());
    EXPECT_FALSE(Tool("Polygon")->IsBusy());
}

TEST_F(LineToolsTest, AClickOnTheFirstVertexFinishesOnlyAMeasuredShape) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "closing.pdf");
    struct Case {
        const char* tool;
        int type;
        int vertices;  // clicked before the click near the first
        // Whether the click near the first vertex ends the shape; otherwise the tool stays busy.
        bool finishes;
    };
    // An area needs three corners before it can be closed, so with two the same click does not
    // finish it. A perimeter can finish from two. The plain shapes never finish this way, whatever
    // the count in the table.
    const Case cases[] = {
        {"Area", kAnnotPolygon, 3, true},       {"Polygon", kAnnotPolygon, 3, false},
        {"Area", kAnnotPolygon, 2, false},      {"Perimeter", kAnnotPolyLine, 2, true},
        {"Polyline", kAnnotPolyLine, 2, false},
    };
    const FloatPoint corners[] = {{100, 600}, {300, 600}, {300, 400}};
    for (const Case& c : cases) {
        // The cases share one document, and Area and Polygon make the same annotation type, so the
        // count is taken relative to what earlier cases left.
        const size_t before = Made(c.type).size();
        Choose(c.tool, 1);
        for (int i = 0; i < c.vertices; ++i) {
            Hover(At(corners[i].x, corners[i].y));
            Click(At(corners[i].x, corners[i].y));
        }
        // Six pixels off on both axes: near enough to count as the first vertex without being
        // exactly on it.
        Hover(At(100, 600) + QPoint(6, -6));
        Click(At(100, 600) + QPoint(6, -6));
        EXPECT_EQ(Tool(c.tool)->IsBusy(), c.finishes ? 0 : 1) << c.tool << " " << c.vertices;
        if (c.finishes) {
            // Holds even though the tool was chosen with the second argument 1, after which
            // Polyline does stay current in the perimeter test.
            EXPECT_EQ(Current(), "Hand") << "a measuring tool does not stay";
            ASSERT_EQ(Made(c.type).size(), before + 1) << c.tool;
            // The finishing click adds no vertex of its own: an area of three clicked corners has
            // 3 points, a perimeter of two has 2.
            EXPECT_EQ(static_cast<int>(Points(Made(c.type).back()).size()), c.vertices) << c.tool;
        }
        // Leaving the tool drops a shape that was not finished, so the count falls back to where
        // it was before the case.
        Choose("Hand");
        EXPECT_EQ(Made(c.type).size(), before + (c.finishes ? 1 : 0)) << c.tool << " " << c.vertices;
    }
}

TEST_F(LineToolsTest, APerimeterComesBackToItsStartFromThreeVertices) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "perimeter.pdf");
    struct Case {
        std::vector<FloatPoint> clicks;
        // Points in the finished annotation, which differ from the clicks when the start is added
        // again at the end.
        size_t saved;
    };
    // Three clicks are saved as four points, the last repeating the first. Two clicks stay two,
    // since going back would only retrace the one side. Four clicks ending beside the start stay
    // four.
    const Case cases[] = {
        {{{100, 600}, {200, 600}, {200, 500}}, 4},
        {{{100, 600}, {200, 600}}, 2},
        // The last vertex a pixel from the first: nothing to close.
        {{{100, 600}, {200, 600}, {200, 500}, {100.5f, 599.5f}}, 4},
    };
    for (const Case& c : cases) {
        Choose("Perimeter");
        ClickShape(c.clicks);
        IPDF_Annot* made = Made(kAnnotPolyLine).back();
        const std::vector<FloatPoint> points = Points(made);
        ASSERT_EQ(points.size(), c.saved) << c.clicks.size() << " clicks";
        // A closed perimeter ends at the x of its start, 100 or 100.5, while the open one ends at
        // its second click, 200.
        EXPECT_NEAR(points.back().x, c.saved == 4 ? 100 : 200, 1.5);
        EXPECT_EQ(made->GetMeasureIntent(), kMeasurePerimeter);
        EXPECT_EQ(Current(), "Hand");
    }
    Choose("Polyline", 1);
    ClickShape({{100, 300}, {200, 300}, {200, 200}});
    EXPECT_EQ(Points(Made(kAnnotPolyLine).back()).size(), 3u) << "a plain polyline stays open";
    EXPECT_EQ(Current(), "Polyline");
}

TEST_F(LineToolsTest, PointsStayInPageSpaceWhenTheViewScrollsOrZoomsMidGesture) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "scroll.pdf");
    Choose("Area");
    Click(At(100, 600));
    // Where the first vertex lies on screen before the wheel turns, kept to prove that the view
    // really moved.
    const QPoint before = At(100, 600);
    WheelDown(At(300, 500));
    // Without a real scroll the rest of the gesture would pass for a tool that kept its points in
    // pixels, so the test stops here.
    ASSERT_NE(At(100, 600), before) << "the view scrolled";
    // At is called anew and gives the pixel for the scrolled view; reusing an earlier pixel would
    // aim at another page point.
    Hover(At(300, 600));
    Click(At(300, 600));
    view_->SetZoom(kZoomCustom, 1.5);
    // grab() paints the view at once instead of waiting for the event loop, before the next
    // positions are asked for.
    view_->grab();
    Hover(At(300, 400));
    Click(At(300, 400));
    Hover(At(100, 600));
    // Closes the area on its first vertex after a scroll and a zoom, which works only if the tool
    // finds that vertex by its page position and not by the pixel first clicked.
    Click(At(100, 600));
    ASSERT_EQ(Made(kAnnotPolygon).size(), 1u);
    ExpectPoints(Made(kAnnotPolygon).front(), {{100, 600}, {300, 600}, {300, 400}});

    // Starts at the zoom of 1.5 left from the area, with the scroll between the two ends. The last
    // click, 30 units above the line, sets the leader.
    Choose("Distance");
    Click(At(100, 300));
    WheelDown(At(300, 500));
    Hover(At(300, 300));
    Click(At(300, 300));
    Hover(At(200, 330));
    Click(At(200, 330));
    ASSERT_EQ(Made(kAnnotLine).size(), 1u);
    ExpectPoints(Made(kAnnotLine).front(), {{100, 300}, {300, 300}});

    // What the file holds is in page space too.
    const QJsonObject objects = Objects(SaveAndDescribe());
    const std::vector<QJsonObject> polygons = WithSubtype(objects, "/Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    // A PDF keeps the vertices as one flat list of x and y in turn, so three corners give six
    // numbers.
    const std::vector<double> vertices = Numbers(polygons.front()["/Vertices"]);
    const std::vector<double> expected = {100, 600, 300, 600, 300, 400};
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_NEAR(vertices[i], expected[i], 1.5) << i;
    const std::vector<QJsonObject> lines = WithSubtype(objects, "/Line");
    ASSERT_EQ(lines.size(), 1u);
    // /L holds x1, y1, x2, y2, so entries 0 and 2 are the x values of the two ends.
    const std::vector<double> ends = Numbers(lines.front()["/L"]);
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_NEAR(ends[0], 100, 1.5);
    EXPECT_NEAR(ends[2], 300, 1.5);
}

TEST_F(LineToolsTest, APressOnAnotherPageEndsTheShapeOnItsOwnPage) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "pages.pdf");
    // Shrinks the pages until two are laid out together, so that a point on the second one can be
    // clicked; the check below makes sure of it.
    view_->SetZoom(kZoomCustom, 0.4);
    view_->grab();
    ASSERT_GE(view_->PageItemCount(), 2);
    Choose("Polyline", 1);
    Click(At(100, 600, 0));
    Hover(At(300, 600, 0));
    Click(At(300, 600, 0));
    // The pointer rests here without a click, so this point must not turn up as a third vertex
    // when the shape is ended.
    Hover(At(300, 400, 0));
    Click(At(200, 500, 1));
    ASSERT_EQ(Made(kAnnotPolyLine, 0).size(), 1u);
    // The tolerance is wider than the usual 1.5 because at zoom 0.4 one pixel covers more page
    // units.
    ExpectPoints(Made(kAnnotPolyLine, 0).front(), {{100, 600}, {300, 600}}, 4);
    // The press on the second page only ends the old shape: it neither adds a vertex there nor
    // starts a new shape, as the idle tool confirms.
    EXPECT_TRUE(Made(kAnnotPolyLine, 1).empty());
    EXPECT_FALSE(Tool("Polyline")->IsBusy());

    Choose("Distance");
    Click(At(100, 300, 0));
    Hover(At(300, 300, 0));
    // The first end is on page 0 and this click on page 1, so the dimension never gets its second
    // end. A polyline with two placed vertices was kept; this has nothing to keep.
    Click(At(300, 300, 1));
    EXPECT_TRUE(Made(kAnnotLine, 0).empty()) << "a dimension with one point is dropped";
    EXPECT_TRUE(Made(kAnnotLine, 1).empty());
    EXPECT_FALSE(Tool("Distance")->IsBusy());
}

TEST_F(LineToolsTest, AToolLeftMidShapeTakesTheUnfinishedShapeAway) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "left.pdf");
    // The polygon and perimeter are left with two vertices placed and a third following the
    // pointer, the distance with both ends placed and its leader still open.
    for (const char* tool : {"Polygon", "Perimeter", "Distance"}) {
        Choose(tool);
        Click(At(100, 600));
        Hover(At(300, 600));
        Click(At(300, 600));
        Hover(At(300, 500));
        Choose("Hand");
        // List() may be null, which counts as no annotations. The whole list is counted, so a
        // pop-up left behind would show as well.
        EXPECT_EQ(List() ? List()->GetCount() : 0, 0) << tool;
        // An abandoned shape must not leave an undo step either, or Undo would appear to do
        // nothing.
        EXPECT_FALSE(document_->GetUndoManager()->CanUndo()) << tool;
    }
}

TEST_F(LineToolsTest, EachToolsAnnotationIsOneStepSavedWithItsMeasureAndDrawn) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "all.pdf");
    // The six shapes get separate places on the page, so none is drawn over another and no click
    // lands on an earlier one.
    Choose("Line");
    Drag({At(60, 700), At(260, 700)});
    Choose("Distance");
    Drag({At(300, 700), At(500, 700)});
    // The drag set both ends; this click, 30 units above the line, sets the leader and completes
    // the distance.
    Click(At(400, 730));
    Choose("Polygon");
    ClickShape({{60, 600}, {260, 600}, {160, 500}});
    Choose("Area");
    ClickShape({{300, 600}, {500, 600}, {400, 500}});
    Choose("Polyline");
    ClickShape({{60, 400}, {260, 400}, {160, 300}});
    Choose("Perimeter");
    ClickShape({{300, 400}, {500, 400}, {400, 300}});
    // Each of the three types is made by a plain and a measuring tool, so a full page counts 2 + 2
    // + 2.
    const auto count = [&] {
        return Made(kAnnotLine).size() + Made(kAnnotPolygon).size() + Made(kAnnotPolyLine).size();
    };
    ASSERT_EQ(count(), 6u);
    UndoManager* undo = document_->GetUndoManager();
    // One Undo has to remove exactly one annotation. If a tool recorded its pop-up or its points
    // as a step of their own, the count would lag behind.
    for (size_t left = 6; left > 0; --left) {
        undo->Undo();
        EXPECT_EQ(count(), left - 1);
    }
    EXPECT_EQ(List()->GetCount(), 0) << "the popups go with their annotations";
    for (int i = 0; i < 6; ++i)
        undo->Redo();
    ASSERT_EQ(count(), 6u);

    // The file is written after all six were undone and redone, so it also shows that redo
    // restores what gets saved.
    const QJsonObject objects = Objects(SaveAndDescribe());
    struct Case {
        const char* subtype;
        const char* intent;
        const char* geometry;
    };
    const Case cases[] = {{"/Line", "/RulerDimension", "/L"},
                          {"/Polygon", "/AreaDimension", "/Vertices"},
                          {"/PolyLine", "/PerimeterDimension", "/Vertices"}};
    for (const Case& c : cases) {
        const std::vector<QJsonObject> found = WithSubtype(objects, c.subtype);
        ASSERT_EQ(found.size(), 2u) << c.subtype;
        int measured = 0;
        // The two annotations of a subtype may come in either order; the presence of /IT tells the
        // measured one from the plain one.
        for (const QJsonObject& annotation : found) {
            EXPECT_TRUE(annotation.contains(c.geometry)) << c.subtype;
            EXPECT_TRUE(annotation.contains("/Popup")) << c.subtype;
            if (!annotation.contains("/IT")) {
                EXPECT_FALSE(annotation.contains("/Measure")) << c.subtype;
                continue;
            }
            ++measured;
            EXPECT_EQ(annotation["/IT"].toString(), c.intent);
            const QJsonObject measure = Dict(objects, annotation["/Measure"]);
            EXPECT_EQ(measure["/Type"].toString(), "/Measure") << c.subtype;
            EXPECT_EQ(measure["/Subtype"].toString(), "/RL") << c.subtype;
            const QJsonArray x = measure["/X"].toArray();
            // Stops before x[0] is read from an empty array.
            ASSERT_EQ(x.size(), 1) << c.subtype;
            // A page unit is 1/72 inch and an inch 2.54 cm, so the factor is 0.03528 cm a unit;
            // the 200 unit line comes to about 7.06 cm.
            EXPECT_NEAR(Dict(objects, x[0])["/C"].toDouble(), 2.54 / 72, 1e-4);
            // qpdf's JSON puts "u:" before text strings, so the unit itself is cm.
            EXPECT_EQ(Dict(objects, x[0])["/U"].toString(), "u:cm");
        }
        EXPECT_EQ(measured, 1) << c.subtype;
    }

    // Drawn by another program, the plain line is a red stroke where it was drawn.
    const std::filesystem::path picture = folder_ / "drawn";
    // At 72 dpi one pixel is one page unit, so page x can be used directly as a column, and a row
    // is the page height minus y.
    ASSERT_EQ(
        pelcaro_test::RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", SavedPath(), picture.string()}),
        0);
    // pdftoppm adds the page number and extension to the name it is given.
    QImage drawn(QString::fromStdString(picture.string() + "-1.png"));
    ASSERT_FALSE(drawn.isNull());
    const float height = Item()->GetPage()->GetHeight();
    int red = 0;
    // The line runs from x 60 to 260 at y 700. The scan leaves out 10 units at both ends and takes
    // two rows either side of it, which allows for rounding of the stroke's place.
    for (int x = 70; x < 250; ++x) {
        for (int y = static_cast<int>(height - 702); y <= static_cast<int>(height - 698); ++y) {
            const QColor c = drawn.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
        }
    }
    // 180 columns are scanned, so a stroke one pixel thick gives about 180 red pixels, and 150
    // leaves room for blended ones.
    EXPECT_GT(red, 150) << "the line is drawn along its length";
}

TEST(MeasurePanelLayout, HeightsRowsAndWhatAPointHits) {
    using namespace measure_panel;
    // The area is the one kind with a fill row and stands 48 taller. An open list adds its own
    // height: 451 is 205 plus 246 for the widths.
    EXPECT_EQ(Height(kDistance, kNoList), 205);
    EXPECT_EQ(Height(kPerimeter, kNoList), 205);
    EXPECT_EQ(Height(kArea, kNoList), 253);
    EXPECT_EQ(Height(kDistance, kWidthList), 451);
    EXPECT_EQ(Height(kArea, kOpacityList), 253 + 38 + 104);
    EXPECT_TRUE(RowRect(kDistance, kFillRow).isEmpty()) << "only the area has a fill";

    // Seven swatches fit a colour row; there is no scrolling to the others.
    const QRect border = RowRect(kDistance, kBorderRow);
    // Cells 0 to 6 are shown, 7 to 11 are not.
    for (int cell = 0; cell < 12; ++cell)
        EXPECT_EQ(SwatchShown(border, cell), cell < 7) << cell;

    struct Case {
        int kind;
        // The row whose swatches are shown, or -1 for none. Swatches can be hit only in that row.
        int expanded;
        int list;
        QPoint point;
        int hit;
    };
    const QRect width = RowRect(kDistance, kWidthRow);
    const QRect opacity = RowRect(kArea, kOpacityRow);
    // A hit is a base code plus the row; a colour cell adds 100 times the row and then the cell,
    // so cell 3 of the border row is kHitColorCell + 100 * kBorderRow + 3. The custom cell is 12
    // in the border row but 9 in the fill row. The last two cases use one point, which hits list
    // row 7 only while the list is open.
    const Case cases[] = {
        {kDistance, -1, kNoList, PinRect().center(), kHitPin},
        {kDistance, -1, kNoList, PreviewRect(border).center(), kHitPreview + kBorderRow},
        {kDistance, -1, kNoList, QPoint(60, border.center().y()), kHitNothing},
        {kDistance, kBorderRow, kNoList, SwatchRect(border, 3).center(), kHitColorCell + 100 * kBorderRow + 3},
        {kDistance, kBorderRow, kNoList, SwatchRect(border, 7).center(), kHitNothing},
        {kDistance, kBorderRow, kNoList, CustomCellRect(border).center(), kHitColorCell + 100 * kBorderRow + 12},
        {kArea, kFillRow, kNoList, CustomCellRect(RowRect(kArea, kFillRow)).center(),
         kHitColorCell + 100 * kFillRow + 9},
        {kDistance, -1, kNoList, QPoint(kTrackLeft, width.center().y() + 9), kHitTrack + kWidthRow},
        {kArea, -1, kNoList, ValueBox(opacity).center(), kHitValueBox + kOpacityRow},
        {kDistance, -1, kWidthList, ListRowRect(kDistance, kWidthList, 7).center(), kHitListRow + 7},
        {kDistance, -1, kNoList, ListRowRect(kDistance, kWidthList, 7).center(), kHitNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(c.kind, c.expanded, c.list, c.point), c.hit) << c.point.x() << "," << c.point.y();
    // Values are held to the range: 20 pixels left of the track gives 0, and 5 past its right end
    // gives the maximum of 8. The middle of a track of 8 gives 4.
    EXPECT_EQ(SliderValue(kTrackLeft - 20, 100), 0);
    EXPECT_EQ(SliderValue((kTrackLeft + kTrackRight) / 2, 8), 4);
    EXPECT_EQ(SliderValue(kTrackRight + 5, 8), 8);
}

class MeasurePanelTest : public LineToolsTest {
protected:
    // Sends one event straight to the panel. A move names no button as its cause but has the left
    // one held, as in a drag; a release holds none.
    void Press(QWidget* panel, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
        const bool up = type == QEvent::MouseButtonRelease;
        const bool move = type == QEvent::MouseMove;
        QMouseEvent event(type, QPointF(at), QPointF(panel->mapToGlobal(at)), move ? Qt::NoButton : Qt::LeftButton,
                          up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &event);
    }
    // The measurement panels that exist, of the kind.
    static std::vector<MeasureToolStylePanel*> Panels(int kind) {
        // Qt lists hidden top level widgets too, so a panel is found whether or not it has been
        // shown.
        std::vector<MeasureToolStylePanel*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* panel = dynamic_cast<MeasureToolStylePanel*>(widget);
            if (panel && panel->Kind() == kind)
                found.push_back(panel);
        }
        return found;
    }
};

TEST_F(MeasurePanelTest, EachMeasuringToolLoadsItsOnePanelAndHidesItWhenLeft) {
    using namespace measure_panel;
    struct Case {
        const char* tool;
        int kind;
        int height;
    };
    for (const Case& c :
         {Case{"Distance", kDistance, 205}, Case{"Perimeter", kPerimeter, 205}, Case{"Area", kArea, 253}}) {
        // Choosing, leaving and choosing again would leave two panels if the tool built one each
        // time; the count of 1 shows that it is reused.
        Choose(c.tool);
        Choose("Hand");
        Choose(c.tool);
        ASSERT_EQ(Panels(c.kind).size(), 1u) << c.tool;
        MeasureToolStylePanel* panel = Panels(c.kind).front();
        EXPECT_EQ(panel->height(), c.height) << c.tool;
        // Shown explicitly first, because a panel that was never visible would pass the check
        // below without having been hidden.
        panel->show();
        Choose("Hand");
        EXPECT_FALSE(panel->isVisible()) << c.tool;
    }
    EXPECT_TRUE(Panels(4).empty());
}

TEST_F(MeasurePanelTest, ChoicesAreSavedInTheKindsDefaultsAndTheNextDimensionUsesThem) {
    PELCARO_REQUIRE_CORPUS();
    using namespace measure_panel;
    Open(kFourPages, "panel.pdf");
    Choose("Distance");
    ASSERT_EQ(Panels(kDistance).size(), 1u);
    MeasureToolStylePanel* panel = Panels(kDistance).front();
    panel->show();

    // 8 pt from the width presets.
    const QRect width = RowRect(kDistance, kWidthRow);
    // Pressing the value box opens the list and the panel grows to hold it; a press on a row picks
    // the value, closes the list and shrinks the panel again.
    Press(panel, ValueBox(width).center());
    EXPECT_EQ(panel->OpenList(), kWidthList);
    EXPECT_EQ(panel->height(), 451);
    Press(panel, ListRowRect(kDistance, kWidthList, 7).center());
    EXPECT_EQ(panel->OpenList(), kNoList);
    EXPECT_EQ(panel->height(), 205);
    // Row 7 counts from zero, so it is the eighth preset. Unlike the slider, a choice from the
    // list is stored on the press.
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLine).borderWidth, 8);

    // The opacity slider is saved once, when the button comes up.
    const QRect opacity = RowRect(kDistance, kOpacityRow);
    // The middle of the track, which on a scale of 100 is 50 percent.
    const int half = (kTrackLeft + kTrackRight) / 2;
    Press(panel, QPoint(kTrackLeft + 10, TrackBand(opacity).center().y()));
    Press(panel, QPoint(half, TrackBand(opacity).center().y()), QEvent::MouseMove);
    // During the drag the panel already reads 50 while the defaults still hold 100; the release
    // below carries the value over.
    EXPECT_EQ(panel->OpacityPercent(), 50);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLine).opacityPercent, 100);
    Press(panel, QPoint(half, TrackBand(opacity).center().y()), QEvent::MouseButtonRelease);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLine).opacityPercent, 50);

    // Hovering the border preview shows the swatches; the blue one becomes the colour.
    const QRect border = RowRect(kDistance, kBorderRow);
    // The swatches have to be unfolded before one can be pressed: with the row closed the same
    // point hits nothing.
    Press(panel, PreviewRect(border).center(), QEvent::MouseMove);
    EXPECT_EQ(panel->ExpandedRow(), kBorderRow);
    Press(panel, SwatchRect(border, 4).center());
    // Red is in the low byte, green in the next and blue above: 86 + 111 × 256 + 255 × 65536 =
    // 16740182.
    const int blue = 86 | 111 << 8 | 255 << 16;
    // The colour goes to two places, the host's value for the annotation kind and the stored
    // defaults, and they have to agree.
    EXPECT_EQ(services_.host.GetAnnotKindValue(kAnnotLine), blue);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLine).borderColor, blue);

    // What was saved comes back after a restart.
    AnnotSettings::FreeInstance();
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLine).borderWidth, 8);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLine).opacityPercent, 50);

    // Distance is still the current tool, so the drag sets the two ends and the click the leader.
    // The new dimension has to take all three choices made above.
    Drag({At(100, 600), At(300, 600)});
    Click(At(200, 640));
    ASSERT_EQ(Made(kAnnotLine).size(), 1u);
    IPDF_Annot* dimension = Made(kAnnotLine).front();
    int color = 0;
    ASSERT_TRUE(dimension->GetColor(&color));
    EXPECT_EQ(color, blue);
    EXPECT_EQ(dimension->GetBorderWidth(), 8);
    // 50 percent is held by the annotation as a fraction, compared with a little slack for
    // rounding.
    EXPECT_NEAR(dimension->GetOpacity(), 0.5f, 0.01f);
}

}  // namespace
