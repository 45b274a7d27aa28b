/*
 * Marks text, a dragged area or an image for redaction. The press chooses between text and area:
 * on a character the events are passed on to the "SelectText" tool, otherwise start_ and current_
 * span a rectangle that DrawOverlay outlines. The release turns the text selection or the
 * rectangle into page rectangles, and a double click takes an image's bounds. All three end in
 * MarkAsOneStep, so one gesture gives one undo step however many rectangles it holds.
 */
#include "annotations/tools/RedactTool.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "IPDF_PageText.h"
#include "annotations/tools/RedactionMarkSteps.h"
#include "annotations/tools/TextLineRects.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "security/redaction/RedactionMarks.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"
#include "view/SelectTextTool.h"

namespace {

// Applied in both directions around the press point in page space, so a press just beside a
// character still starts a text selection.
constexpr float kCharTolerance = 4;
constexpr int kImageObject = 3;
constexpr QRgb kFeedbackColor = 0xFFF26969;

// The tool borrows "SelectText" for one event with its flag word cleared meanwhile.
int Borrowed(ToolInterface* tool, int (ToolInterface::*event)(PageViewItem*, uint32_t, IntPoint*), PageViewItem* item,
             uint32_t flags, IntPoint* point) {
    tool->SetCursorEnabled(0);
    const int handled = (tool->*event)(item, flags, point);
    tool->SetCursorEnabled(1);
    return handled;
}

// Orders the corners so that a drag in any direction works: (50, 80) to (20, 100) gives left 20,
// top 80, right 50, bottom 100.
IntRect DragRect(IntPoint a, IntPoint b) {
    return IntRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

ToolInterface* RedactTool::SelectText() const { return host_ ? host_->GetToolByName(SelectTextTool::kName) : nullptr; }

void RedactTool::Activate(int) {
    if (DocumentInterface* document = host_ ? host_->GetActiveDocument() : nullptr)
        document->ClearSelection();
}

void RedactTool::Deactivate(ToolInterface*) {
    // The selection must go before Reset, which forgets the page item it is on.
    if (item_)
        item_->SetTextSelection(-1, -1);
    Reset();
}

void RedactTool::Reset() {
    pressed_ = false;
    textMode_ = false;
    item_ = nullptr;
    start_ = current_ = IntPoint{-1, -1};
}

int RedactTool::OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!item || !item->GetDocument() || !point)
        return 0;
    item_ = item;
    start_ = current_ = *point;
    pressed_ = true;
    textMode_ = false;
    // Alt skips the text lookup, so a rectangle can be drawn even when the press is on a
    // character.
    const bool alt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    IPDF_PageText* text = alt ? nullptr : item->GetPageText();
    if (text) {
        const FloatPoint at = item->DeviceToPagePoint(*point);
        textMode_ = text->GetCharIndexAtPos(at.x, at.y, kCharTolerance, kCharTolerance) >= 0;
    }
    if (ToolInterface* select = textMode_ ? SelectText() : nullptr)
        Borrowed(select, &ToolInterface::OnLButtonDown, item, flags, point);
    else
        RepaintToolPage(item);
    return 1;
}

int RedactTool::OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) {
    ShowDrawingCursor(item);
    // Moves over another page are ignored, so current_ keeps the last point on the pressed page.
    if (!pressed_ || item != item_ || !point)
        return 1;
    current_ = *point;
    if (ToolInterface* select = textMode_ ? SelectText() : nullptr)
        Borrowed(select, &ToolInterface::OnMouseMove, item, flags, point);
    else
        RepaintToolPage(item);
    return 1;
}

int RedactTool::OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) {
    if (!pressed_ || !item_)
        return 0;
    // A release elsewhere ends the gesture at the last point seen on the pressed page, as both
    // points are in that page's device space.
    if (point && item == item_)
        current_ = *point;
    pressed_ = false;
    bool marked = false;
    if (textMode_) {
        if (ToolInterface* select = SelectText())
            Borrowed(select, &ToolInterface::OnLButtonUp, item_, flags, &current_);
        // Reads the selection that the borrowed tool has just finished, so it has to follow the
        // forwarded release.
        marked = MarkSelectedText();
    }
    // Also reached in text mode when the selection gave no usable text; the same drag is then
    // tried as an area.
    if (!marked)
        MarkDraggedRect();
    item_->SetTextSelection(-1, -1);
    RedrawLiveAnnotation(item_);
    Reset();
    return 1;
}

bool RedactTool::MarkSelectedText() {
    int first = -1;
    int second = -1;
    item_->GetTextSelection(&first, &second);
    IPDF_PageText* text = item_->GetPageText();
    // A negative index means there is no selection, and equal indexes are treated as an empty one.
    if (first < 0 || second < 0 || first == second || !text)
        return false;
    std::vector<PageRect> runs;
    for (const PageRect& line : CollectTextLineRects(text, first, second)) {
        // Drops slivers under 0.1 page units wide or high; if no line is left, the caller falls
        // back to the dragged rectangle.
        if (line.right - line.left >= 0.1f && line.top - line.bottom >= 0.1f)
            runs.push_back(line);
    }
    if (runs.empty())
        return false;
    MarkAsOneStep(item_, runs, RedactMarkKind::Text);
    return true;
}

void RedactTool::MarkDraggedRect() {
    const IntRect drag = DragRect(start_, current_);
    // Both sides must exceed the minimum, so a plain click or a nearly flat drag marks nothing.
    if (drag.right - drag.left <= kMinDragPixels || drag.bottom - drag.top <= kMinDragPixels)
        return;
    const FloatRect area = item_->DeviceToPageRect(drag);
    MarkAsOneStep(item_, {PageRect{area.left, area.bottom, area.right, area.top}}, RedactMarkKind::Area);
}

void RedactTool::MarkAsOneStep(PageViewItem* item, const std::vector<PageRect>& rects, RedactMarkKind kind) {
    if (host_)
        MarkRedactionsAsOneStep(*host_, item, rects, appearance_, kind);
}

int RedactTool::OnLButtonDblClk(PageViewItem* item, uint32_t, IntPoint* point) {
    IPDF_Page* page = item && point && item->GetDocument() ? item->GetPage() : nullptr;
    if (!page)
        return 0;
    const FloatPoint at = item->DeviceToPagePoint(*point);
    IPDF_PageObject* object = page->GetObjectAtPoint(at);
    PageRect bounds{};
    // Only an image object with readable bounds is marked; a double click on anything else is
    // reported as not handled.
    if (!object || object->GetType() != kImageObject || !object->GetBounds(&bounds))
        return 0;
    MarkAsOneStep(item, {bounds}, RedactMarkKind::Image);
    RedrawLiveAnnotation(item);
    return 1;
}

int RedactTool::DrawOverlay(PageViewItem*, QPainter* painter) {
    // In text mode the page's own text selection is the feedback, so no outline is drawn.
    if (!painter || !pressed_ || textMode_)
        return 0;
    const IntRect drag = DragRect(start_, current_);
    if (drag.right <= drag.left || drag.bottom <= drag.top)
        return 0;
    painter->save();
    painter->setPen(QPen(QColor::fromRgba(kFeedbackColor), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(drag.left, drag.top, drag.right - drag.left, drag.bottom - drag.top));
    painter->restore();
    return 1;
}

int RedactTool::OnKeyDown(uint32_t key, uint32_t) {
    if (key != kVkEscape || !host_)
        return 0;
    host_->SetCurrentToolByName("Hand", 1);
    return 1;
}
