// The mind map: where the tree puts each node, how a new tree is fitted and zoomed, how the
// wheel scrolls, and the image it exports, checked by an independent reader.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QScrollBar>

#include <string>
#include <vector>

#include "ai/mindmap/MindMapLayout.h"
#include "ai/mindmap/MindMapView.h"
#include "app/ui/qt_app.h"
#include "support/test_env.h"

namespace {

// The nodes as "id@level,row" in node order.
std::string Placement(const MindMapLayout& layout) {
    // Nodes are listed in the order the layout holds them, not by row, so the text also pins that
    // order: the root first, then the items as given.
    std::string out;
    for (const MindMapNode& node : layout.nodes) {
        if (!out.empty())
            out += ' ';
        out += (node.id == QString::fromUtf16(mindmap::kRootId) ? std::string("root") : node.id.toStdString()) + "@" +
               std::to_string(node.level) + "," + std::to_string(node.row);
    }
    return out;
}

// Each item is an id, a label and a parent id, where an empty parent means the root. Levels and
// rows count from 0, so maxLevel 2 stands for three columns.
struct LayoutCase {
    const char* name;
    std::vector<MindMapItem> items;
    const char* placement;
    int maxLevel;
    int maxRow;
};

TEST(MindMapLayout, PlacesEachNodeByItsParents) {
    // Leaves take the next free row from top to bottom, and a parent sits in the middle of its
    // children, rounded down. In the uneven case a1 to a3 take rows 0 to 2, so a gets 1; b takes
    // 3, and the root lies between 1 and 3 on row 2. A node that cannot be reached from the root
    // stays in the list at level 0, row 0, and uses up no row.
    const LayoutCase cases[] = {
        {"three children of the root",
         {{"a", "A", ""}, {"b", "B", ""}, {"c", "C", ""}},
         "root@0,1 a@1,0 b@1,1 c@1,2",
         1,
         2},
        {"two parents of one leaf each and a leaf",
         {{"p", "P", ""}, {"x", "X", "p"}, {"y", "Y", "p"}, {"q", "Q", ""}},
         "root@0,1 p@1,0 x@2,0 y@2,1 q@1,2",
         2,
         2},
        {"a parent after its child", {{"x", "X", "p"}, {"p", "P", ""}}, "root@0,0 x@2,0 p@1,0", 2, 0},
        {"duplicate ids: the first is the parent",
         {{"d", "D1", ""}, {"d", "D2", ""}, {"k", "K", "d"}},
         "root@0,0 d@1,0 d@1,1 k@2,0",
         2,
         1},
        {"a parent that names nothing hangs from the root",
         {{"a", "A", "ghost"}, {"b", "B", ""}},
         "root@0,0 a@1,0 b@1,1",
         1,
         1},
        {"the root may be named as parent", {{"a", "A", "__mind_root__"}}, "root@0,0 a@1,0", 1, 0},
        {"a node naming itself is never placed", {{"a", "A", ""}, {"s", "S", "s"}}, "root@0,0 a@1,0 s@0,0", 1, 0},
        {"a loop is never placed",
         {{"a", "A", "b"}, {"b", "B", "a"}, {"c", "C", ""}},
         "root@0,0 a@0,0 b@0,0 c@1,0",
         1,
         0},
        {"uneven subtrees",
         {{"a", "A", ""}, {"a1", "", "a"}, {"a2", "", "a"}, {"a3", "", "a"}, {"b", "B", ""}},
         "root@0,2 a@1,1 a1@2,0 a2@2,1 a3@2,2 b@1,3",
         2,
         3},
    };
    for (const LayoutCase& c : cases) {
        const MindMapLayout layout = BuildMindMap(QStringLiteral("Title"), c.items);
        EXPECT_EQ(Placement(layout), c.placement) << c.name;
        EXPECT_EQ(layout.maxLevel, c.maxLevel) << c.name;
        EXPECT_EQ(layout.maxRow, c.maxRow) << c.name;
    }
}

TEST(MindMapLayout, SizesBoxesContentAndTheExportedImage) {
    const MindMapLayout empty = BuildMindMap(QString(), {});
    // The root exists even without a title or items.
    ASSERT_EQ(empty.nodes.size(), 1u);
    EXPECT_EQ(empty.ContentSize(), QSize(400, 66));

    // No nodes are added: the sizes follow from maxLevel and maxRow alone.
    MindMapLayout layout;
    layout.maxLevel = 2;
    layout.maxRow = 5;
    // Columns are 200 wide and rows 34 high. The content has one column more than the tree, (2 +
    // 2) * 200 = 800, and its height is 6 * 34 + 32 = 236.
    EXPECT_EQ(layout.ContentSize(), QSize(800, 236));
    // The tree ends 16 pixels past its last box: 2 * 200 + 16 + 168 + 16 = 600 wide and 5 * 34 +
    // 16 + 32 + 16 = 234 high.
    EXPECT_EQ(layout.TreeSize(), QSize(600, 234));
    EXPECT_EQ(MindMapExportSize(layout), QSize(1600, 472));
    // Level 2 starts at 2 * 200 + 16 = 416 and row 3 at 3 * 34 + 16 = 118.
    EXPECT_EQ(layout.BoxOf(MindMapNode{"n", "N", "", 2, 3}), QRectF(416, 118, 168, 32));
}

TEST(MindMapLayout, AParentThatNamesNothingGetsNoEdge) {
    const MindMapLayout layout =
        BuildMindMap(QStringLiteral("T"), {{"a", "A", ""}, {"b", "B", "ghost"}, {"c", "C", "a"}});
    EXPECT_EQ(layout.ParentIndex(0), -1);
    EXPECT_EQ(layout.ParentIndex(1), 0);
    // b is placed under the root like a, but its parent index is -1, the same as the root's own.
    // Code that walks up the parents must therefore take -1 to mean "no edge" and not "this is the
    // root".
    EXPECT_EQ(layout.ParentIndex(2), -1);
    EXPECT_EQ(layout.ParentIndex(3), 1);
}

TEST(MindMapZoom, FitsStepsAndScrollsByTheRules) {
    struct FitCase {
        QSize client, tree;
        double zoom;
    };
    // Two pixels of the view are kept free before dividing: (602 - 2) / 1000 = 0.6 for the width
    // and (200 - 2) / 330 = 0.6 for the height. The smaller of the two ratios is then held between
    // 0.4 and 0.9.
    const FitCase fits[] = {
        {{500, 300}, {400, 100}, 0.9},    // room to spare: never above 0.9
        {{100, 300}, {1000, 100}, 0.4},   // never below 0.4
        {{602, 1000}, {1000, 100}, 0.6},  // the width decides
        {{1000, 200}, {600, 330}, 0.6},   // the height decides
        {{1, 400}, {400, 100}, 0.75},     // no view yet: unchanged
        {{400, 0}, {400, 100}, 0.75},
    };
    // 0.75 is the zoom before the fit. No fitted case expects it, so it shows up only where the
    // fit is left undone.
    for (const FitCase& c : fits)
        EXPECT_DOUBLE_EQ(FitMindMapZoom(c.client, c.tree, 0.75), c.zoom)
            << c.client.width() << "x" << c.client.height();

    // Steps are 0.2, so four of them reach 3.0 and the fifth must stay there.
    double zoom = 2.2;
    for (int step = 0; step < 5; ++step)
        zoom = StepMindMapZoom(zoom, true);
    EXPECT_DOUBLE_EQ(zoom, 3.0);
    // A full step would give 0.3; the result stops at the lower limit instead.
    EXPECT_DOUBLE_EQ(StepMindMapZoom(0.5, false), 0.4);
    EXPECT_DOUBLE_EQ(StepMindMapZoom(0.4, false), 0.4);

    struct WheelCase {
        int delta, scroll;
    };
    // One notch is 120 and scrolls 102 pixels, three rows of 34, against the sign of the delta.
    // Only whole notches count, rounded toward zero: 359 holds two of them and gives -204, and 60
    // in either direction gives nothing.
    const WheelCase wheels[] = {{60, 0}, {-60, 0}, {-240, 204}, {120, -102}, {359, -204}};
    for (const WheelCase& c : wheels)
        EXPECT_EQ(MindMapWheelScroll(c.delta), c.scroll) << c.delta;
}

class MindMapViewTest : public ::testing::Test {
protected:
    // view_ is a member and so is built before SetUp runs; a widget needs the application object
    // first, which is why it is made here.
    static void SetUpTestSuite() { EnsureQtApplication(); }
    void SetUp() override {
        view_.resize(500, 300);
        view_.show();
        // Lets the pending show and resize events arrive, so that the view has its real size
        // before a test fits a tree into it.
        QCoreApplication::processEvents();
    }
    // A tree of columns 0..2 and rows 0..5.
    void SetSixLeafTree() {
        // The leaves a1 to c2 take rows 0 to 5, which puts a, b and c on rows 0, 2 and 4 and the
        // root on row 2. The tree is 600 x 234 and its export 1600 x 472; tests below rely on
        // these numbers.
        view_.SetTree(QStringLiteral("Annual report"), {{"a", "Results", ""},
                                                        {"a1", "Revenue grew", "a"},
                                                        {"a2", "Costs fell", "a"},
                                                        {"b", "Outlook", ""},
                                                        {"b1", "New markets", "b"},
                                                        {"b2", "Hiring", "b"},
                                                        {"c", "Risks", ""},
                                                        {"c1", "Currency", "c"},
                                                        {"c2", "Supply", "c"}});
    }
    MindMapView view_;
};

TEST_F(MindMapViewTest, ANewTreeIsFittedAndZoomStaysWithinItsLimits) {
    // The zoom of a view that has had no tree yet.
    EXPECT_DOUBLE_EQ(view_.Zoom(), 0.9);
    SetSixLeafTree();
    EXPECT_EQ(view_.Layout().maxLevel, 2);
    EXPECT_EQ(view_.Layout().maxRow, 5);
    // 600 wide in a view about 500 wide: fitted below 0.9.
    EXPECT_LT(view_.Zoom(), 0.9);
    EXPECT_GE(view_.Zoom(), 0.4);
    // Twenty steps of 0.2 cover more than the whole range from 0.4 to 3.0, so the end is reached
    // from whatever zoom the fit chose.
    for (int step = 0; step < 20; ++step)
        view_.ZoomBy(true);
    EXPECT_DOUBLE_EQ(view_.Zoom(), 3.0);
    // Zoomed in, every part of the tree can be scrolled into view.
    view_.horizontalScrollBar()->setValue(view_.horizontalScrollBar()->maximum());
    // Scrolled fully right, the view's right edge meets the tree's edge at 600 * 3.0 = 1800, with
    // no strip cut off and none left over.
    EXPECT_EQ(view_.ScrollOffset().x() + view_.viewport()->width(), static_cast<int>(600 * 3.0));
    view_.HandleWheel(Qt::NoModifier, -240);
    // At zoom 3.0 the tree is 234 * 3 = 702 pixels high in a view of at most 300, so two notches
    // can scroll their full 204 without being stopped at the end.
    EXPECT_EQ(view_.ScrollOffset().y(), 204);
    // With Control held the wheel zooms instead: one notch down is one step, from 3.0 to 2.8.
    view_.HandleWheel(Qt::ControlModifier, -120);
    EXPECT_NEAR(view_.Zoom(), 2.8, 1e-9);
}

// A tree smaller than the view sits in its middle, not in a corner; until the user zooms it
// is fitted again when the view is resized (the panel was narrow when the map came).
TEST_F(MindMapViewTest, ASmallTreeIsCentredAndRefittedUntilTheUserZooms) {
    view_.resize(120, 300);
    QCoreApplication::processEvents();
    SetSixLeafTree();
    // (120 - 2) / 600 is about 0.2, well below the limit.
    EXPECT_DOUBLE_EQ(view_.Zoom(), 0.4) << "narrow: the smallest zoom";
    view_.resize(1400, 900);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view_.Zoom(), 0.9) << "wide again: fitted again";
    const QSize content = view_.Layout().TreeSize();
    const QPoint origin = view_.TreeOrigin();
    const QSize client = view_.viewport()->size();
    // The origin is in whole pixels, so half a pixel may be lost in the division; hence the
    // tolerance of 1.
    EXPECT_NEAR(origin.x(), (client.width() - content.width() * 0.9) / 2, 1.0);
    EXPECT_NEAR(origin.y(), (client.height() - content.height() * 0.9) / 2, 1.0);
    view_.ZoomBy(false);
    // A new fit at this size would give 0.9 again, since 598 / 600 is above the cap. Only a kept
    // zoom can show 0.7, one step below 0.9.
    view_.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_NEAR(view_.Zoom(), 0.7, 1e-9) << "the user's zoom stays";
}

