// EditParagraphTool: the marquee. Dragging away from every paragraph and object marks the
// images and paths the rectangle touches and the paragraphs it holds whole; Ctrl+click marks
// one more. Dragging marked content moves all of it, and Delete takes all of it away, as one
// step either way.
#include <QPainter>

#include <algorithm>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_Paragraph.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "editing/EditParagraphTool.h"
#include "editing/ObjectGrips.h"
#include "editing/PageContentCommit.h"
#include "editing/PageObjectUndo.h"
#include "editing/ParagraphUndo.h"
#include "view/PageViewItem.h"

namespace {

// A drag counts only once it reaches 3 pixels on at least one axis; a shift of (2, 2) is still a
// click, while (3, 0) moves the content.
constexpr int kDragThreshold = 3;

// The result is in page units with y running upward, so bottom is the smaller y. The rectangle
// starts zeroed, so it holds defined values even if GetBounds() writes nothing.
FloatRect BoundsOf(IPDF_PageObject& object) {
    PageRect r{};
    object.GetBounds(&r);
    return FloatRect{r.left, r.bottom, r.right, r.top};
}

// Edges are inclusive: spans 0 to 10 and 10 to 20 touch, and so does a line with no height. Both
// rectangles need left <= right and bottom <= top, which is why FinishMarquee() sorts its corners
// first.
bool Touches(const FloatRect& a, const FloatRect& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

bool Contains(const FloatRect& r, FloatPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

// How far outside a marked frame a press still takes the marked content, in pixels.
constexpr int kMarkedReach = 8;

// Removes the first match, or appends the value when there is none, so marking the same thing
// twice unmarks it. Callers keep the list free of duplicates, or one toggle would leave a copy
// behind.
template <typename T>
void ToggleIn(std::vector<T>& list, T value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end())
        list.push_back(value);
    else
        list.erase(found);
}

}  // namespace

// marked_ holds raw paragraph pointers, which can outlive the paragraphs. They are compared by
// address with the analyser's present list and not dereferenced here, so only pointers still in
// that list come back. The result follows the analyser's order, not the order of marking, and is a
// separate vector that callers may loop over while they change the page.
std::vector<IPDF_Paragraph*> EditParagraphTool::MarkedParagraphs() {
    std::vector<IPDF_Paragraph*> alive;
    if (!marked_.item || marked_.paragraphs.empty() || !marked_.item->HasStructAnalyser())
        return alive;
    IPDF_LogicalStructAnalyser* analyser = marked_.item->GetStructAnalyser();
    for (int i = 0; i < analyser->CountParagraphs(); ++i) {
        IPDF_Paragraph* paragraph = analyser->GetParagraph(i);
        if (std::find(marked_.paragraphs.begin(), marked_.paragraphs.end(), paragraph) != marked_.paragraphs.end())
            alive.push_back(paragraph);
    }
    return alive;
}

// allSelected_ is reset even when nothing is marked, because RunTextCommand() also sets it for a
// text selection inside one paragraph.
void EditParagraphTool::ClearMarks() {
    if (!marked_.Empty())
        Repaint();
    marked_ = MarkedSet();
    allSelected_ = false;
}

// The hit test for the right-button menu, done in device pixels. Each frame is widened by
// kMarkedReach, so a frame whose left edge is at 100 already answers at x = 92. PressMarked()
// tests the bare bounds instead.
bool EditParagraphTool::OnMarked(PageViewItem* item, IntPoint point) {
    if (item != marked_.item)
        return false;
    const QPoint at(point.x, point.y);
    const auto reaches = [at](const QRect& frame) {
        return frame.normalized().adjusted(-kMarkedReach, -kMarkedReach, kMarkedReach, kMarkedReach).contains(at);
    };
    // Objects are kept by id and looked up on each use; an id that no longer finds an object is
    // skipped.
    for (const int id : marked_.ids) {
        IPDF_PageObject* object = FindObjectById(item->GetPage(), id);
        if (object && reaches(object_grips::DeviceFrame(*item, *object)))
            return true;
    }
    for (IPDF_Paragraph* paragraph : MarkedParagraphs()) {
        const IntRect box = DeviceBox(item, paragraph);
        if (reaches(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom))))
            return true;
    }
    return false;
}

