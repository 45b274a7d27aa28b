// EditParagraphTool: what the tool draws over the pages: a frame around every paragraph of
// the shown pages, the current paragraph's frame with its side grips, the width being dragged,
// and the selected text.
#include <QPainter>
#include <QPainterPath>

#include "IPDF_Paragraph.h"
#include "base/host/DocumentInterface.h"
#include "editing/EditParagraphTool.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "view/PageViewItem.h"

namespace {

// The radius equals kGripReach in EditParagraphTool.cpp, so a press is tested about as far out as
// the circle is drawn; change the two together.
constexpr int kGripRadius = 6;
constexpr int kGripGap = 4;
constexpr uint32_t kPlainFrameAlpha = 0x70;
constexpr uint32_t kSelectionAlpha = 0x4F;

// QRect built from two points counts both corners as inside, so left(), right(), top() and
// bottom() give back the IntRect's own edges.
QRect ToQRect(const IntRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

// A frame; with grips, a circle at the middle of each side and the sides broken around it.
void DrawFrame(QPainter& painter, const QRect& box, bool grips, const QColor& colour) {
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    if (!grips) {
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.drawLine(box.topRight(), box.bottomRight());
        return;
    }
    // This is the formula GripAt uses, so the circles sit where a press is tested. With top 100
    // and bottom 141 the middle is 121, and the sides stop at 111 and go on from 131.
    const int middle = box.bottom() - (box.bottom() - box.top()) / 2;
    for (const int x : {box.left(), box.right()}) {
        painter.drawLine(QPoint(x, box.top()), QPoint(x, middle - kGripRadius - kGripGap));
        painter.drawLine(QPoint(x, middle + kGripRadius + kGripGap), QPoint(x, box.bottom()));
        painter.setBrush(colour);
        painter.drawEllipse(QPoint(x, middle), kGripRadius, kGripRadius);
        painter.setBrush(Qt::NoBrush);
    }
}

}  // namespace

// Only the document is taken from the current page: the loop visits its other pages too. Later
// drawing covers earlier, so drag previews and the selection lie over the frames. Without a page,
// document or painter it returns 0 and paints nothing.
int EditParagraphTool::DrawOverlay(PageViewItem* current, QPainter* painter) {
    DocumentInterface* document = current ? current->GetDocument() : nullptr;
    if (!painter || !document)
        return 0;
    const QColor accent = theme_color::ToQColor(ThemeManager::GetAccentColor());
    const QColor plain =
        theme_color::ToQColor(theme_color::WithAlpha(ThemeManager::GetAccentColor(), kPlainFrameAlpha));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < document->GetPageCount(); ++i) {
        auto* item = dynamic_cast<PageViewItem*>(document->GetPageObject(i));
        // HasStructAnalyser is asked first, so painting passes over pages that have no analyser
        // yet; AnalyseShownPages is what requests them.
        if (!item || !item->IsVisible() || !item->HasStructAnalyser())
            continue;
        IPDF_LogicalStructAnalyser* analyser = item->GetStructAnalyser();
        for (int p = 0; p < analyser->CountParagraphs(); ++p) {
            IPDF_Paragraph* paragraph = analyser->GetParagraph(p);
            if (!paragraph || paragraph->GetLayoutFlag())
                continue;
            const bool isCurrent = paragraph == state_.paragraph;
            DrawFrame(*painter, ToQRect(DeviceBox(item, paragraph)), isCurrent,
                      isCurrent || paragraph == hover_ ? accent : plain);
        }
    }
    if (state_.paragraph && state_.item) {
        // The button is tested as well because a double click clears buttonDown_ but can leave the
        // gesture at 3. The paragraph keeps its width until FinishBoxGesture.
        if (state_.gesture == 3 && buttonDown_) {
            QRect box = ToQRect(DeviceBox(state_.item, state_.paragraph));
            if (state_.grip == 0)
                box.setLeft(lastPoint_.x);
            else
                box.setRight(lastPoint_.x);
            // Dragging one side past the other turns the box inside out, such as left 340 with
            // right 300, so it is normalized first.
            DrawFrame(*painter, box.normalized(), true, accent);
        }
        if (state_.gesture == 2 && buttonDown_) {
            // A press at (50, 60) dragged to (70, 55) shifts the frame by 20 and -5.
            const QRect box = ToQRect(DeviceBox(state_.item, state_.paragraph))
                                  .translated(lastPoint_.x - pressPoint_.x, lastPoint_.y - pressPoint_.y);
            DrawFrame(*painter, box.normalized(), false, accent);
        }
        if (state_.HasSelection()) {
            const QColor fill =
                theme_color::ToQColor(theme_color::WithAlpha(ThemeManager::GetAccentColor(), kSelectionAlpha));
            // The count bounds the indexes passed to GetRangeRect below.
            const int count = state_.paragraph->CalcRangeRects(state_.SelectionStart(), state_.SelectionEnd());
            for (int r = 0; r < count; ++r) {
                float quad[8];
                if (!state_.paragraph->GetRangeRect(r, quad))
                    continue;
                // Same corner choice as DeviceBox: x from the first two points, y from the first
                // and third.
                const IntRect device = state_.item->PageToDeviceRect(FloatRect{quad[0], quad[1], quad[2], quad[5]});
                painter->fillRect(ToQRect(device), fill);
            }
        }
    }
    // Outside the paragraph test, since objects can be picked or a marquee dragged with no current
    // paragraph.
    DrawPicked(*painter);
    DrawMarquee(*painter);
    painter->restore();
    return 1;
}