// A new map fills the view it lands in: as large as the view lets the whole tree be, with as
// much room left on either side (a tall narrow panel, a wide low one).
TEST_F(MindMapViewTest, ANewTreeFillsTheViewWholeAndCentred) {
    // Twenty leaves under the root make two columns and twenty rows, a tree of 400 x 710.
    std::vector<MindMapItem> manyLeaves;
    for (int leaf = 0; leaf < 20; ++leaf)
        manyLeaves.push_back({QString::number(leaf), QStringLiteral("Point %1").arg(leaf), QString()});
    struct Case {
        QSize view;
        bool tall;
    };
    // The sizes are chosen so that neither zoom limit takes part: the first view is decided by its
    // width, about 398 / 600 = 0.66, the second by its height, about 398 / 710 = 0.56. At a limit
    // the tree would overflow or leave both sides open.
    const Case cases[] = {{{400, 700}, false}, {{1000, 400}, true}};
    for (const Case& c : cases) {
        view_.resize(c.view);
        QCoreApplication::processEvents();
        if (c.tall)
            view_.SetTree(QStringLiteral("Agenda"), manyLeaves);
        else
            SetSixLeafTree();
        const QSize client = view_.viewport()->size();
        const QSizeF shown = QSizeF(view_.Layout().TreeSize()) * view_.Zoom();
        EXPECT_LE(shown.width(), client.width()) << c.view.width();
        EXPECT_LE(shown.height(), client.height()) << c.view.width();
        // Both differences are zero or less here, so the larger one belongs to the tighter side.
        // The 3 pixels cover the two that the fit keeps free, and rounding.
        EXPECT_GE(std::max(shown.width() - client.width(), shown.height() - client.height()), -3.0)
            << "one side of the view is filled: " << c.view.width();
        const QPoint origin = view_.TreeOrigin();
        EXPECT_NEAR(origin.x(), (client.width() - shown.width()) / 2, 1.0) << c.view.width();
        EXPECT_NEAR(origin.y(), (client.height() - shown.height()) / 2, 1.0) << c.view.width();
    }
}