// The target is settled before any state changes, so a click on nothing that can be marked returns
// false and leaves focus, pick and marks as they were.
bool EditParagraphTool::ToggleMark(PageViewItem* item, IntPoint point) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!page)
        return false;
    // A paragraph first, as a click would edit it; a paragraph without a frame cannot be marked.
    IPDF_Paragraph* paragraph = ParagraphAt(item, point);
    // A set layout flag means no frame. The paragraph is then passed over and the object under the
    // pointer gets its chance.
    if (paragraph && paragraph->GetLayoutFlag())
        paragraph = nullptr;
    IPDF_PageObject* object = paragraph ? nullptr : page->GetObjectAtPoint(item->DeviceToPagePoint(point));
    if (!paragraph && (!object || !(object->AsImageObject() || object->AsPathObject())))
        return false;
    DropParagraphFocus();
    // The picked object is marked along with the new one.
    const int picked = picked_.item == item && PickedObject() ? picked_.id : 0;
    // This resets picked_, so the id had to be read above; 0 stands for no picked object on this
    // page.
    DropPickedObject();
    // Marks belong to one page at a time, so a click on another page starts a new set.
    if (marked_.item != item) {
        ClearMarks();
        marked_.item = item;
    }
    // Paragraphs that have gone are dropped first, so that the Empty() test below does not count
    // them.
    marked_.paragraphs = MarkedParagraphs();
    // Ctrl+click on the picked object itself adds its id here and the toggle below takes it out
    // again: with id 5 the list goes from [] to [5] and back to [].
    if (picked != 0 && std::find(marked_.ids.begin(), marked_.ids.end(), picked) == marked_.ids.end())
        marked_.ids.push_back(picked);
    if (paragraph) {
        ToggleIn(marked_.paragraphs, paragraph);
    } else {
        // An id of 0 means the object has none yet. It needs one before it is marked, since later
        // lookups go by id.
        if (object->GetUserData() == 0)
            object->SetUserData(item->NewRandomValue());
        ToggleIn(marked_.ids, object->GetUserData());
    }
    // Without marks the page reference is dropped too, so the set is back in its initial state.
    if (marked_.Empty())
        marked_ = MarkedSet();
    Repaint();
    return true;
}

// Old marks go before the page is checked, so a call without a page still clears them.
void EditParagraphTool::MarkAll(PageViewItem* item) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    ClearMarks();
    if (!page)
        return;
    DropParagraphFocus();
    DropPickedObject();
    marked_ = MarkedSet{item, {}, {}};
    if (IPDF_LogicalStructAnalyser* analyser = item->GetStructAnalyser()) {
        for (int i = 0; i < analyser->CountParagraphs(); ++i)
            marked_.paragraphs.push_back(analyser->GetParagraph(i));
    }
    for (int i = 0; i < page->CountObjects(); ++i) {
        IPDF_PageObject* object = page->GetObject(i);
        if (!object || !(object->AsImageObject() || object->AsPathObject()))
            continue;
        if (object->GetUserData() == 0)
            object->SetUserData(item->NewRandomValue());
        marked_.ids.push_back(object->GetUserData());
    }
    // The text menu is filled according to this flag; it stays false on a page with nothing to
    // mark.
    allSelected_ = !marked_.Empty();
    Repaint();
}

