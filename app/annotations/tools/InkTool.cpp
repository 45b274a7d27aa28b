/*
 * Collects a freehand stroke in device points while the button is down, paints it as an overlay,
 * and creates the annotation only on release. Until then the document is unchanged, so dropping a
 * stroke needs no more than ResetGesture and a repaint. item_ is the page of the stroke from press
 * to release, and points are clamped to it even when the pointer is off the pages.
 */
#include "annotations/tools/InkTool.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHost.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"
#include "view/ToolGroups.h"
#include "ui/ThemeColor.h"

namespace {

constexpr int kNoColor = -1;

// Device pixels per page unit on the item.
double DeviceScale(PageViewItem* item) {
    // Device points are whole pixels, so 100 units are measured to keep the rounding error small:
    // 150 pixels give a scale of 1.5. The hypotenuse makes it work on a rotated page too.
    const IntPoint a = item->PageToDevicePoint(FloatPoint{0, 0});
    const IntPoint b = item->PageToDevicePoint(FloatPoint{100, 0});
    return std::hypot(b.x - a.x, b.y - a.y) / 100.0;
}

}  // namespace

InkTool::InkTool(AnnotWorkspace& workspace)
    : workspace_(workspace),
      stylePopup_(ToolPopupSlot::Kind::Stroke, kAnnotInk, view_commands::kPencil, tool_group_buttons::kDrawingTools) {}

void InkTool::Activate(int argument) {
    activation_ = argument;
    if (!host_)
        return;
    ClearToolSelection(*host_);
    stylePopup_.Attach(*host_);
}

void InkTool::Deactivate(ToolInterface*) {
    // The repaint comes first because ResetGesture clears item_.
    RepaintToolPage(item_);
    ResetGesture();
    stylePopup_.Hide();
    if (host_)
        ClearToolSelection(*host_);
}

int InkTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !item->GetDocument() || !point)
        return 0;
    ResetGesture();
    item_ = item;
    busy_ = 1;
    start_ = *point;
    points_.push_back(ClampIntoPage(item, *point));
    return 1;
}

int InkTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    ShowDrawingCursor(item);
    // Off the pages the view gives no page; the stroke stays on its own.
    if ((item && item != item_) || !point)
        return 0;
    if (!busy_)
        return 1;
    // Once set it stays set for the stroke, so a loop that ends where it began, say (100,100) to
    // (140,100) and back, is still drawn and not taken for a click.
    if (!IsClickGesture(start_, *point))
        leftClickBox_ = true;
    points_.push_back(ClampIntoPage(item, *point));
    RepaintToolPage(item_);
    return 1;
}

int InkTool::OnLButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    PageViewItem* pressed = item_;
    if (!pressed || !busy_ || !host_ || !point || (!leftClickBox_ && IsClickGesture(start_, *point))) {
        RepaintToolPage(pressed);
        ResetGesture();
        return 0;
    }
    // A release off the stroke's page adds no point; the stroke then ends at the last move.
    if (item == pressed)
        points_.push_back(ClampIntoPage(pressed, *point));
    std::vector<FloatPoint> page;
    page.reserve(points_.size());
    for (const IntPoint& device : points_)
        page.push_back(pressed->DeviceToPagePoint(device));
    // SetPoints takes an array of pointers, and these point into page. They are collected only
    // after page is full, because a growing vector could move its points.
    std::vector<FloatPoint*> pointers;
    for (FloatPoint& p : page)
        pointers.push_back(&p);
    // The stroke now lives in page and pressed, so the members can be cleared before the
    // annotation is made.
    ResetGesture();
    if (IPDF_Annot* ink = CreateStyledAnnot(*host_, pressed, kAnnotInk, AnnotColorSource::PickedOrDefaults)) {
        ink->SetPoints(pointers.data(), static_cast<int>(pointers.size()), 0);
        FinishCreatedAnnot(*host_, pressed, ink, false);
    }
    RepaintToolPage(pressed);
    return 1;
}

int InkTool::OnLButtonDblClk(PageViewItem* item, uint32_t, IntPoint* point) {
    return OpenNoteOfTopAnnotation(workspace_, item, point);
}

// A picked colour wins over the stored settings; -1 means none was picked.
int InkTool::StrokeColor() const {
    const int picked = host_ ? host_->GetAnnotKindValue(kAnnotInk) : kNoColor;
    return picked != kNoColor ? picked : AnnotSettings::Entry(kAnnotInk).borderColor;
}

int InkTool::DrawOverlay(PageViewItem*, QPainter* painter) {
    // A line needs two points, so a bare press shows nothing.
    if (!painter || !item_ || points_.size() < 2)
        return 0;
    QPolygon line;
    for (const IntPoint& p : points_)
        line << QPoint(p.x, p.y);
    // The annotation's width is in page units: a width of 2 at a scale of 1.5 is painted 3 pixels
    // wide. Thin lines on a small view are held at 1 pixel so that they stay visible.
    const double width = std::max(1.0, AnnotSettings::Entry(kAnnotInk).borderWidth * DeviceScale(item_));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(theme_color::FromColorRef(static_cast<uint32_t>(StrokeColor())), width, Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(line);
    painter->restore();
    return 1;
}

void InkTool::ResetGesture() {
    busy_ = 0;
    start_ = IntPoint{-1, -1};
    leftClickBox_ = false;
    points_.clear();
    item_ = nullptr;
}
