// EditParagraphTool: the frame of the picked object. Its handles resize the object, a size
// typed on the image bar sets it, and in crop mode a side or corner dragged inward cuts the
// image to what is left inside. Each is one undo step.
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "IPDF_Matrix.h"
#include "IPDF_PageObject.h"
#include "pdsdk.h"
#include "base/engine/EngineHandle.h"
#include "editing/EditParagraphTool.h"
#include "editing/ObjectGrips.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "view/InputCodes.h"
#include "view/PageViewItem.h"

namespace {

constexpr int kDragThreshold = 3;
// Serves both as the least side of a usable rectangle and as the tolerance within which two page
// coordinates count as equal.
constexpr float kSmallestSide = 0.001f;
// The crop brackets: bars this long and this thick around each corner.
constexpr int kBracketLength = 16;
constexpr int kBracketThickness = 4;

// Also true for a rectangle turned inside out, which is what Intersection gives for areas that do
// not meet: 0 to 10 with 20 to 30 gives left 20, right 10 and a width of -10.
bool IsEmpty(const FloatRect& r) { return r.right - r.left < kSmallestSide || r.top - r.bottom < kSmallestSide; }

FloatRect Intersection(const FloatRect& a, const FloatRect& b) {
    return FloatRect{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                     std::min(a.top, b.top)};
}

}  // namespace

// Turns a press on the picked object's frame into a gesture: 9 crops by a handle, 8 resizes by a
// handle, 5 is a press elsewhere on the frame. False means nothing is picked on this page or the
// press missed the frame; a miss also ends crop mode.
bool EditParagraphTool::PressPickedFrame(PageViewItem* item, IntPoint point) {
    IPDF_PageObject* object = item == picked_.item ? PickedObject() : nullptr;
    if (!object)
        return false;
    const QRect frame = object_grips::DeviceFrame(*item, *object);
    const QPoint at(point.x, point.y);
    if (!object_grips::Reaches(frame, at)) {
        cropping_ = false;
        return false;
    }
    const object_grips::Code code = object_grips::HitCode(frame, at);
    // The bounds at the press stay fixed for the whole drag, so DraggedArea works from the start
    // each time and rounding does not add up from move to move.
    grabbedBounds_ = object_grips::PageBounds(*object);
    grabbed_ = code;
    // Handle codes run from kTopLeft upwards; lower codes are places that are no handle.
    const bool handle = code >= object_grips::kTopLeft;
    if (cropping_ && handle && object->AsImageObject()) {
        state_.gesture = 9;
    } else if (handle) {
        cropping_ = false;
        state_.gesture = 8;
        // The bar would cover the handles while they are dragged.
        if (imageBar_)
            imageBar_->hide();
    } else {
        cropping_ = false;
        state_.gesture = 5;
    }
    Repaint();
    return true;
}

FloatRect EditParagraphTool::DraggedArea(IntPoint point, uint32_t flags) const {
    // Proportions are kept for a resize alone; a crop may move a side freely even with Shift held.
    const bool keep = state_.gesture == 8 && (keepProportions_ || (flags & kMkShift));
    return object_grips::Resized(grabbedBounds_, static_cast<object_grips::Code>(grabbed_),
                                 picked_.item->DeviceToPagePoint(pressPoint_), picked_.item->DeviceToPagePoint(point),
                                 keep);
}

// Ends a drag begun by PressPickedFrame. A pointer that moved less than 3 pixels on both axes
// changes nothing, so a plain click on a handle leaves no undo step.
void EditParagraphTool::FinishFrameDrag(IntPoint point, uint32_t flags) {
    const int gesture = state_.gesture;
    const bool moved =
        std::abs(point.x - pressPoint_.x) >= kDragThreshold || std::abs(point.y - pressPoint_.y) >= kDragThreshold;
    // Must come before the gesture is reset, since DraggedArea asks whether it is 8. The flags of
    // the moves are joined in because DrawObjectFrame used them for the rectangle shown.
    const FloatRect area = picked_.item ? DraggedArea(point, flags | moveFlags_) : FloatRect{0, 0, 0, 0};
    state_.gesture = -1;
    // Crop mode lasts one drag, whether or not it cut anything.
    cropping_ = false;
    if (moved && picked_.item) {
        if (gesture == 9)
            CropPicked(area);
        else
            ResizePicked(area);
    }
    ShowImageBar();
    Repaint();
}

bool EditParagraphTool::ResizePicked(const FloatRect& area) {
    if (IsEmpty(area))
        return false;
    return RecordObjectChange(QStringLiteral("Resize Object"), [&area](IPDF_PageObject* object) {
        const FloatRect bounds = object_grips::PageBounds(*object);
        const float width = bounds.right - bounds.left;
        const float height = bounds.top - bounds.bottom;
        // A side thinner than the limit, such as the height of a level line, keeps scale 1 instead
        // of being divided by almost nothing.
        const float sx = width < kSmallestSide ? 1 : (area.right - area.left) / width;
        const float sy = height < kSmallestSide ? 1 : (area.top - area.bottom) / height;
        // Scales and shifts so that the old bounds land on the area: from 100..200 to 50..250, sx
        // is 2 and the shift 50 - 2 * 100 = -150, which takes 100 to 50 and 200 to 250.
        const EngineHandle<IPDF_Matrix> matrix(
            PDSDK_NewMatrix(sx, 0, 0, sy, area.left - sx * bounds.left, area.bottom - sy * bounds.bottom));
        if (!matrix)
            return false;
        object->Transform(matrix.get());
        return true;
    });
}

