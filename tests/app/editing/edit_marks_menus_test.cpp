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
#include "editing/PageObjectUndo.h"
#include "edit_view_fixture.h"
#include "view/PageViewCommandIds.h"
#include "view/ToolCommands.h"
#include "support/tool_run.h"

namespace edit_test {
namespace {

// The opening words of the paragraph most tests here work on. ParagraphStarting finds it by them,
// again after an undo or a move, so a test need not trust a pointer taken before. Characters 6 to
// 11 are the word "ipsum", which the font test selects.
constexpr char16_t kFirstWords[] = u"Lorem ipsum dolor";

// Turns a menu into a map from the command id held in an action's data to its enabled state. The
// tests read it with operator[], so an id the menu lacks reads as disabled; an expected true
// therefore also proves that the entry is there. A separator has no data and lands under 0.
std::map<int, bool> Enabled(const QMenu& menu) {
    std::map<int, bool> enabled;
    for (const QAction* action : menu.actions())
        enabled[action->data().toInt()] = action->isEnabled();
    return enabled;
}

TEST(ContextMenuTest, TheTextMenuOffersWhatTheSelectionAllows) {
    // There is no fixture behind this plain TEST, and a QMenu cannot be made before the
    // application object exists, so the start comes first.
    view_test::StartQtEngineAndTheme();
    // The rows are a bare caret, a part selected and everything selected. Copy is checked against
    // the cut column, since both need a selection. Paste and Delete stay enabled in the three
    // rows: with a bare caret, Delete takes the whole paragraph. Select All and Deselect All swap
    // only once everything is selected, so a partial selection still offers Select All.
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
    // FillMarked is given nothing but the menu, so its entries do not follow a text selection:
    // Delete works, and the two selection commands are off.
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
        // The picture goes through a real file because the Add Image tool asks its chooser for a
        // path. Each call writes the same dot.png again, in the test's own folder.
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = QString::fromStdString((folder_ / "dot.png").string());
        EXPECT_TRUE(image.save(path));
        auto& add = *static_cast<AddImageTool*>(services_.host.GetToolByName(AddImageTool::kName));
        // This stands in for the file dialog, which would otherwise wait for a user. The path is
        // captured by value because the lambda is handed to the tool and may be called after this
        // scope's locals are gone.
        add.SetFileChooser([path] { return path; });
        services_.host.SetCurrentToolByName(AddImageTool::kName, 0);
        Click(At(x, y));
        IPDF_Page* page = Item()->GetPage();
        // The new picture is the last object of the page. Its user data is the id that
        // MarkedObjects lists and FindObjectById looks for, so a test can still name the picture
        // after a delete and an undo, when a pointer might no longer hold.
        return page->GetObject(page->CountObjects() - 1)->GetUserData();
    }
    int ObjectCount() { return Item()->GetPage()->CountObjects(); }
    int Paragraphs() { return Item()->GetStructAnalyser()->CountParagraphs(); }
    // The steps undo can take back.
    int Steps() { return document_->GetUndoManager()->GetPosition(); }
    IntPoint Device(QPoint p) { return IntPoint{p.x(), p.y()}; }
    // The quad is four x, y pairs. The first pair gives left and bottom, the x of the second gives
    // right, and the y of the third gives top. This describes an upright box; a turned one would
    // not be covered by these three corners.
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
    // Counted with both pictures already on the page, so the delete must leave exactly two fewer
    // and the undo must come back to this number.
    const int count = ObjectCount();
    // The order in which the tool lists its marks is not what is tested, so both sides of the
    // comparison are sorted.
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
    // The point (110, 490) lies ten units inside the first picture's top-left corner. This click
    // takes that picture out and leaves the second marked; the next one puts it back, so that
    // Delete finds two marks.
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
    // The count alone would also pass with other objects in their place. Finding both by id shows
    // that undo brings the pictures back under the ids they had.
    EXPECT_TRUE(FindObjectById(Item()->GetPage(), first));
    EXPECT_TRUE(FindObjectById(Item()->GetPage(), second));
    view_->OnEditRedo();
    EXPECT_EQ(ObjectCount(), count - 2);
}

TEST_F(EditMarksTest, EachPlaceOpensItsMenuAndSelectAllMarksOrSelectsEverything) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    const int picture = Place(100, 300);
    // Place works through the Add Image tool, so paragraph editing is turned on after it, not
    // before.
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const FloatRect box = Box(paragraph);
    const QPoint inText = At((box.left + box.right) / 2, (box.bottom + box.top) / 2);
    using Kind = EditParagraphTool::MenuKind;
    // Before any paragraph is current, a paragraph is "another" one.
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(110, 290))), Kind::Object);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(inText)), Kind::Marked);
    // The point (400, 150) is empty page. With nothing marked it opens the text menu; the same
    // point is tried again at the end, with marks, and then opens none.
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(400, 150))), Kind::Text);
    Click(inText);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(inText)), Kind::Text);

    // Select All on the current paragraph selects all its text, once.
    ASSERT_TRUE(Tool().RunTextCommand(Item(), object_menu::kTextSelectAll));
    EXPECT_TRUE(Tool().AllSelected());
    // A start of 0 together with the text comparison below shows that the selection spans the
    // paragraph once. GetText(-1, -1) returns the whole text, whatever is selected.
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
    // The expected number is counted from the page itself, so the test does not depend on how many
    // drawings the document holds. Objects that are neither image nor path are left out here; the
    // text is checked through the number of marked paragraphs.
    int objects = 0;
    for (int i = 0; i < ObjectCount(); ++i) {
        IPDF_PageObject* object = Item()->GetPage()->GetObject(i);
        objects += object->AsImageObject() || object->AsPathObject() ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int>(marked.size()), objects);
    EXPECT_EQ(static_cast<int>(Tool().MarkedParagraphs().size()), Paragraphs());
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(110, 290))), Kind::Marked);
    EXPECT_EQ(Tool().MenuAt(Item(), Device(At(400, 150))), Kind::None);
}

