/*
 * Places a chosen stamp at a click and draws its preview until then. Mouse moves store the pointer
 * position and raise hoverValid_, and DrawOverlay paints only while that flag is set and
 * ChooseStamp has supplied an image. Preview and annotation take their rectangle from the same
 * helper and the same width measurement, so the outline shows where the stamp will land.
 */
#include "annotations/tools/StampTool.h"

#include <QPainter>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotRef.h"
#include "annotations/AnnotUndo.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/StandardStamps.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "view/PageViewItem.h"

namespace {

constexpr int kSmallestPreviewSide = 4;
constexpr QRgb kPreviewOutline = 0xA0000000;

// The stamp's page rectangle, centred on the page point.
PageRect StampRectAround(const FloatPoint& centre, float width) {
    // With a height of 56, the centre (300, 400) and a width of 200 give left 200, bottom 372,
    // right 400 and top 428.
    const float halfHeight = StampLook::kStampHeight / 2;
    return PageRect{centre.x - width / 2, centre.y - halfHeight, centre.x + width / 2, centre.y + halfHeight};
}

}  // namespace

void StampTool::Activate(int) {
    hoverValid_ = false;
    if (host_)
        ClearToolSelection(*host_);
}

void StampTool::Deactivate(ToolInterface*) {
    if (!hoverValid_)
        return;
    // Lowered before the repaint, so that DrawOverlay finds no hover and the old picture
    // disappears.
    hoverValid_ = false;
    DocumentInterface* document = host_ ? host_->GetActiveDocument() : nullptr;
    int index = -1;
    RepaintToolPage(document ? dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&index)) : nullptr);
}

int StampTool::StampCount() const { return GetStandardStampCount(); }

// Builds the look afresh on each call, so the author and time are current. The width comes last
// because it is measured from the text, icon and second line set above it.
StampLook StampTool::GetStampLook(int index) const {
    const StandardStamp& stamp = GetStandardStamp(index);
    StampLook look;
    look.text = StandardStampText(stamp);
    look.icon = stamp.icon;
    look.shape = stamp.shape;
    look.filled = stamp.filled;
    look.color = stamp.color;
    look.dynamicLine = FormatDynamicStampLine();
    look.width = MeasureStampWidth(look.text, look.icon, look.dynamicLine);
    return look;
}

void StampTool::ChooseStamp(int index, QImage preview) {
    // An index out of range becomes 0, the same fallback GetStandardStamp uses.
    stampIndex_ = index >= 0 && index < StampCount() ? index : 0;
    preview_ = std::move(preview);
    hoverValid_ = false;
}

int StampTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !point || !item->GetDocument())
        return 0;
    const bool placed = PlaceStamp(item, *point) != nullptr;
    hoverValid_ = false;
    // After a failed placing the tool stays current, though the click still returns 1.
    if (placed && host_)
        ReturnToHandTool(*host_);
    return 1;
}

IPDF_Annot* StampTool::PlaceStamp(PageViewItem* item, const IntPoint& point) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!document || !host_)
        return nullptr;
    const StampLook look = GetStampLook(stampIndex_);
    IPDF_Annot* stamp = CreateStyledAnnot(*host_, item, kAnnotStamp, AnnotColorSource::Defaults);
    if (!stamp)
        return nullptr;
    const AnnotStyleDefaults& defaults = AnnotSettings::Entry(kAnnotStamp);
    // The border is raised to at least 1, and an opacity default of zero or less becomes full,
    // since a wholly transparent stamp could not be seen.
    if (defaults.borderWidth < 1)
        stamp->SetBorderWidth(1);
    if (defaults.opacityPercent <= 0)
        stamp->SetOpacity(1.0f);
    stamp->SetRect(StampRectAround(item->DeviceToPagePoint(point), look.width));
    stamp->SetStampProperties(look.text.toUtf8().constData(), look.icon.c_str(), look.shape, look.filled, look.color,
                              look.dynamicLine.toUtf8().constData());
    if (UndoManager* undo = document->GetUndoManager())
        undo->AddAction(new AnnotAddUndo(*host_, AnnotRef::Of(item, stamp), nullptr));
    TellAnnotationAdded(item, stamp);
    AfterAnnotationsChanged(item, true);
    return stamp;
}

int StampTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    ShowDrawingCursor(item);
    if (!preview_.isNull() && item && point) {
        hover_ = *point;
        hoverValid_ = true;
        RepaintToolPage(item);
    }
    return 1;
}

int StampTool::DrawOverlay(PageViewItem* item, QPainter* painter) {
    // Every page of the view has the same scale: the current one places the box.
    if (!item || !painter || preview_.isNull() || !hoverValid_ || !item->HasPage())
        return 0;
    const float width = GetStampLook(stampIndex_).width;
    const PageRect r = StampRectAround(item->DeviceToPagePoint(hover_), width);
    const IntRect box = item->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    if (box.right - box.left < kSmallestPreviewSide || box.bottom - box.top < kSmallestPreviewSide)
        return 0;
    const QRect target(box.left, box.top, box.right - box.left, box.bottom - box.top);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawImage(target, preview_);
    // fromRgba keeps the alpha of 0xA0, 160 of 255; the QColor constructor that takes a QRgb would
    // ignore it.
    painter->setPen(QPen(QColor::fromRgba(kPreviewOutline), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // Qt draws an outline larger than its rectangle by the pen width, so a 100 by 40 target is
    // outlined as 99 by 39 to stay on the picture.
    painter->drawRect(target.adjusted(0, 0, -1, -1));
    painter->restore();
    return 1;
}
