// Images on the page: placed from a file at a size that fits, picked, moved, rotated,
// replaced and deleted, each one undo step that undo and redo take back and forth.
#include <QImage>
#include <QMenu>
#include <QToolButton>

#include <regex>
#include <sstream>

#include "IPDF_PageObject.h"
#include "editing/AddImageTool.h"
#include "editing/ObjectMenu.h"
#include "editing/PageObjectUndo.h"
#include "edit_view_fixture.h"
#include "support/tool_run.h"

namespace edit_test {
namespace {

// Each test opens a document, drives the editor through clicks, keys and tool calls, and reads the
// result back from the page object list, the undo manager's count or the saved file. Place leaves
// a new image last in the page's object list, which is why Top finds it. Positions are page units
// with y growing upwards, turned into device points before the mouse is used. SavedImageSizes
// looks at the file on disk, so a test has to save the document before calling it.
class EditObjectsTest : public EditViewTest {
protected:
    // A picture of one colour, written as PNG in the test's folder.
    QString Picture(const char* name, int width, int height, QColor colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QString::fromStdString((folder_ / name).string());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    AddImageTool& AddImage() { return *static_cast<AddImageTool*>(services_.host.GetToolByName(AddImageTool::kName)); }
    // Picks the picture in the Add Image tool and clicks its top-left corner onto the page point.
    void Place(const QString& picture, float x, float y) {
        // The chooser captures the path by value, so it stays usable after this call returns. It
        // is set before the tool becomes current because the armed check follows the switch
        // directly, with no later point at which a file could be supplied.
        AddImage().SetFileChooser([picture] { return picture; });
        services_.host.SetCurrentToolByName(AddImageTool::kName, 0);
        // A failure here leaves only Place, not the calling test, which then goes on without a new
        // image.
        ASSERT_TRUE(AddImage().IsArmed());
        const IntPoint at = Item()->PageToDevicePoint(FloatPoint{x, y});
        Click(QPoint(at.x, at.y));
    }
    int ObjectCount() { return Item()->GetPage()->CountObjects(); }
    // The last object in the list is the one drawn last, hence on top. The page must not be empty,
    // or the index would be -1. Tests call this again after each change instead of holding on to
    // an earlier pointer.
    IPDF_PageObject* Top() { return Item()->GetPage()->GetObject(ObjectCount() - 1); }
    PageRect Bounds(IPDF_PageObject* object) {
        // Zeroed first, so a rectangle that GetBounds did not fill in would read as empty and not
        // as random values.
        PageRect r{};
        object->GetBounds(&r);
        return r;
    }
    // pdfimages' list of the saved file: one row per image, "width height" of each.
    std::vector<std::pair<int, int>> SavedImageSizes() {
        std::string list;
        EXPECT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", SavedPath()}, &list), 0);
        std::vector<std::pair<int, int>> sizes;
        // Matches page number, image number, the type "image", then width and height. The heading
        // and the dashed rule do not start with numbers, and rows of another type such as "smask"
        // fail on the word, so neither is counted.
        const std::regex row(R"(^\s*\d+\s+\d+\s+image\s+(\d+)\s+(\d+))");
        std::istringstream in(list);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, row))
                sizes.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
        }
        return sizes;
    }
};

TEST(AddImageSizes, PlacedAndPreviewSizesFollowThePixelSize) {
    // The placed size keeps the proportions and brings the longer side down to 200: 400x100 is
    // halved to 200x50, while 150x120 already fits and is not enlarged. The preview caps each side
    // at 100 separately, so 1000x50 becomes 100x50 and 400x100 becomes a square.
    const struct {
        int width, height;
        QSizeF placed;
        QSize preview;
    } cases[] = {
        {400, 100, {200, 50}, {100, 100}}, {100, 400, {50, 200}, {100, 100}},    {150, 120, {150, 120}, {100, 100}},
        {1000, 50, {200, 10}, {100, 50}},  {1000, 1000, {200, 200}, {100, 100}}, {60, 40, {60, 40}, {60, 40}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddImageTool::PlacedSize(c.width, c.height), c.placed) << c.width << "x" << c.height;
        EXPECT_EQ(AddImageTool::PreviewSize(c.width, c.height), c.preview) << c.width << "x" << c.height;
    }
}