TEST_F(EditMarksTest, DeleteFromTheMenuWithOnlyACaretTakesTheWholeParagraphAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    // Read before anything is edited, as the measure for the text read after the Save below.
    const std::string before = SavedText();
    EditAll();
    const int paragraphs = Paragraphs();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const std::u16string text = paragraph->GetText(-1, -1);
    const FloatRect box = Box(paragraph);
    Click(At((box.left + box.right) / 2, (box.bottom + box.top) / 2));
    ASSERT_EQ(Tool().State().paragraph, paragraph);
    // The case under test is a caret without a selection, so the click must not have selected
    // anything before Delete runs.
    ASSERT_FALSE(Tool().State().HasSelection());
    const int steps = Steps();
    ASSERT_TRUE(Tool().RunTextCommand(Item(), object_menu::kTextDelete));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Paragraphs(), paragraphs - 1);
    EXPECT_FALSE(ParagraphStarting(kFirstWords));
    // The deleted paragraph must not stay the current one, or the tool would go on pointing at
    // something the page no longer has.
    EXPECT_FALSE(Tool().State().paragraph);
    view_->OnEditUndo();
    EXPECT_EQ(Paragraphs(), paragraphs);
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_EQ(std::u16string(ParagraphStarting(kFirstWords)->GetText(-1, -1)), text);
    view_->OnEditRedo();
    EXPECT_FALSE(ParagraphStarting(kFirstWords));
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
    // The saved page lacks the paragraph's words, and only them.
    const std::string saved = SavedText();
    // The saved text must be shorter by more than half the paragraph's length. For a paragraph of
    // 400 characters that is over 200 bytes. The wide margin allows for line breaks and spaces
    // that the text reader sets differently.
    EXPECT_LT(saved.size() + text.size() / 2, before.size()) << saved;
    EXPECT_GT(saved.size(), 0u);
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
    // Taken after the click that makes the paragraph current, so only the drag counts towards the
    // one step.
    const int steps = Steps();
    // Ten pixels above the frame's top, in the middle.
    const QPoint band = At((before.left + before.right) / 2, before.top) - QPoint(0, 10);
    Drag({band, band + QPoint(40, 60)});
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(document_->IsModified());
    IPDF_Paragraph* moved = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(moved);
    const FloatRect after = Box(moved);
    // The expected shift in page units. DeviceToPagePoint converts points, not distances, so both
    // ends of the drag are converted and subtracted. Page y grows upwards while device y grows
    // downwards, so dragging 60 pixels down gives a negative y here.
    const FloatPoint by{
        Item()->DeviceToPagePoint(Device(band + QPoint(40, 60))).x - Item()->DeviceToPagePoint(Device(band)).x,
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

// A paragraph marked together with pictures moves with them, and is deleted with them, as one
// step; undo puts every one of them back.
// Ctrl+A away from a caret marks the whole page, and Delete empties it as one step that undo
// and redo take back and forth; with a caret, Ctrl+A selects that paragraph's text only.
TEST_F(EditMarksTest, CtrlAMarksEveryParagraphAndPictureThatDeleteTakesAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    const int picture = Place(100, 300);
    EditAll();
    const int paragraphs = Paragraphs();
    ASSERT_GT(paragraphs, 0);
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const std::u16string text = paragraph->GetText(-1, -1);
    const FloatRect box = Box(paragraph);
    Click(At((box.left + box.right) / 2, (box.bottom + box.top) / 2));
    Key(Qt::Key_A, QString(), Qt::ControlModifier);
    // With a caret in a paragraph, Ctrl+A stays within its text and leaves no marks on the page.
    EXPECT_TRUE(Tool().MarkedParagraphs().empty());
    EXPECT_EQ(std::u16string(paragraph->GetText(Tool().State().SelectionStart(), Tool().State().SelectionEnd())), text);

    // Escape leaves the paragraph. Without it the next Ctrl+A would select the same text again
    // instead of marking the page.
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Tool().State().paragraph);
    Key(Qt::Key_A, QString(), Qt::ControlModifier);
    EXPECT_EQ(static_cast<int>(Tool().MarkedParagraphs().size()), paragraphs);
    const std::vector<int>& marked = Tool().MarkedObjects();
    EXPECT_NE(std::find(marked.begin(), marked.end(), picture), marked.end());
    const int steps = Steps();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Paragraphs(), 0);
    EXPECT_FALSE(FindObjectById(Item()->GetPage(), picture));
    view_->OnEditUndo();
    EXPECT_EQ(Paragraphs(), paragraphs);
    EXPECT_TRUE(FindObjectById(Item()->GetPage(), picture));
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_EQ(std::u16string(ParagraphStarting(kFirstWords)->GetText(-1, -1)), text);
    // The redo empties the page again, so what is saved below is the deleted state, not the
    // restored one.
    view_->OnEditRedo();
    EXPECT_EQ(Paragraphs(), 0);
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
    std::string saved;
    // The "-" makes pdftotext write to its standard output, which RunTool collects in the string.
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", SavedPath(), "-"}, &saved), 0);
    EXPECT_EQ(saved.find("Lorem"), std::string::npos) << saved;
}

