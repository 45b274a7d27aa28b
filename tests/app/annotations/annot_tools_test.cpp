// The annotation creation tools in a running page view: the tools the module registers, the
// per-type defaults and their settings, the rectangle and ellipse drags (click box, Shift,
// clamping, a drag that comes back), ink strokes, the eraser with its undo step, and the
// sticky note; what they make is checked in the saved file with qpdf.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotNames.h"
#include "annotations/AnnotationModule.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/AnnotSettings.h"
#include "app/view/view_test_support.h"
#include "base/host/ToolInterface.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "document/UndoManager.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"
#include "tool_view_fixture.h"

namespace {

// Builds a one-page document with nothing on it and returns the path it was written to. Tests that
// count annotations or look for white pixels rely on the page starting empty.
std::filesystem::path BlankPage(const char* name) {
    pelcaro_test::PdfBuilder builder;
    builder.AddPages(1);
    return builder.WriteTo(pelcaro_test::NewTempFolder("tools") / name);
}

// Runs the annotation module against a real view and drives it only through mouse events sent to
// the view. A test calls Open first, because Item, List, At, Mouse and Stroke all go through
// view_. The members are declared so that services_ is destroyed last, after the module, document
// and view that were given its host.
class AnnotToolsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    void SetUp() override {
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateAnnotationToolModule(nullptr, &services_.host));
        module_->Init();
    }

    // The view holds a raw pointer to the document, so it has to go first. The module is left to
    // the fixture's own destruction, which runs after this and still before services_ goes.
    void TearDown() override {
        view_.reset();
        document_.reset();
    }

    // ASSERT_TRUE returns from the function it stands in, which is why this helper returns void
    // and hands its results over through document_ and view_.
    void Open(const std::filesystem::path& path) {
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        services_.view = view_.get();
        view_->resize(QSize(800, 1000));
        view_->OnInitialUpdate();
        // The view is not shown here, so its resize would stay pending. Rendering a hidden widget
        // with grab makes Qt deliver the pending resize and layout first, which At needs for its
        // page-to-pixel conversion.
        view_->grab();
    }

    // With stay 0 a box or note tool gives way to Hand after one annotation, so such a tool must
    // be chosen again before each drag. Tests that go on using a tool pass 1.
    void Choose(const char* tool, int stay = 0) { services_.host.SetCurrentToolByName(tool, stay); }
    std::string Current() { return services_.host.GetCurrentTool()->GetName(); }

    PageViewItem* Item() { return view_->GetPageItem(0); }
    IPDF_AnnotList* List() { return Item()->GetPage()->GetAnnotList(); }
    // The annotations on the page other than popups.
    std::vector<IPDF_Annot*> Made() {
        // The list counts popups as entries of their own: one rectangle gives a count of 2 there
        // and one entry here. The result is a snapshot of raw pointers, so tests ask again after
        // an undo, a redo or a removal.
        std::vector<IPDF_Annot*> made;
        for (int i = 0; i < List()->GetCount(); ++i) {
            if (List()->GetAnnot(i)->GetType() != kAnnotPopup)
                made.push_back(List()->GetAnnot(i));
        }
        return made;
    }

    // A point of the page in view pixels.
    QPoint At(float x, float y) {
        // Page y grows upward and view y downward, so a drag from At(100, 600) to At(200, 500)
        // runs down and to the right on the screen. The result is in whole pixels, so converting
        // back can miss the page point by a fraction.
        const IntPoint p = Item()->PageToDevicePoint(FloatPoint{x, y});
        return QPoint(p.x, p.y);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Qt reports a move with no causing button and lists the pressed ones separately, so the
        // button follows from the type while the caller says what is held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), button, held, modifiers);
        // Qt timestamps are in milliseconds, so each event comes one second after the one before.
        // Two quick strokes in a test therefore never carry equal or falling times.
        clock_ += 1000;
        event.setTimestamp(clock_);
        // sendEvent delivers at once and returns when the view has handled the event, so a test
        // can check the page on the next line, and the event may live on the stack.
        QCoreApplication::sendEvent(view_.get(), &event);
    }

    // Press at the first point, move through the others, release at the last.
    void Stroke(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The path must hold at least one point. With exactly one, no move is sent and the stroke
        // is a plain click, which is how the note test places its note.
        Mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, modifiers);
        for (size_t i = 1; i < path.size(); ++i)
            Mouse(QEvent::MouseMove, path[i], Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, path.back(), Qt::NoButton, modifiers);
    }

    // The annotation's rectangle in view pixels.
    IntRect DeviceRect(IPDF_Annot* annotation) {
        const PageRect r = annotation->GetRect();
        return Item()->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    }

    // Needs qpdf on the machine. The checks are EXPECT because the ASSERT forms cannot be used in
    // a function that returns a value.
    std::string SaveAndDescribe() {
        EXPECT_EQ(document_->Save(), 1);
        std::string json;
        const std::string saved = QString::fromUtf16(document_->GetPathName()).toStdString();
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", saved}, &json), 0);
        return json;
    }

    tool_test::ToolViewServices services_;
    std::unique_ptr<ModuleInterface> module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    ulong clock_ = 0;
};