TEST_F(EditObjectsTest, APlacedImageIsPickedAndEachChangeIsUndoneAndRedone) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    const QString picture = Picture("wide.png", 400, 100, Qt::red);
    const int before = ObjectCount();
    Place(picture, 100, 500);
    ASSERT_EQ(ObjectCount(), before + 1);
    IPDF_PageObject* placed = Top();
    ASSERT_TRUE(placed->AsImageObject());
    PageRect r = Bounds(placed);
    EXPECT_NEAR(r.right - r.left, 200, 0.5);
    EXPECT_NEAR(r.top - r.bottom, 50, 0.5);
    EXPECT_NEAR(r.left, 100, 1);
    EXPECT_NEAR(r.top, 500, 1);
    // The paragraph tool takes over with the image picked and its bar open.
    EXPECT_STREQ(services_.host.GetCurrentTool()->GetName(), "EditPara");
    ASSERT_EQ(Tool().PickedObject(), placed);
    ASSERT_TRUE(Tool().ImageBar());
    EXPECT_TRUE(Tool().ImageBar()->Button(ImageToolbar::Action::Crop)->isEnabled());

    // A quarter turn swaps the sides of the bounds, so 200x50 becomes 50x200.
    Tool().ImageBar()->Button(ImageToolbar::Action::RotateLeft)->click();
    r = Bounds(Top());
    EXPECT_NEAR(r.right - r.left, 50, 0.5);
    EXPECT_NEAR(r.top - r.bottom, 200, 0.5);
    view_->OnEditUndo();
    r = Bounds(Top());
    EXPECT_NEAR(r.right - r.left, 200, 0.5);
    view_->OnEditRedo();
    EXPECT_NEAR(Bounds(Top()).right - Bounds(Top()).left, 50, 0.5);
    // Leaves the rotation undone before the delete. The two undos in a row further down then reach
    // the delete and the placing; with the rotation still applied, the second would only turn the
    // image back.
    view_->OnEditUndo();

    // Deleting the top object and undoing it puts it back on top, not behind the page.
    EXPECT_TRUE(Tool().DeletePicked());
    EXPECT_EQ(ObjectCount(), before);
    view_->OnEditUndo();
    ASSERT_EQ(ObjectCount(), before + 1);
    EXPECT_TRUE(Top()->AsImageObject());
    view_->OnEditRedo();
    EXPECT_EQ(ObjectCount(), before);
    view_->OnEditUndo();
    // Undoing the placing takes the image off again.
    view_->OnEditUndo();
    EXPECT_EQ(ObjectCount(), before);
    view_->OnEditRedo();
    EXPECT_EQ(ObjectCount(), before + 1);
    ASSERT_EQ(document_->Save(), 1);
    const auto sizes = SavedImageSizes();
    // Expects the placed image to be the only one in the file, so the document opened here must
    // have no images of its own.
    ASSERT_EQ(sizes.size(), 1u);
    // The file keeps the full 400x100 pixels although the image covers only 200x50 on the page;
    // placing scales the object, not its pixels.
    EXPECT_EQ(sizes[0], std::make_pair(400, 100));
    EXPECT_EQ(QpdfCheck(), 0);
}

TEST_F(EditObjectsTest, DraggingAPickedImageMovesItAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Place(Picture("small.png", 100, 100, Qt::blue), 100, 500);
    const PageRect before = Bounds(Top());
    // Counted after the placing, so that only the drag can add to it.
    const int steps = document_->GetUndoManager()->GetCount();
    // The image spans 100 to 200 across and 400 to 500 up, so this is its centre. The target lies
    // 100 right and 100 down from it.
    const IntPoint inside = Item()->PageToDevicePoint(FloatPoint{150, 450});
    const IntPoint target = Item()->PageToDevicePoint(FloatPoint{250, 350});
    Drag({QPoint(inside.x, inside.y), QPoint(target.x, target.y)});
    const PageRect moved = Bounds(Top());
    // The tolerance is wider than for sizes because both ends of the drag are rounded to whole
    // device pixels.
    EXPECT_NEAR(moved.left - before.left, 100, 1.5);
    EXPECT_NEAR(moved.top - before.top, -100, 1.5);
    EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
    view_->OnEditUndo();
    EXPECT_NEAR(Bounds(Top()).left, before.left, 0.5);
}