// Before anything runs the welcome text stands alone; the arc turns only while a map is made.
TEST_F(MindMapViewTest, TheArcShowsOnlyWhileBusy) {
    view_.SetStatusText(QStringLiteral("Make a mind map of the document"));
    // Finds the arc by its colour, counting pixels that are strongly blue with little red and
    // green. A change to the arc's colour, or a similar blue elsewhere in the view, has to be
    // matched by these thresholds.
    const auto arcPixels = [this] {
        const QImage shot = view_.viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 150 && c.green() < 130)
                    ++count;
            }
        return count;
    };
    // Also the baseline for the next count: the welcome text itself contributes no such pixels.
    EXPECT_EQ(arcPixels(), 0);
    view_.SetBusy(true);
    EXPECT_GT(arcPixels(), 5);
}

TEST_F(MindMapViewTest, TheToolbarAnswersOnlyOverAMap) {
    // ButtonRect gives the button a place even while there is no map, so the same point can be
    // tried before and after the tree is set.
    const QPoint zoomIn = view_.ButtonRect(MindMapView::kZoomInButton).center();
    EXPECT_EQ(view_.HitTestToolbar(zoomIn), MindMapView::kNoButton);
    SetSixLeafTree();
    EXPECT_EQ(view_.HitTestToolbar(zoomIn), MindMapView::kZoomInButton);
    EXPECT_EQ(view_.HitTestToolbar(view_.ButtonRect(MindMapView::kExportButton).center()), MindMapView::kExportButton);
    EXPECT_EQ(view_.HitTestToolbar(QPoint(250, 20)), MindMapView::kNoButton);
}