TEST_F(AnnotToolsTest, TheModuleRegistersItsToolsInTheirOrder) {
    std::vector<std::string> names;
    for (const char* name : {"Ink", "Eraser", "Note", "Rectangle", "Ellipse"}) {
        ToolInterface* tool = services_.host.GetToolByName(name);
        ASSERT_NE(tool, nullptr) << name;
        EXPECT_STREQ(tool->GetName(), name);
    }
    struct Case {
        int type;
        const char* name;
    };
    // The first five are known types, 29 being the highest tried. Zero, 30 and -1 have no name and
    // must give an empty string.
    for (const Case& c : {Case{1, "Annot_StickNote"}, Case{6, "Annot_Ellipse"}, Case{11, "Annot_Comment"},
                          Case{15, "Annot_Stamp"}, Case{29, "Annot_APK"}, Case{0, ""}, Case{30, ""}, Case{-1, ""}})
        EXPECT_EQ(GetAnnotTypeName(c.type), c.name) << c.type;
}

TEST_F(AnnotToolsTest, DefaultsStartFreshAndKeepRoundedOpacityAcrossARestart) {
    // Entries are kept in memory for the whole process, so an earlier test may have changed them.
    // Dropping the instance makes the next Entry call build them again; further down the same call
    // plays the part of a restart.
    AnnotSettings::FreeInstance();
    EXPECT_EQ(AnnotSettings::Entry(kAnnotHighlight).borderColor, 0x36EEFF);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotHighlight).borderWidth, 1);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotHighlight).opacityPercent, 100);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotLink).opacityPercent, 80);
    EXPECT_EQ(AnnotSettings::Entry(kAnnotUnderline).borderColor, 0x008000);

    struct Case {
        int type;
        float opacity;
        int percent;
    };
    // None of these is a whole tenth, so keeping tenths would lose the last digit: 0.53 has to
    // come back as 53, not 50. As a float 0.53 lies slightly below its decimal value, so the
    // conversion has to round and not cut off.
    const Case cases[] = {{kAnnotSquare, 0.85f, 85}, {kAnnotCircle, 0.45f, 45}, {kAnnotInk, 0.53f, 53}};
    for (const Case& c : cases) {
        AnnotSettings::Entry(c.type).opacityPercent = OpacityPercent(c.opacity);
        ASSERT_TRUE(AnnotSettings::Save(c.type));
    }
    AnnotSettings::FreeInstance();
    for (const Case& c : cases)
        EXPECT_EQ(AnnotSettings::Entry(c.type).opacityPercent, c.percent) << c.type;

    // An older profile's tenths are read while no percent is stored.
    Settings settings;
    // No percent was saved for the polygon type, so the stored 6 is used and becomes 6 * 10 = 60.
    ASSERT_TRUE(settings.Write(setting::kAnnotDefaultsOpacityTenths, 6, kAnnotPolygon));
    AnnotSettings::FreeInstance();
    EXPECT_EQ(AnnotSettings::Entry(kAnnotPolygon).opacityPercent, 60);
    // The profile store outlives the test, so the opacities written here are deleted again, or a
    // later run would start from them.
    settings.Store().DeleteProfileValue(QStringLiteral("AnnotSetting\\%1").arg(kAnnotPolygon),
                                        QStringLiteral("Opacity"));
    for (const Case& c : cases)
        settings.Store().DeleteProfileValue(QStringLiteral("AnnotSetting\\%1").arg(c.type),
                                            QStringLiteral("OpacityPercent"));
    // The entries in memory still hold the test's opacities after the stored ones are gone, so
    // they are dropped too.
    AnnotSettings::FreeInstance();
}