TEST_F(EditObjectsTest, TheMarqueeMarksThreeImagesOnceAndMovesThemAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    const QString picture = Picture("dot.png", 20, 20, Qt::blue);
    Place(picture, 100, 500);
    Place(picture, 150, 500);
    Place(picture, 200, 500);
    const int count = ObjectCount();
    // The three newest objects sit at the end of the list in the order they were placed, so index
    // count - 3 + i is the same image before and after the move.
    std::vector<PageRect> before;
    for (int i = count - 3; i < count; ++i)
        before.push_back(Bounds(Item()->GetPage()->GetObject(i)));
    // Away from the text and the images, around all three; dragged back over them once more.
    Drag({At(90, 530), At(240, 470), At(230, 475), At(240, 470)});
    // The marquee passes over the images more than once; an image marked twice would make this
    // more than three.
    EXPECT_EQ(Tool().MarkedObjects().size(), 3u);
    // Taken after the marquee, so the count covers the move alone. That drag starts at the centre
    // of the first image, which spans 100 to 120 by 480 to 500, and goes 20 right and 40 down.
    const int steps = document_->GetUndoManager()->GetCount();
    Drag({At(110, 490), At(130, 450)});
    EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
    EXPECT_TRUE(document_->IsModified());
    for (int i = 0; i < 3; ++i) {
        const PageRect moved = Bounds(Item()->GetPage()->GetObject(count - 3 + i));
        EXPECT_NEAR(moved.left - before[static_cast<size_t>(i)].left, 20, 1.5);
        EXPECT_NEAR(moved.top - before[static_cast<size_t>(i)].top, -40, 1.5);
    }
    // Undo puts them back where they were; it does not delete them.
    view_->OnEditUndo();
    // Fatal, because the loop below indexes from the old count and would reach past the end if
    // images were gone.
    ASSERT_EQ(ObjectCount(), count);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Bounds(Item()->GetPage()->GetObject(count - 3 + i)).left, before[static_cast<size_t>(i)].left, 0.5);
}

TEST_F(EditObjectsTest, ArrowAndPageKeysNudgeThePickedImageOneUnitAsOneStepEach) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Place(Picture("small.png", 20, 20, Qt::blue), 100, 500);
    const struct {
        int key;
        float dx, dy;
    } keys[] = {
        {Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0},  {Qt::Key_Up, 0, 1},
        {Qt::Key_Down, 0, -1}, {Qt::Key_PageUp, 0, 1}, {Qt::Key_PageDown, 0, -1},
    };
    // The nudges add up from key to key, so position and step count are read afresh each round. No
    // mouse point is rounded here, which allows the tight tolerance.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        const PageRect before = Bounds(Top());
        const int steps = document_->GetUndoManager()->GetCount();
        Key(k.key);
        const PageRect after = Bounds(Top());
        EXPECT_NEAR(after.left - before.left, k.dx, 0.01);
        EXPECT_NEAR(after.bottom - before.bottom, k.dy, 0.01);
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
    }
}

TEST_F(EditObjectsTest, UndoingAReplacementBringsTheOldPixelsBack) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Place(Picture("red.png", 40, 20, Qt::red), 100, 500);
    const int count = ObjectCount();
    // The two pictures differ in pixel width, 40 against 30, so the width shows which one the
    // object holds after each undo and redo.
    ASSERT_TRUE(Tool().ReplacePicked(Picture("green.png", 30, 30, Qt::green)));
    EXPECT_EQ(ObjectCount(), count);
    EXPECT_EQ(Top()->AsImageObject()->GetPixelWidth(), 30);
    const QString exported = QString::fromStdString((folder_ / "out.png").string());
    ASSERT_TRUE(Tool().ExportPicked(exported).Written());
    EXPECT_EQ(QImage(exported).pixelColor(5, 5), QColor(Qt::green));
    view_->OnEditUndo();
    EXPECT_EQ(ObjectCount(), count);
    EXPECT_EQ(Top()->AsImageObject()->GetPixelWidth(), 40);
    view_->OnEditRedo();
    EXPECT_EQ(Top()->AsImageObject()->GetPixelWidth(), 30);
}