TEST_F(EditMarksTest, AParagraphMarkedWithPicturesMovesAndIsDeletedWithThemAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const FloatRect box = Box(paragraph);
    const std::u16string text = paragraph->GetText(-1, -1);
    // The pictures go below all the text of the page.
    float textBottom = box.bottom;
    IPDF_LogicalStructAnalyser* analyser = Item()->GetStructAnalyser();
    for (int i = 0; i < analyser->CountParagraphs(); ++i)
        textBottom = std::min(textBottom, Box(analyser->GetParagraph(i)).bottom);
    // The pictures start 15 units under the lowest text and 100 units apart, so they cover neither
    // the text nor each other, and a click meets just one thing.
    const int first = Place(box.left, textBottom - 15);
    const int second = Place(box.left + 100, textBottom - 15);
    // Looks the object up by id at each call, so the answer holds after a move or an undo. The
    // result is dereferenced at once, so the id must still be on the page.
    const auto bounds = [this](int id) { return object_grips::PageBounds(*FindObjectById(Item()->GetPage(), id)); };
    const float lowest = std::min(bounds(first).bottom, bounds(second).bottom);
    EditAll();
    // The marquee from the empty margin above the paragraph's left end to below the pictures.
    Drag({At(box.left - 20, box.top + 20), At(box.right + 20, lowest - 20)});
    const std::vector<int>& marked = Tool().MarkedObjects();
    EXPECT_NE(std::find(marked.begin(), marked.end(), first), marked.end());
    EXPECT_NE(std::find(marked.begin(), marked.end(), second), marked.end());
    const std::vector<IPDF_Paragraph*> paragraphs = Tool().MarkedParagraphs();
    ASSERT_NE(std::find(paragraphs.begin(), paragraphs.end(), paragraph), paragraphs.end());

    // Dragging a marked picture moves everything marked by the same amount, as one step.
    const int steps = Steps();
    const FloatRect was = bounds(first);
    const QPoint grab = At((was.left + was.right) / 2, (was.bottom + was.top) / 2);
    Drag({grab, grab + QPoint(30, 40)});
    EXPECT_EQ(Steps(), steps + 1);
    // The picture's real movement, in page units, is the measure for the paragraph. The checks for
    // more than 5 units right and down come first in importance: if nothing had moved, comparing
    // two zero shifts would pass.
    const float dx = bounds(first).left - was.left;
    const float dy = bounds(first).bottom - was.bottom;
    EXPECT_GT(dx, 5);
    EXPECT_LT(dy, -5);
    IPDF_Paragraph* moved = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(Box(moved).left - box.left, dx, 1);
    EXPECT_NEAR(Box(moved).top - box.top, dy, 1);
    view_->OnEditUndo();
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_NEAR(Box(ParagraphStarting(kFirstWords)).left, box.left, 0.5);
    EXPECT_NEAR(bounds(first).left, was.left, 0.5);

    // Ctrl+click marks the paragraph and a picture; Delete takes both, as one step.
    Click(At(400, 150));
    // Looked up anew after the undo, because the marked paragraphs are compared with it by pointer
    // below.
    IPDF_Paragraph* again = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(again);
    // The box measured before the drag still serves for clicking, as the undo has put the
    // paragraph back to within half a unit.
    Click(At((box.left + box.right) / 2, (box.bottom + box.top) / 2), Qt::ControlModifier);
    // Marked twice is unmarked: nothing is ever marked twice.
    Click(At((box.left + box.right) / 2, (box.bottom + box.top) / 2), Qt::ControlModifier);
    EXPECT_TRUE(Tool().MarkedParagraphs().empty());
    Click(At((box.left + box.right) / 2, (box.bottom + box.top) / 2), Qt::ControlModifier);
    Click(At((bounds(second).left + bounds(second).right) / 2, (bounds(second).bottom + bounds(second).top) / 2),
          Qt::ControlModifier);
    EXPECT_EQ(Tool().MarkedParagraphs(), std::vector<IPDF_Paragraph*>{again});
    EXPECT_EQ(Tool().MarkedObjects(), std::vector<int>{second});
    const int before = Steps();
    const int paragraphCount = Paragraphs();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_FALSE(FindObjectById(Item()->GetPage(), second));
    EXPECT_FALSE(ParagraphStarting(kFirstWords));
    // The paragraph goes with its box, not only its text.
    EXPECT_EQ(Paragraphs(), paragraphCount - 1);
    view_->OnEditUndo();
    EXPECT_EQ(Paragraphs(), paragraphCount);
    EXPECT_TRUE(FindObjectById(Item()->GetPage(), second));
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_EQ(std::u16string(ParagraphStarting(kFirstWords)->GetText(-1, -1)), text);
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
}