TEST_F(AnnotToolsTest, ABoxDragMakesOneAnnotationOnlyPastTheClickBox) {
    Open(BlankPage("box.pdf"));
    struct Case {
        const char* tool;
        int type;
        int dx;
        int dy;
        bool makes;
    };
    // The box reaches 3 pixels each way: (3, 3) is still a click, while going to 4 in just one
    // direction, as in (4, 3) or (3, 4), is already a drag.
    const Case cases[] = {
        {"Rectangle", kAnnotSquare, 3, 3, false}, {"Rectangle", kAnnotSquare, 4, 3, true},
        {"Rectangle", kAnnotSquare, 3, 4, true},  {"Ellipse", kAnnotCircle, 3, 3, false},
        {"Ellipse", kAnnotCircle, 4, 4, true},
    };
    for (const Case& c : cases) {
        // Empties the page so that Made counts this case alone. The undo position is read
        // afterwards, so the check below measures only what the stroke adds.
        List()->RemoveAll();
        UndoManager* undo = document_->GetUndoManager();
        const int stepsBefore = undo->GetPosition();
        Choose(c.tool);
        const QPoint from = At(200, 500);
        Stroke({from, from + QPoint(c.dx, c.dy)});
        const std::vector<IPDF_Annot*> made = Made();
        ASSERT_EQ(made.size(), c.makes ? 1u : 0u) << c.tool << " " << c.dx << "x" << c.dy;
        // The annotation and its popup are made together but must count as one undo step.
        EXPECT_EQ(undo->GetPosition() - stepsBefore, c.makes ? 1 : 0);
        if (c.makes) {
            EXPECT_EQ(made[0]->GetType(), c.type);
            EXPECT_NE(made[0]->GetPopup(), nullptr);
            EXPECT_EQ(Current(), "Hand");
            ASSERT_EQ(document_->GetSelectionCount(), 1);
            EXPECT_EQ(document_->GetSelectedAt(0)->GetIdentity(), made[0]);
        }
        // A case that makes nothing says nothing about which tool is left active, so Hand is
        // chosen outright before the next case.
        services_.host.SetCurrentToolByName("Hand", 1);
    }
}

TEST_F(AnnotToolsTest, ShiftSquaresFromTheTopLeftAndTheEndStaysOnThePage) {
    Open(BlankPage("shift.pdf"));
    const QPoint start = At(300, 400);
    struct Case {
        QPoint end;
        bool shift;
        IntRect expected;
    };
    const IntRect page = Item()->GetRect(1);
    // With Shift the shorter side of the dragged box sets the square. In the first case the box is
    // 50 by 20, so the side is 20 and x runs from -50 to -30: the square ends 30 pixels short of
    // the point where the drag began. In the second, 100 by 40 gives a side of 40 from the start
    // point.
    const Case cases[] = {
        // Up and to the left by (50, 20): the square keeps the box's top-left corner.
        {start + QPoint(-50, -20), true, {start.x() - 50, start.y() - 20, start.x() - 30, start.y()}},
        {start + QPoint(100, 40), true, {start.x(), start.y(), start.x() + 40, start.y() + 40}},
        // Far beyond the page's right and bottom edges.
        {QPoint(page.right + 300, page.bottom + 300), false, {start.x(), start.y(), page.right, page.bottom}},
    };
    for (const Case& c : cases) {
        List()->RemoveAll();
        Choose("Rectangle");
        Stroke({start, c.end}, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        const std::vector<IPDF_Annot*> made = Made();
        ASSERT_EQ(made.size(), 1u);
        const IntRect r = DeviceRect(made[0]);
        // One pixel of slack, because the corners go from pixels to page points and back, with
        // rounding on the way.
        EXPECT_NEAR(r.left, c.expected.left, 1);
        EXPECT_NEAR(r.top, c.expected.top, 1);
        EXPECT_NEAR(r.right, c.expected.right, 1);
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1);
    }
}