// The marked paragraphs' text and the marked objects leave the page as one step; undo puts
// each back at its place.
bool EditParagraphTool::DeleteMarked() {
    // Held in a local because ClearMarks() empties marked_ before the page is written.
    PageViewItem* item = marked_.item;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!document || !page || marked_.Empty())
        return false;
    const QString name = QStringLiteral("Delete Selected Content");
    UndoManager* undo = document->GetUndoManager();
    undo->BeginGroup(name, 0);
    bool deleted = false;
    IPDF_LogicalStructAnalyser* analyser = item->GetStructAnalyser();
    for (IPDF_Paragraph* paragraph : MarkedParagraphs()) {
        // The paragraph goes with its box; undo puts both back where they were.
        auto* step = new ParagraphUndo(document, item->GetIndex(), para_edit::kRemoveParagraph, name);
        // RemoveParagraph() is handed the step's item to record into, so the step must exist
        // beforehand. It joins the group only if the removal succeeds; otherwise it is released
        // here.
        if (!analyser->RemoveParagraph(paragraph, step->Item())) {
            step->Release();
            continue;
        }
        // The hover pointer must not go on naming a paragraph that has left the page.
        if (hover_ == paragraph)
            hover_ = nullptr;
        undo->AddAction(step);
        deleted = true;
    }
    for (const int id : marked_.ids) {
        IPDF_PageObject* object = FindObjectById(page, id);
        // The index is read just before each removal, so it fits the page as it then stands.
        // Deleting the objects at 2 and 5 in that order records 2 and then 4.
        const int index = object ? page->GetObjectIndex(object) : -1;
        if (index < 0)
            continue;
        auto* step = new DeletePageObjectUndo(document, item->GetIndex(), index, object, name);
        if (!page->RemoveObject(object)) {
            step->Release();
            continue;
        }
        undo->AddAction(step);
        deleted = true;
    }
    // The group is closed even when nothing could be deleted, to match BeginGroup().
    undo->EndGroup();
    ClearMarks();
    // Content is written once, after the last removal, and an attempt that removed nothing does
    // not mark the document modified.
    if (deleted) {
        WritePageContent(*item);
        document->SetModified(1);
    }
    return deleted;
}

void EditParagraphTool::FinishMarquee(IntPoint point) {
    PageViewItem* item = state_.item;
    // The reset ends the gesture and clears state_.item, so the item is copied first.
    state_.Reset();
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!page)
        return;
    const FloatPoint a = item->DeviceToPagePoint(pressPoint_);
    const FloatPoint b = item->DeviceToPagePoint(point);
    // Sorting the corners makes the drag direction irrelevant: page points (50, 700) and (10, 600)
    // give left 10, bottom 600, right 50, top 700.
    const FloatRect area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // The new marquee replaces earlier marks. One that catches nothing leaves the item set with
    // both lists empty, so having an item does not prove that something is marked.
    marked_ = MarkedSet{item, {}, {}};
    // Paragraphs with a frame that the marquee holds whole.
    const QRect marquee = QRect(QPoint(pressPoint_.x, pressPoint_.y), QPoint(point.x, point.y)).normalized();
    IPDF_LogicalStructAnalyser* analyser = item->GetStructAnalyser();
    for (int i = 0; analyser && i < analyser->CountParagraphs(); ++i) {
        IPDF_Paragraph* paragraph = analyser->GetParagraph(i);
        if (!paragraph || paragraph->GetLayoutFlag())
            continue;
        const IntRect box = DeviceBox(item, paragraph);
        // Both rectangles are in device pixels here. A marquee from 0 to 100 holds a box from 10
        // to 100, but not one from 10 to 101.
        if (marquee.contains(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).normalized()))
            marked_.paragraphs.push_back(paragraph);
    }
    for (int i = 0; i < page->CountObjects(); ++i) {
        IPDF_PageObject* object = page->GetObject(i);
        // Objects are compared in page units, and mere contact is enough, unlike the paragraphs
        // above.
        if (!object || !(object->AsImageObject() || object->AsPathObject()) || !Touches(area, BoundsOf(*object)))
            continue;
        if (object->GetUserData() == 0)
            object->SetUserData(item->NewRandomValue());
        // An object is marked once, however often the marquee meets it.
        if (std::find(marked_.ids.begin(), marked_.ids.end(), object->GetUserData()) == marked_.ids.end())
            marked_.ids.push_back(object->GetUserData());
    }
    Repaint();
}

// Claims a press on marked content for a group move. Nothing moves yet: DrawMarquee() shows the
// shift while gesture is 7, and FinishGroupMove() applies it using state_.item. A press elsewhere
// returns false with the state unchanged.
bool EditParagraphTool::PressMarked(PageViewItem* item, IntPoint point) {
    if (item != marked_.item || marked_.Empty())
        return false;
    const FloatPoint at = item->DeviceToPagePoint(point);
    bool onMarked = false;
    for (const int id : marked_.ids) {
        IPDF_PageObject* object = FindObjectById(item->GetPage(), id);
        onMarked = onMarked || (object && Contains(BoundsOf(*object), at));
    }
    for (IPDF_Paragraph* paragraph : MarkedParagraphs()) {
        const IntRect box = DeviceBox(item, paragraph);
        onMarked = onMarked || QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom))
                                   .normalized()
                                   .contains(QPoint(point.x, point.y));
    }
    if (!onMarked)
        return false;
    DropParagraphFocus();
    state_.item = item;
    state_.gesture = 7;
    return true;
}