TEST_F(EditObjectsTest, ACopiedImageIsPastedOnTopOfAnotherDocumentAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Place(Picture("red.png", 40, 20, Qt::red), 100, 500);
    ASSERT_TRUE(Tool().PickedObject());
    view_->OnEditCopy();
    // Closes the source document before pasting, so the copied image has to outlive the document
    // it came from. The framework runs TearDown again when the test ends, this time for the second
    // document.
    TearDown();
    Open("001-trivial/minimal-document.pdf");
    EditAll();
    const int count = ObjectCount();
    const int steps = document_->GetUndoManager()->GetCount();
    Key(Qt::Key_V, QString(), Qt::ControlModifier);
    ASSERT_EQ(ObjectCount(), count + 1);
    EXPECT_TRUE(Top()->AsImageObject());
    // The pixel width of 40 ties the pasted object to the picture copied from the first document.
    EXPECT_EQ(Top()->AsImageObject()->GetPixelWidth(), 40);
    EXPECT_EQ(Tool().PickedObject(), Top());
    EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
    view_->OnEditUndo();
    EXPECT_EQ(ObjectCount(), count);
    view_->OnEditRedo();
    ASSERT_EQ(document_->Save(), 1);
    ASSERT_EQ(SavedImageSizes().size(), 1u);
    EXPECT_EQ(SavedImageSizes()[0], std::make_pair(40, 20));
}

}  // namespace
}  // namespace edit_test

namespace edit_test {
namespace {

// Bring to Top and Send to Back from the object's menu move the picked image to the end or the
// head of the page's drawing order, one step each, which undo takes back to its old place.
TEST_F(EditObjectsTest, BringToTopAndSendToBackAreOneStepEachAndUndoPutsTheImageBack) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Place(Picture("red.png", 40, 20, Qt::red), 100, 500);
    const int red = Top()->GetUserData();
    Place(Picture("blue.png", 40, 20, Qt::blue), 110, 505);
    IPDF_Page* page = Item()->GetPage();
    // Looks the image up by its id on each call, so the answer does not depend on a pointer kept
    // across reordering, undo and redo.
    const auto indexOfRed = [&] { return page->GetObjectIndex(FindObjectById(page, red)); };
    ASSERT_EQ(indexOfRed(), ObjectCount() - 2);
    const struct {
        int command;
        // Both expected positions are worked out once, before the loop, which holds because
        // reordering does not change the number of objects.
        int expected;
    } orders[] = {{object_menu::kBringToTop, ObjectCount() - 1}, {object_menu::kSendToBack, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.command);
        Tool().PickObject(Item(), red);
        // Differs per round: red starts second from the top, and the redo ending the first round
        // leaves it on top, where the second begins.
        const int start = indexOfRed();
        const int steps = document_->GetUndoManager()->GetCount();
        ASSERT_TRUE(Tool().RunObjectCommand(order.command));
        EXPECT_EQ(indexOfRed(), order.expected);
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
        EXPECT_TRUE(document_->IsModified());
        view_->OnEditUndo();
        EXPECT_EQ(indexOfRed(), start);
        view_->OnEditRedo();
        EXPECT_EQ(indexOfRed(), order.expected);
    }
    // Already on top: nothing moves and no step is recorded.
    Tool().PickObject(Item(), Top()->GetUserData());
    const int steps = document_->GetUndoManager()->GetCount();
    EXPECT_FALSE(Tool().RunObjectCommand(object_menu::kBringToTop));
    EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps);
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
}

// The image-only entries are greyed for a path.
TEST(ObjectMenuTest, PathsGetTheSharedEntriesOnly) {
    // A QMenu is a widget and needs a running Qt application, which this test has to start itself
    // as it uses no fixture.
    view_test::StartQtEngineAndTheme();
    for (const bool image : {true, false}) {
        SCOPED_TRACE(image);
        QMenu menu;
        object_menu::Fill(menu, image);
        const auto enabled = [&](int command) {
            for (const QAction* action : menu.actions()) {
                if (!action->isSeparator() && action->data().toInt() == command)
                    return action->isEnabled();
            }
            // Without this failure, a missing image-only entry would return false and pass as
            // greyed in the path round.
            ADD_FAILURE() << "no entry " << command;
            return false;
        };
        EXPECT_EQ(enabled(object_menu::kCrop), image);
        EXPECT_EQ(enabled(object_menu::kReplace), image);
        EXPECT_EQ(enabled(object_menu::kExport), image);
        for (const int shared : {object_menu::kCut, object_menu::kCopy, object_menu::kDelete, object_menu::kRotateLeft,
                                 object_menu::kBringToTop, object_menu::kSendToBack})
            EXPECT_TRUE(enabled(shared));
    }
}

}  // namespace
}  // namespace edit_test