bool EditParagraphTool::ResizePickedTo(float width, float height) {
    IPDF_PageObject* object = PickedObject();
    // Written as !(width > 0) so that a NaN is refused along with zero and negative sizes.
    if (!object || !object->AsImageObject() || !(width > 0) || !(height > 0))
        return false;
    const FloatRect bounds = object_grips::PageBounds(*object);
    // An unchanged size would otherwise add an undo step that does nothing.
    if (std::abs(bounds.right - bounds.left - width) < kSmallestSide &&
        std::abs(bounds.top - bounds.bottom - height) < kSmallestSide)
        return false;
    // The lower left corner stays put: an image at 100, 50 set to 200 x 80 reaches to 300, 130.
    return RecordObjectChange(QStringLiteral("Resize Image"), [&](IPDF_PageObject* picked) {
        picked->AsImageObject()->FitToRect(bounds.left, bounds.bottom, bounds.left + width, bounds.bottom + height);
        return true;
    });
}

// Just switches the mode; the cut comes with the next handle drag. With no image picked it
// switches the mode off.
void EditParagraphTool::StartCrop() {
    IPDF_PageObject* object = PickedObject();
    cropping_ = object && object->AsImageObject();
    Repaint();
}

// What is left of the image inside the area; an area that leaves all of it or none changes
// nothing.
bool EditParagraphTool::CropPicked(const FloatRect& area) {
    IPDF_PageObject* object = PickedObject();
    if (!object || !object->AsImageObject())
        return false;
    const FloatRect bounds = object_grips::PageBounds(*object);
    // Limits the area to the image, so a side dragged outward cuts nothing: bounds 0..100 with
    // area -20..60 keep 0..60.
    const FloatRect kept = Intersection(bounds, area);
    if (IsEmpty(kept) ||
        (std::abs(kept.left - bounds.left) < kSmallestSide && std::abs(kept.right - bounds.right) < kSmallestSide &&
         std::abs(kept.bottom - bounds.bottom) < kSmallestSide && std::abs(kept.top - bounds.top) < kSmallestSide))
        return false;
    return RecordObjectChange(QStringLiteral("Crop Image"), [&kept](IPDF_PageObject* picked) {
        picked->AsImageObject()->ClipToRect(kept.left, kept.bottom, kept.right, kept.top);
        return true;
    });
}

void EditParagraphTool::DrawObjectFrame(QPainter& painter, const QRect& frame) {
    const QColor accent = theme_color::ToQColor(ThemeManager::GetAccentColor());
    painter.setPen(QPen(accent, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // During a drag the handles are left out; the dashed frame is the present state and the solid
    // one the result if the button were released here.
    if (buttonDown_ && (state_.gesture == 8 || state_.gesture == 9)) {
        // The rectangle the drag gives, over the object's own frame.
        painter.drawRect(frame);
        painter.setPen(QPen(accent, 1));
        painter.drawRect(object_grips::DeviceFrame(*picked_.item, DraggedArea(lastPoint_, moveFlags_)));
        return;
    }
    painter.drawRect(frame);
    if (cropping_) {
        // An L of two bars outside each corner.
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        const int t = kBracketThickness;
        const int n = kBracketLength;
        // Each arm is 16 long with the shared corner in the level bar. For a left and top of 10
        // that bar covers x 6..21, y 6..9 and the upright one x 6..9, y 10..21. The + 1 on the
        // right and bottom steps past QRect's last inside pixel.
        const QRect r = frame;
        for (const QRect& bar :
             {QRect(r.left() - t, r.top() - t, n, t), QRect(r.left() - t, r.top(), t, n - t),
              QRect(r.right() - n + t + 1, r.top() - t, n, t), QRect(r.right() + 1, r.top(), t, n - t),
              QRect(r.left() - t, r.bottom() + 1, n, t), QRect(r.left() - t, r.bottom() - n + t + 1, t, n - t),
              QRect(r.right() - n + t + 1, r.bottom() + 1, n, t),
              QRect(r.right() + 1, r.bottom() - n + t + 1, t, n - t)})
            painter.drawRect(bar);
        return;
    }
    painter.setPen(QPen(accent, 1));
    painter.setBrush(Qt::white);
    // Relies on the handle codes being consecutive from kTopLeft to kTop.
    for (int code = object_grips::kTopLeft; code <= object_grips::kTop; ++code)
        painter.drawRect(object_grips::Handle(frame, static_cast<object_grips::Code>(code)));
}