// A move of the marked content, recorded as one move: undoing it puts all of it back.
void EditParagraphTool::FinishGroupMove(IntPoint point) {
    // Taken before Reset(), which would lose it.
    PageViewItem* item = state_.item;
    state_.Reset();
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document ||
        (std::abs(point.x - pressPoint_.x) < kDragThreshold && std::abs(point.y - pressPoint_.y) < kDragThreshold))
        return;
    // Both points are converted and then subtracted, which accounts for zoom and the upward y
    // axis. At 2 pixels per unit on an unrotated page, 20 pixels right and 10 down become (10,
    // -5).
    const FloatPoint from = item->DeviceToPagePoint(pressPoint_);
    const FloatPoint to = item->DeviceToPagePoint(point);
    UndoManager* undo = document->GetUndoManager();
    undo->BeginGroup(QStringLiteral("MoveMulti"), 0);
    for (IPDF_Paragraph* paragraph : MarkedParagraphs()) {
        auto* step = new ParagraphUndo(document, item->GetIndex(), para_edit::kMove, QStringLiteral("MoveMulti"));
        paragraph->Move(to.x - from.x, to.y - from.y, step->Item());
        undo->AddAction(step);
    }
    for (const int id : marked_.ids) {
        IPDF_PageObject* object = FindObjectById(item->GetPage(), id);
        if (!object)
            continue;
        // The step is built before the shift and given its after state once the shift is done;
        // swapping these would record the same position twice.
        auto* step = new ModifyPageObjectUndo(document, item->GetIndex(), object, QStringLiteral("MoveMulti"));
        object->SetMatrix(to.x - from.x, to.y - from.y);
        step->SetAfterState(object);
        undo->AddAction(step);
    }
    undo->EndGroup();
    WritePageContent(*item);
    document->SetModified(1);
}

void EditParagraphTool::DrawMarquee(QPainter& painter) {
    // Both colours are ARGB: the outline has alpha 120 of 255 and the fill 90, so the page shows
    // through the marquee.
    constexpr QRgb kOutline = 0x7800FFFF;
    constexpr QRgb kFill = 0x5A0000FF;
    if (state_.gesture == 6 && buttonDown_) {
        painter.setPen(QPen(QColor::fromRgba(kOutline), 2));
        painter.setBrush(QColor::fromRgba(kFill));
        painter.drawRect(QRect(QPoint(pressPoint_.x, pressPoint_.y), QPoint(lastPoint_.x, lastPoint_.y)).normalized());
    }
    if (!marked_.item)
        return;
    const bool moving = state_.gesture == 7 && buttonDown_;
    // The OR forces full alpha, turning 0x7800FFFF into 0xFF00FFFF for the thin dashed frames.
    painter.setPen(QPen(QColor::fromRgba(kOutline | 0xFF000000), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (const int id : marked_.ids) {
        IPDF_PageObject* object = FindObjectById(marked_.item->GetPage(), id);
        if (!object)
            continue;
        const IntRect r = marked_.item->PageToDeviceRect(BoundsOf(*object));
        QRect frame(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
        // The objects stay put until the button is released, so only their frames follow the
        // pointer: a press at (100, 100) with the pointer at (130, 90) shifts them by (30, -10).
        if (moving)
            frame.translate(lastPoint_.x - pressPoint_.x, lastPoint_.y - pressPoint_.y);
        painter.drawRect(frame);
    }
    for (IPDF_Paragraph* paragraph : MarkedParagraphs()) {
        const IntRect r = DeviceBox(marked_.item, paragraph);
        QRect frame = QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)).normalized();
        if (moving)
            frame.translate(lastPoint_.x - pressPoint_.x, lastPoint_.y - pressPoint_.y);
        painter.drawRect(frame);
    }
}