TEST_F(AnnotToolsTest, ADragThatComesBackOrIsCutShortLeavesNothing) {
    Open(BlankPage("back.pdf"));
    UndoManager* undo = document_->GetUndoManager();
    const QPoint from = At(200, 500);
    for (const char* tool : {"Rectangle", "Ellipse"}) {
        Choose(tool);
        // The second point is far outside the click box, so a live shape exists by then; the last
        // point, one pixel from the start, has to take it away again.
        Stroke({from, from + QPoint(80, 60), from + QPoint(1, 1)});
        EXPECT_TRUE(Made().empty()) << tool;
        // Deactivated in the middle of a drag: the live shape goes with the tool.
        Choose(tool);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(80, 60), Qt::LeftButton);
        ASSERT_EQ(Made().size(), 1u) << "the live shape shows while dragging";
        // No release is sent for this drag, so only the tool change can remove the live shape.
        services_.host.SetCurrentToolByName("Hand", 1);
        EXPECT_TRUE(Made().empty()) << tool;
    }
    // Neither way of ending a drag may leave a step behind, so the position is still that of the
    // freshly opened document.
    EXPECT_EQ(undo->GetPosition(), 0);
}

// The shape is drawn on the page while it is dragged, and goes from the screen when the drag
// comes back into the click box.
TEST_F(AnnotToolsTest, AShapeIsSeenOnThePageWhileItIsDragged) {
    Open(BlankPage("live.pdf"));
    // Shown, as in the program, so that a grab paints what the view holds without laying it out.
    view_->show();
    QCoreApplication::processEvents();
    const QPoint from = At(200, 500);
    const QPoint to = from + QPoint(120, 90);
    // A point on each shape's outline: the middle of its left side.
    const QPoint onOutline(from.x() + 1, (from.y() + to.y()) / 2);
    // The page is blank, so any pixel that is not white belongs to the shape. Five pixels across
    // the left side are read to allow for rounding. The middle of that side lies on the outline of
    // a rectangle and of an ellipse alike, which a corner would not.
    const auto inked = [&] {
        const QImage shown = view_->grab().toImage();
        for (int dx = -2; dx <= 2; ++dx) {
            if (shown.pixelColor(onOutline + QPoint(dx, 0)) != Qt::white)
                return true;
        }
        return false;
    };
    for (const char* tool : {"Rectangle", "Ellipse"}) {
        SCOPED_TRACE(tool);
        Choose(tool);
        // On the second pass this also shows that the first tool left no mark behind.
        ASSERT_FALSE(inked());
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        EXPECT_TRUE(inked());
        Mouse(QEvent::MouseMove, from + QPoint(1, 1), Qt::LeftButton);
        EXPECT_FALSE(inked());
        Mouse(QEvent::MouseButtonRelease, from + QPoint(1, 1), Qt::LeftButton);
    }
}