TEST_F(EditMarksTest, ThePointerShowsWhatAPressAroundTheParagraphDoes) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    const int picture = Place(100, 300);
    ASSERT_NE(picture, 0);
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const FloatRect box = Box(paragraph);
    const QPoint inText = At((box.left + box.right) / 2, (box.bottom + box.top) / 2);
    const IntRect device = Item()->PageToDeviceRect(box);
    // Halfway down the frame, where the side grips are. Higher up on the same edge a press moves
    // the paragraph instead.
    const int middle = device.bottom - (device.bottom - device.top) / 2;
    const QPoint away = At(400, 150);
    const QPoint onPicture = At(110, 290);
    // Before a paragraph is current, text shows where a press puts the caret.
    Hover(inText);
    EXPECT_EQ(view_->cursor().shape(), Qt::IBeamCursor);
    Click(inText);
    ASSERT_EQ(Tool().State().paragraph, paragraph);
    // Device points around the current paragraph and the pointer expected there. Two cases share
    // the x of device.right + 2: at middle height it is the resize grip, one pixel below the top
    // it is the band that moves the paragraph. So the height, not only the distance from the edge,
    // decides.
    const struct {
        const char* where;
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {"right grip", {device.right + 2, middle}, Qt::SizeHorCursor},
        {"left grip", {device.left - 2, middle}, Qt::SizeHorCursor},
        {"band above the frame", {(device.left + device.right) / 2, device.top - 10}, Qt::SizeAllCursor},
        {"band right of the frame near its top", {device.right + 2, device.top + 1}, Qt::SizeAllCursor},
        {"text", inText, Qt::IBeamCursor},
        {"a picture", onPicture, Qt::SizeAllCursor},
        {"empty page", away, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Hover(c.at);
        EXPECT_EQ(view_->cursor().shape(), c.shape);
    }
    // Add Text, chosen on the Edit tab while Edit All is on, shows where a new box goes.
    const ToolCommand* addText = FindPageViewToolCommand(view_commands::kAddText);
    ASSERT_NE(addText, nullptr);
    RunToolCommand(*addText, services_.host, document_.get(), view_.get());
    ASSERT_EQ(Tool().GetSubMode(), 1);
    // The last case left the pointer at this empty place, so it is moved five pixels on to give
    // the view a real movement to answer.
    Hover(away + QPoint(5, 5));
    EXPECT_EQ(view_->cursor().shape(), Qt::CrossCursor);
}

