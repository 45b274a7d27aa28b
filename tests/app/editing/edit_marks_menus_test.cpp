// Marking with Ctrl+click, the right button's menus, dragging a paragraph by its frame and the
// format bar's font box, as a user reaches them in the paragraph tool.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenu>

#include <algorithm>
#include <map>
#include <vector>

#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "editing/AddImageTool.h"
#include "editing/ObjectGrips.h"
#include "editing/ObjectMenu.h"
#include "editing/PageObjUndo.h"
#include "edit_view_fixture.h"

namespace edit_test {
namespace {

constexpr char16_t kFirstWords[] = u"Lorem ipsum dolor";

std::map<int, bool> Enabled(const QMenu& menu) {
    std::map<int, bool> enabled;
    for (const QAction* action : menu.actions())
        enabled[action->data().toInt()] = action->isEnabled();
    return enabled;
}

TEST(ContextMenuTest, TheTextMenuOffersWhatTheSelectionAllows) {
    view_test::StartQtEngineAndTheme();
    const struct {
        bool selected, all;
        bool cut, selectAll, deselectAll;
    } cases[] = {
        {false, false, false, true, false},
        {true, false, true, true, false},
        {true, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected << c.all);
        QMenu menu;
        object_menu::FillText(menu, c.selected, c.all);
        auto enabled = Enabled(menu);
        EXPECT_EQ(enabled[object_menu::kTextCut], c.cut);
        EXPECT_EQ(enabled[object_menu::kTextCopy], c.cut);
        EXPECT_TRUE(enabled[object_menu::kTextPaste]);
        EXPECT_TRUE(enabled[object_menu::kTextDelete]);
        EXPECT_EQ(enabled[object_menu::kTextSelectAll], c.selectAll);
        EXPECT_EQ(enabled[object_menu::kTextDeselectAll], c.deselectAll);
    }
    QMenu marked;
    object_menu::FillMarked(marked);
    auto enabled = Enabled(marked);
    EXPECT_TRUE(enabled[object_menu::kMarkedDelete]);
    EXPECT_FALSE(enabled[object_menu::kMarkedSelectAll]);
    EXPECT_FALSE(enabled[object_menu::kMarkedDeselectAll]);
}

class EditMarksTest : public EditViewTest {
protected:
    // Places a small picture with its top-left corner at the page point; it ends picked.
    int Place(float x, float y) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = QString::fromStdString((folder_ / "dot.png").string());
        EXPECT_TRUE(image.save(path));
        auto& add = *static_cast<CVktEdt_AddImageTool*>(services_.host.GetToolByName(CVktEdt_AddImageTool::kName));
        add.SetFileChooser([path] { return path; });
        services_.host.SetCurrentToolByName(CVktEdt_AddImageTool::kName, 0);
        Click(At(x, y));
        IPDF_Page* page = Item()->GetPage();
        return page->GetObject(page->CountObjects() - 1)->GetUserData();
    }
    int ObjectCount() { return Item()->GetPage()->CountObjects(); }
    // The steps undo can take back.
    int Steps() { return document_->GetUndoManager()->GetPosition(); }
    IntPoint Device(QPoint p) { return IntPoint{p.x(), p.y()}; }
    FloatRect Box(IPDF_Paragraph* paragraph) {
        float quad[8];
        paragraph->GetBBox(quad);
        return FloatRect{quad[0], quad[1], quad[2], quad[5]};
    }
};

TEST_F(EditMarksTest, CtrlClickAddsAndTakesOutObjectsAndDeleteRemovesTheMarkedAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    const int first = Place(100, 500);
    const int second = Place(200, 500);
    const int count = ObjectCount();
    const auto marked = [&] {
        std::vector<int> ids = Tool().MarkedObjects();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    std::vector<int> both{first, second};
    std::sort(both.begin(), both.end());
    // The picked second picture is marked along with the first.
    Click(At(110, 490), Qt::ControlModifier);
    EXPECT_EQ(marked(), both);
    Click(At(110, 490), Qt::ControlModifier);
    EXPECT_EQ(marked(), std::vector<int>{second});
    Click(At(110, 490), Qt::ControlModifier);
    EXPECT_EQ(marked(), both);
    const int steps = Steps();
    Key(Qt::Key_Delete);
    EXPECT_EQ(ObjectCount(), count - 2);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(Tool().MarkedObjects().empty());
    view_->OnEditUndo();
    ASSERT_EQ(ObjectCount(), count);
    EXPECT_TRUE(FindObjectById(Item()->GetPage(), first));
    EXPECT_TRUE(FindObjectById(Item()->GetPage(), second));
    view_->OnEditRedo();
    EXPECT_EQ(ObjectCount(), count - 2);
}

TEST_F(EditMarksTest, EachPlaceOpensItsMenuAndSelectAllMarksOrSelectsEverything) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    const int picture = Place(100, 300);
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const FloatRect box = Box(paragraph);
    const QPoint inText = At((box.left + box.right) / 2, (box.bottom + box.top) / 2);
    using Kind = CVktEdt_EditParaTool::MenuKind;
    // Before any paragraph is current, a paragraph is "another" one.
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(110, 290))), Kind::Object);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(inText)), Kind::Marked);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(400, 150))), Kind::Text);
    Click(inText);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(inText)), Kind::Text);

    // Select All on the current paragraph selects all its text, once.
    ASSERT_TRUE(Tool().RunTextCommand(Item(), object_menu::kTextSelectAll));
    EXPECT_TRUE(Tool().AllSelected());
    EXPECT_EQ(Tool().State().SelectionStart(), 0);
    EXPECT_EQ(std::u16string(paragraph->GetText(Tool().State().SelectionStart(), Tool().State().SelectionEnd())),
              std::u16string(paragraph->GetText(-1, -1)));
    ASSERT_TRUE(Tool().RunTextCommand(Item(), object_menu::kTextDeselectAll));
    EXPECT_FALSE(Tool().State().HasSelection());

    // Away from every paragraph, Select All marks every image and path of the page; with marks,
    // only a point on one of them opens a menu.
    Click(At(400, 150));
    ASSERT_TRUE(Tool().RunTextCommand(Item(), object_menu::kTextSelectAll));
    const std::vector<int>& marked = Tool().MarkedObjects();
    EXPECT_NE(std::find(marked.begin(), marked.end(), picture), marked.end());
    int objects = 0;
    for (int i = 0; i < ObjectCount(); ++i) {
        IPDF_PageObject* object = Item()->GetPage()->GetObject(i);
        objects += object->AsImageObject() || object->AsPathObject() ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int>(marked.size()), objects);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(110, 290))), Kind::Marked);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(400, 150))), Kind::None);
}