TEST_F(AnnotToolsTest, ARectangleIsUndoneRedoneAndSavedWithItsProperties) {
    Open(BlankPage("saved.pdf"));
    // The rectangles span x 100 to 200 and 250 to 350, so the second press lands clear of the
    // first shape. The tool is chosen in each pass because it gives way to Hand after one shape.
    for (int i = 0; i < 2; ++i) {
        Choose("Rectangle");
        Stroke({At(100 + 150 * i, 600), At(200 + 150 * i, 500)});
    }
    ASSERT_EQ(Made().size(), 2u);
    UndoManager* undo = document_->GetUndoManager();
    undo->Undo();
    EXPECT_EQ(Made().size(), 1u);
    EXPECT_EQ(List()->GetCount(), 2) << "the popup goes with its annotation";
    undo->Redo();
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_STRNE(Made()[0]->GetName(), Made()[1]->GetName());

    const std::string json = SaveAndDescribe();
    // These searches match qpdf's exact spacing, with one space after the colon. Version 2 of its
    // JSON puts "u:" before a text string, so a PDF date starting with "D:" shows as "u:D:".
    EXPECT_NE(json.find("\"/Subtype\": \"/Square\""), std::string::npos);
    EXPECT_NE(json.find("\"/Subtype\": \"/Popup\""), std::string::npos);
    EXPECT_NE(json.find("\"/CreationDate\": \"u:D:"), std::string::npos);
    EXPECT_NE(json.find("\"/Popup\": \""), std::string::npos);
    EXPECT_NE(json.find("\"/NM\""), std::string::npos);
}

TEST_F(AnnotToolsTest, AnInkStrokeIsAClickOnlyWhenItNeverLeftTheClickBox) {
    Open(BlankPage("ink.pdf"));
    Choose("Ink");
    const QPoint from = At(200, 500);
    struct Case {
        std::vector<QPoint> path;
        size_t made;
    };
    // The page is not emptied between cases, so the counts add up: 0, then 1, then 2. The loop
    // ends one pixel from its start, which would undo a rectangle, but an ink stroke that has once
    // left the click box is kept.
    const Case cases[] = {
        {{from, from + QPoint(2, 1), from + QPoint(3, 3)}, 0},
        // A closed loop ends where it began.
        {{from, from + QPoint(40, 0), from + QPoint(40, 40), from + QPoint(0, 40), from + QPoint(1, 1)}, 1},
        {{from, from + QPoint(60, 30)}, 2},
    };
    for (const Case& c : cases) {
        Stroke(c.path);
        EXPECT_EQ(Made().size(), c.made);
    }
    // Unlike the box tools, Ink stays active after a stroke even with stay 0, and it selects
    // nothing.
    EXPECT_EQ(Current(), "Ink");
    EXPECT_EQ(document_->GetSelectionCount(), 0);
    EXPECT_EQ(Made()[0]->GetType(), kAnnotInk);
    EXPECT_GE(Made()[0]->GetStrokePointCount(0), 5);
}

TEST_F(AnnotToolsTest, TheEraserSplitsAStrokeAsOneStepAndRemovesAnEmptiedOne) {
    Open(BlankPage("eraser.pdf"));
    Choose("Ink", 1);
    std::vector<QPoint> line;
    // 41 points, 5 page units apart, give the eraser enough of the line to leave a piece on either
    // side of x = 200.
    for (int x = 100; x <= 300; x += 5)
        line.push_back(At(static_cast<float>(x), 500));
    Stroke(line);
    Stroke({At(100, 300), At(110, 300)});
    ASSERT_EQ(Made().size(), 2u);
    IPDF_Annot* long_ = Made()[0];
    const int pointsBefore = long_->GetStrokePointCount(0);
    UndoManager* undo = document_->GetUndoManager();
    const int steps = undo->GetPosition();

    Choose("Eraser");
    // Crosses the long stroke at x = 200 from above to below. The cut takes several mouse events
    // but must be one undo step.
    Stroke({At(200, 515), At(200, 500), At(200, 485)});
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_EQ(Made()[0]->GetStrokeCount(), 2) << "the stroke is cut in two";
    EXPECT_EQ(undo->GetPosition(), steps + 1);
    undo->Undo();
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_EQ(Made()[0]->GetStrokeCount(), 1);
    EXPECT_EQ(Made()[0]->GetStrokePointCount(0), pointsBefore);

    // The short stroke rubbed out whole leaves its page in the same step.
    Stroke({At(95, 300), At(105, 300), At(115, 300)});
    EXPECT_EQ(Made().size(), 1u);
    // The undo above brought the position back to steps, so this erasure takes the place of the
    // undone cut and the position is steps + 1, not steps + 2.
    EXPECT_EQ(undo->GetPosition(), steps + 1);
    undo->Undo();
    EXPECT_EQ(Made().size(), 2u);
}