TEST_F(EditMarksTest, AFaceChosenInTheFontBoxGoesOnTheSelectedWordAsOneStepAndShowsInTheBox) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    // A click before character 6 and a Shift+click before character 11 select the five letters of
    // "ipsum".
    Click(CaretPoint(paragraph, 6));
    Click(CaretPoint(paragraph, 11), Qt::ShiftModifier);
    TextFormatBar* bar = Tool().FormatBar();
    ASSERT_TRUE(bar);
    QComboBox* fonts = bar->FontBox();
    ASSERT_GT(fonts->count(), 0);
    // Character 8 lies inside the selected word, so its font tells what the word is drawn with.
    const std::u16string was = paragraph->GetFont(8)->GetPsName();
    // The first face whose name differs from the word's.
    int choice = -1;
    for (int i = 0; i < fonts->count() && choice < 0; ++i) {
        // PostScript names have no spaces, so an entry such as "Some Face" is compared as
        // "SomeFace". Contains is used rather than equality because the font's name may carry
        // more, such as a style or a subset prefix.
        if (!QString::fromStdU16String(was).contains(QString(fonts->itemText(i)).remove(QLatin1Char(' '))))
            choice = i;
    }
    ASSERT_GE(choice, 0);
    const int steps = Steps();
    // QComboBox sends activated only for a user's choice, so the test sends it itself. That does
    // not change the current index, so the check of the index below shows that the bar has updated
    // the box.
    emit fonts->activated(choice);
    EXPECT_EQ(Steps(), steps + 1);
    const std::u16string chosen = paragraph->GetFont(8)->GetPsName();
    EXPECT_NE(chosen, was);
    // The box shows the chosen face.
    EXPECT_EQ(fonts->currentIndex(), choice);
    // Undo brings the old face back, redo the chosen one.
    view_->OnEditUndo();
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_EQ(std::u16string(ParagraphStarting(kFirstWords)->GetFont(8)->GetPsName()), was);
    view_->OnEditRedo();
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_EQ(std::u16string(ParagraphStarting(kFirstWords)->GetFont(8)->GetPsName()), chosen);
    // Undone once more so that the file is saved with the old face; the font list read from it
    // must then not name the chosen one.
    view_->OnEditUndo();
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
    // The saved page uses the old face only: the chosen one is no longer drawn.
    std::string fontsList;
    ASSERT_EQ(pelcaro_test::RunTool({"pdffonts", SavedPath()}, &fontsList), 0);
    EXPECT_EQ(fontsList.find(QString::fromStdU16String(chosen).toStdString()), std::string::npos) << fontsList;
}

}  // namespace
}  // namespace edit_test