TEST_F(EditMarksTest, TheParagraphDraggedByItsFrameMovesAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const FloatRect before = Box(paragraph);
    Click(At((before.left + before.right) / 2, (before.bottom + before.top) / 2));
    ASSERT_EQ(Tool().State().paragraph, paragraph);
    const int steps = Steps();
    // Ten pixels above the frame's top, in the middle.
    const QPoint band = At((before.left + before.right) / 2, before.top) - QPoint(0, 10);
    Drag({band, band + QPoint(40, 60)});
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(document_->IsModified());
    IPDF_Paragraph* moved = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(moved);
    const FloatRect after = Box(moved);
    const FloatPoint by{Item()->DeviceToPagePoint(Device(band + QPoint(40, 60))).x - Item()->DeviceToPagePoint(Device(band)).x,
                        Item()->DeviceToPagePoint(Device(band + QPoint(40, 60))).y - Item()->DeviceToPagePoint(Device(band)).y};
    EXPECT_NEAR(after.left - before.left, by.x, 1);
    EXPECT_NEAR(after.top - before.top, by.y, 1);
    // A press on the band without a drag moves nothing.
    Click(band + QPoint(40, 60));
    EXPECT_EQ(Steps(), steps + 1);
    view_->OnEditUndo();
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_NEAR(Box(ParagraphStarting(kFirstWords)).left, before.left, 0.5);
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
}

TEST_F(EditMarksTest, AFaceChosenInTheFontBoxGoesOnTheSelectedWordAsOneStepAndShowsInTheBox) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    Click(CaretPoint(paragraph, 6));
    Click(CaretPoint(paragraph, 11), Qt::ShiftModifier);
    CVktEdt_TextFormatBar* bar = Tool().FormatBar();
    ASSERT_TRUE(bar);
    QComboBox* fonts = bar->FontBox();
    ASSERT_GT(fonts->count(), 0);
    const std::u16string was = paragraph->GetFont(8)->GetPsName();
    // The first face whose name differs from the word's.
    int choice = -1;
    for (int i = 0; i < fonts->count() && choice < 0; ++i) {
        if (!QString::fromStdU16String(was).contains(QString(fonts->itemText(i)).remove(QLatin1Char(' '))))
            choice = i;
    }
    ASSERT_GE(choice, 0);
    const int steps = Steps();
    emit fonts->activated(choice);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_NE(std::u16string(paragraph->GetFont(8)->GetPsName()), was);
    // The box shows the chosen face.
    EXPECT_EQ(fonts->currentIndex(), choice);
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
}

}  // namespace
}  // namespace edit_test