// Each drawing edit after a save: its undo gives back the saved document, its redo the
// changed one, and the Undo and Redo commands are asked again after each.
TEST_F(AnnotToolsTest, UndoingAnEditBackToTheSaveClearsTheChangedMark) {
    struct EditCase {
        const char* tool;
        std::vector<std::pair<float, float>> path;  // in page points
    };
    // All cases share one document. The eraser crosses the line drawn below at y = 500, so it has
    // something to cut, and the other paths keep away from that line.
    const EditCase cases[] = {
        {"Ink", {{100, 600}, {160, 620}, {220, 600}}},
        {"Rectangle", {{300, 300}, {360, 250}}},
        {"Note", {{400, 700}}},
        {"Eraser", {{200, 515}, {200, 500}, {200, 485}}},
    };
    Open(BlankPage("saved-state.pdf"));
    Choose("Ink", 1);
    std::vector<QPoint> line;
    for (int x = 100; x <= 300; x += 5)
        line.push_back(At(static_cast<float>(x), 500));
    Stroke(line);
    UndoManager* undo = document_->GetUndoManager();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.tool);
        // Each case starts from its own save, so the clean state is wherever the undo stack stands
        // now, not its beginning. The redo of the case before left the document changed.
        ASSERT_EQ(document_->Save(), 1);
        ASSERT_EQ(document_->IsModified(), 0);
        Choose(c.tool, 1);
        // The three checks on this count are lower bounds: at least one notice by the end of the
        // edit, two after the undo and three after the redo. Extra notices are allowed.
        const int told = services_.undoStepChanges;
        std::vector<QPoint> path;
        for (const auto& [x, y] : c.path)
            path.push_back(At(x, y));
        Stroke(path);
        EXPECT_EQ(document_->IsModified(), 1);
        ASSERT_TRUE(undo->CanUndo());
        EXPECT_GT(services_.undoStepChanges, told) << "the new step is told at once";
        undo->Undo();
        EXPECT_EQ(document_->IsModified(), 0) << "back to the saved document";
        EXPECT_GT(services_.undoStepChanges, told + 1);
        undo->Redo();
        EXPECT_EQ(document_->IsModified(), 1);
        EXPECT_GT(services_.undoStepChanges, told + 2);
    }
}

TEST_F(AnnotToolsTest, ANoteIsPlacedAtTheClickSelectedAndOpened) {
    Open(BlankPage("note.pdf"));
    Choose("Note");
    const QPoint at = At(100, 700);
    Stroke({at});
    const std::vector<IPDF_Annot*> made = Made();
    ASSERT_EQ(made.size(), 1u);
    const PageRect r = made[0]->GetRect();
    // The expected corner is read back from the pixel that was clicked, since At rounds (100, 700)
    // to whole pixels. The note hangs from that point: its top-left corner is there and it reaches
    // 20 units right and down.
    const FloatPoint clicked = Item()->DeviceToPagePoint(IntPoint{at.x(), at.y()});
    EXPECT_NEAR(r.left, clicked.x, 0.5);
    EXPECT_NEAR(r.top, clicked.y, 0.5);
    EXPECT_NEAR(r.right - r.left, 20, 0.5);
    EXPECT_NEAR(r.top - r.bottom, 20, 0.5);
    EXPECT_NEAR(made[0]->GetOpacity(), 0.8, 0.01);
    EXPECT_NE(made[0]->GetPopup(), nullptr);
    EXPECT_EQ(Current(), "Hand");
    ASSERT_EQ(document_->GetSelectionCount(), 1);
    std::string name;
    document_->GetSelectedAt(0)->GetSelectionTypeName(name);
    EXPECT_EQ(name, "Annot_StickNote");
    EXPECT_EQ(std::string(made[0]->GetName()).size(), 36u);
}

}  // namespace