TEST_F(MindMapViewTest, ExportsAPngOfTwiceTheDrawingSize) {
    EXPECT_EQ(view_.ExportFileName(), QStringLiteral("mindmap.png"));
    view_.SetExportBaseName(QStringLiteral("report-mindmap"));
    EXPECT_EQ(view_.ExportFileName(), QStringLiteral("report-mindmap.png"));

    const std::filesystem::path folder = pelcaro_test::NewTempFolder("mindmap");
    const QString path = QString::fromStdString((folder / "map.png").string());
    // Comes before SetSixLeafTree on purpose, while the view still has nothing to draw.
    EXPECT_FALSE(view_.WritePng(path)) << "no map, no image";
    SetSixLeafTree();
    ASSERT_TRUE(view_.WritePng(path));

    // The size is read by the file tool and not by Qt, which wrote the image. The tool has to be
    // on the PATH, or the wait below fails.
    QProcess file;
    file.start(QStringLiteral("file"), {path});
    ASSERT_TRUE(file.waitForFinished());
    EXPECT_NE(file.readAllStandardOutput().indexOf("PNG image data, 1600 x 472"), -1);
    const QImage image(path);
    // The dark ground in a corner, a lighter root box where the root sits (column 0, row 2).
    EXPECT_EQ(image.pixelColor(2, 2).rgb(), QColor(0x0B, 0x14, 0x24).rgb());
    // The middle of the root box, in drawing units doubled for the export: x is the margin 16 plus
    // half the box width 84, y is two rows of 34 plus the margin 16 and half the box height 16.
    // Both give 100, so pixel (200, 200).
    EXPECT_NE(image.pixelColor(2 * (16 + 84), 2 * (2 * 34 + 32)).rgb(), QColor(0x0B, 0x14, 0x24).rgb());
}

// A map too tall for one image cannot be exported: the file already at the path stays as it was.
TEST_F(MindMapViewTest, AFailedExportLeavesTheFileThatWasThere) {
    // 3000 rows make a drawing 3000 * 34 + 32 = 102032 high, and the export doubles that to 204064
    // pixels.
    std::vector<MindMapItem> leaves;
    for (int leaf = 0; leaf < 3000; ++leaf)
        leaves.push_back({QStringLiteral("n%1").arg(leaf), QStringLiteral("Leaf %1").arg(leaf), QString()});
    view_.SetTree(QStringLiteral("Root"), leaves);
    const std::filesystem::path path = pelcaro_test::NewTempFolder("mindmap-keep") / "map.png";
    // Written before the export, so that an export which opened or emptied the target before it
    // failed would be noticed.
    pelcaro_test::WriteFile(path, "earlier export");
    EXPECT_FALSE(view_.WritePng(QString::fromStdString(path.string())));
    EXPECT_EQ(pelcaro_test::ReadFile(path), "earlier export");
}

}  // namespace
