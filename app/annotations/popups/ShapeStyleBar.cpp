/*
 * Runs a floating bar that edits one annotation, with at most one panel open below it. ShowFor
 * binds the annotation and LoadStyle reads its look into the bar; painting uses those values.
 * Presses act at once, toggle a panel, or start a slider drag whose value is written to the
 * annotation in EndDrag. After a colour or slider change LoadStyle reads the annotation again, so
 * the bar shows what was really stored. panel_ decides which property a colour or a slider value
 * belongs to, so it must not change before the value has been applied.
 */
#include "annotations/popups/ShapeStyleBar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/AnnotBarActions.h"
#include "annotations/AnnotProperties.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/popups/StyleKitPainting.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/DrawingPrimitives.h"
#include "ui/kit/ColorPopup.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "view/ViewHost.h"
#include "ui/ThemeManager.h"

using namespace style_bar;
using namespace style_kit;

namespace {

constexpr int kWidthPanelWidth = 238;
constexpr int kOpacityPanelWidth = 230;
constexpr int kSliderPanelHeight = 88;
constexpr int kTrackInset = 12;
constexpr int kTrackOffset = 40;
constexpr int kTrackGrab = 12;
// The grab band starts 4 pixels outside the track, whose ends are inset by 12, so that the thumb
// can be caught at either end.
constexpr int kTrackGrabInset = 8;
constexpr int kLabelOffset = 50;
constexpr int kThumbSize = 14;
constexpr int kIconSize = 20;
constexpr uint32_t kCheckerDark = 0xFF2A2A2A;
constexpr uint32_t kCheckerLight = 0xFF4A4A4A;
constexpr uint32_t kDeleteHover = 0xFFF26969;
const QString kFont = QStringLiteral("Inter");

}  // namespace

ShapeStyleBar::ShapeStyleBar(AnnotWorkspace& workspace, QWidget* view) : StyleBarWindow(workspace, view) {}

// A measuring intent decides before the type does: within the ruler to area range only area can be
// filled, whatever the annotation type. Without such an intent, squares, circles and polygons can.
bool ShapeStyleBar::OffersFill(IPDF_Annot* annotation) {
    if (!annotation)
        return false;
    const int intent = annotation->GetMeasureIntent();
    if (intent >= kMeasureRuler && intent <= kMeasureArea)
        return intent == kMeasureArea;
    const int type = annotation->GetType();
    return type == kAnnotSquare || type == kAnnotCircle || type == kAnnotPolygon;
}

void ShapeStyleBar::ShowFor(PageViewItem* item, IPDF_Annot* annotation) {
    if (!item || !annotation || !item->GetViewHost())
        return;
    // The annotation must be set before LoadStyle, which gets it through Annotation(). The panel
    // and drag state of the previous annotation is dropped before the bar appears.
    SetAnnotation(item, annotation);
    panel_ = kNoPanel;
    hoverItem_ = hoverCell_ = -1;
    dragging_ = false;
    LoadStyle();
    ShowOver(item, annotation);
}

void ShapeStyleBar::Hide() {
    StyleBarWindow::Hide();
    panel_ = kNoPanel;
}

void ShapeStyleBar::LoadStyle() {
    IPDF_Annot* annotation = Annotation();
    if (!annotation)
        return;
    int color = 0;
    if (annotation->GetColor(&color))
        borderColor_ = color;
    // No interior colour is kept as kNoColor, so the fill swatch does not show a colour read
    // earlier.
    fillColor_ = annotation->GetInteriorColor(&color) ? color : kNoColor;
    width_ = std::max(annotation->GetBorderWidth(), 0);
    // Adding 0.5 rounds to the nearest percent: 0.456 gives 46.1 and is cut to 46, where the plain
    // cast would give 45.
    opacity_ = static_cast<int>(annotation->GetOpacity() * 100 + 0.5f);
    offersFill_ = OffersFill(annotation);
    // The items depend on the annotation, so the layout is built again with each load; its width
    // also sets the width of the colour panels.
    std::vector<int> ids = {kBorderItem};
    if (offersFill_)
        ids.push_back(kFillItem);
    ids.insert(ids.end(), {kWidthItem, kOpacityItem, kSeparator, kDuplicateItem, kCommentItem, kDeleteItem});
    layout_ = LayoutBar(ids);
}

int ShapeStyleBar::PanelWidth() const {
    switch (panel_) {
    case kBorderPanel:
    case kFillPanel: return ColorPanelWidth(layout_.width);
    case kWidthPanel: return kWidthPanelWidth;
    case kOpacityPanel: return kOpacityPanelWidth;
    default: return 0;
    }
}

int ShapeStyleBar::PanelCells() const { return panel_ == kFillPanel ? kFillCells : kStrokeCells; }

QRect ShapeStyleBar::TrackBand() const {
    const int y = kPanelTop + kTrackOffset;
    return QRect(QPoint(kTrackGrabInset, y - kTrackGrab), QPoint(PanelWidth() - kTrackGrabInset, y + kTrackGrab));
}

// The window covers the bar and the open panel together, so it takes the larger of the two widths.
// A slider panel ends 88 pixels below kPanelTop; with no panel PanelWidth is 0 and the bar's own
// width counts.
void ShapeStyleBar::Refit() {
    int height = kBarHeight;
    if (panel_ == kBorderPanel || panel_ == kFillPanel)
        height = kPanelTop + ColorPanelHeight(PanelWidth(), PanelCells());
    else if (panel_ != kNoPanel)
        height = kPanelTop + kSliderPanelHeight;
    Place(QSize(std::max(layout_.width, PanelWidth()), height));
}

// Toggling the panel that is open closes it; mousePressEvent uses this by passing panel_ itself.
void ShapeStyleBar::TogglePanel(int panel) {
    panel_ = panel_ == panel ? kNoPanel : panel;
    hoverCell_ = -1;
    Refit();
    update();
}

void ShapeStyleBar::ApplyColor(int color) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    // item is filled in by Annotation, and the null test in front keeps it from being used when
    // there is no annotation. The right to annotate is asked for before each change.
    if (!annotation || !EnsureDocumentRight(item->GetDocument(), DocumentRight::AnnotateAndFill, view_))
        return;
    ChangeAnnotProperty(workspace_.Host(), item, annotation,
                        panel_ == kFillPanel ? AnnotProperty::FillColor : AnnotProperty::LineColor, color);
    LoadStyle();
    update();
}

void ShapeStyleBar::PickCustomColor() {
    const QRect cell = ColorCellRect(PanelWidth(), PanelCells() - 1);
    ColorPopup picker(this, QRect(mapToGlobal(cell.topLeft()), cell.size()), false);
    // Both panels' dialogs start from the border colour.
    picker.SetColor(QColor::fromRgba(OpaqueOf(borderColor_)));
    if (picker.DoModal() == QDialog::Accepted && picker.Color().isValid())
        ApplyColor(ColorValueOf(picker.Color()));
}

void ShapeStyleBar::EndDrag() {
    if (!dragging_)
        return;
    // Cleared first, because release and the loss of the grab can both lead here for one drag; the
    // second call then returns at once and the annotation changes only once.
    dragging_ = false;
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    if (annotation && EnsureDocumentRight(item->GetDocument(), DocumentRight::AnnotateAndFill, view_)) {
        if (panel_ == kOpacityPanel)
            ChangeAnnotOpacity(item, annotation, static_cast<float>(opacity_) / 100.0f);
        else
            ChangeAnnotProperty(workspace_.Host(), item, annotation, AnnotProperty::BorderWidth, width_);
    }
    // Also runs when the right is refused: the dragged value is then replaced by the one the
    // annotation still has.
    LoadStyle();
    update();
}

void ShapeStyleBar::DuplicateAnnot() {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    if (annotation && DuplicateAnnotation(workspace_.Host(), item, annotation, view_))
        Hide();
}

void ShapeStyleBar::DeleteAnnot() {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    if (!annotation)
        return;
    // The pointers are fetched before this, and the bar is gone before the annotation it edits is
    // deleted.
    Hide();
    DeleteAnnotation(workspace_.Host(), item, annotation, view_);
}

void ShapeStyleBar::OpenComment() {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    if (!annotation)
        return;
    const QRect r = DeviceRectOf(item, annotation);
    workspace_.Popups().OpenNote(item, annotation, IntPoint{r.center().x(), r.center().y()});
}

void ShapeStyleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    ReturnFocus();
    const QPoint point = event->position().toPoint();
    // Order of the tests: bar items, slider track, colour cells, and last any other place, which
    // closes an open panel.
    switch (ItemAt(layout_, point)) {
    case kBorderItem: TogglePanel(kBorderPanel); return;
    case kFillItem: TogglePanel(kFillPanel); return;
    case kWidthItem: TogglePanel(kWidthPanel); return;
    case kOpacityItem: TogglePanel(kOpacityPanel); return;
    case kDuplicateItem: DuplicateAnnot(); return;
    case kCommentItem: OpenComment(); return;
    case kDeleteItem: DeleteAnnot(); return;
    default: break;
    }
    if ((panel_ == kWidthPanel || panel_ == kOpacityPanel) && TrackBand().contains(point)) {
        const int value = SliderValue(point.x(), kTrackInset, PanelWidth() - 2 * kTrackInset, SliderFull());
        // A negative result means there is no value for this point, so no drag starts.
        if (value < 0)
            return;
        dragging_ = true;
        grabMouse();
        (panel_ == kWidthPanel ? width_ : opacity_) = value;
        update();
        return;
    }
    if (panel_ == kBorderPanel || panel_ == kFillPanel) {
        const int cell = ColorCellAt(PanelWidth(), PanelCells(), point);
        // Tested before the lookup, since the colour tables are read only for the cells before it.
        if (cell == PanelCells() - 1) {
            PickCustomColor();
            return;
        }
        if (cell >= 0) {
            // The colour is applied before the panel closes, because ApplyColor reads panel_ to
            // choose between fill and border.
            ApplyColor(panel_ == kFillPanel ? kFillColors[static_cast<size_t>(cell)]
                                            : kStrokeColors[static_cast<size_t>(cell)]);
            TogglePanel(panel_);
            return;
        }
    }
    if (panel_ != kNoPanel)
        TogglePanel(panel_);
}

void ShapeStyleBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_) {
        const int value = SliderValue(point.x(), kTrackInset, PanelWidth() - 2 * kTrackInset, SliderFull());
        if (value >= 0)
            (panel_ == kWidthPanel ? width_ : opacity_) = value;
        update();
        return;
    }
    const int item = ItemAt(layout_, point);
    const int cell =
        panel_ == kBorderPanel || panel_ == kFillPanel ? ColorCellAt(PanelWidth(), PanelCells(), point) : -1;
    if (item != hoverItem_ || cell != hoverCell_) {
        hoverItem_ = item;
        hoverCell_ = cell;
        update();
    }
}

void ShapeStyleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    // Giving up the grab can itself send UngrabMouse and end the drag through event(); the EndDrag
    // call below then does nothing.
    releaseMouse();
    EndDrag();
}

void ShapeStyleBar::leaveEvent(QEvent*) {
    hoverItem_ = hoverCell_ = -1;
    update();
}

bool ShapeStyleBar::event(QEvent* event) {
    // A drag that loses the mouse to another window still ends with its one change.
    if (event->type() == QEvent::UngrabMouse)
        EndDrag();
    // Passed on in any case, as QWidget::event is what calls the mouse and paint handlers.
    return QWidget::event(event);
}

void ShapeStyleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBar(painter, hoverItem_);
    PaintItems(painter);
    PaintPanel(painter);
}

void ShapeStyleBar::PaintItems(QPainter& painter) const {
    const uint32_t text = ThemeSlotColor(kTextSlot);
    for (const BarItem& item : layout_.items) {
        switch (item.id) {
        case kBorderItem: DrawColorSwatch(painter, Centred(item.rect, 22), borderColor_, true, false); break;
        case kFillItem: DrawColorSwatch(painter, Centred(item.rect, 24), fillColor_, false, false); break;
        case kWidthItem: DrawStyleIcon(painter, kIconLineWidth, Centred(item.rect, kIconSize), text); break;
        case kOpacityItem: DrawStyleIcon(painter, kIconOpacity, Centred(item.rect, kIconSize), text); break;
        case kDuplicateItem: DrawStyleIcon(painter, kIconDuplicate, Centred(item.rect, kIconSize), text); break;
        // Drawn by hand as an ellipse with two lines of 8 and 5 pixels. save and restore keep its
        // pen and brush from reaching the items that follow.
        case kCommentItem: {
            painter.save();
            painter.setPen(QPen(QColor::fromRgba(text), 1.6));
            painter.setBrush(Qt::NoBrush);
            const QPointF c = QRectF(item.rect).center();
            const QRectF bubble(c.x() - 10, c.y() - 9, 20, 16);
            painter.drawEllipse(bubble);
            painter.drawLine(QPointF(bubble.left() + 6, bubble.top() + 6),
                             QPointF(bubble.right() - 6, bubble.top() + 6));
            painter.drawLine(QPointF(bubble.left() + 6, bubble.top() + 10),
                             QPointF(bubble.right() - 9, bubble.top() + 10));
            painter.restore();
            break;
        }
        case kDeleteItem:
            DrawStyleIcon(painter, kIconDelete, Centred(item.rect, kIconSize),
                          item.id == hoverItem_ ? kDeleteHover : text);
            break;
        default: break;
        }
    }
}

void ShapeStyleBar::PaintPanel(QPainter& painter) const {
    if (panel_ == kNoPanel)
        return;
    const int width = PanelWidth();
    const bool colors = panel_ == kBorderPanel || panel_ == kFillPanel;
    PaintPanelFrame(painter, width,
                    colors
                        ? LoadLangString(panel_ == kFillPanel ? strings::kStyleFillColor : strings::kStyleBorderColor)
                        : QString());
    if (colors) {
        PaintColorCells(painter, width, panel_ == kFillPanel, panel_ == kFillPanel ? fillColor_ : borderColor_,
                        hoverCell_);
        return;
    }
    TextBoxFormat format;
    format.singleLine = true;
    const double y = kPanelTop + kTrackOffset;
    const double left = kTrackInset;
    // The ends must match the inset and length given to SliderValue, or the thumb would not sit
    // under the mouse. In the width panel the track runs from 12 to 226.
    const double right = width - kTrackInset;
    if (panel_ == kWidthPanel) {
        QPen pen(QColor::fromRgba(ThemeSlotColor(kValueBoxOutlineSlot)), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    } else {
        FillCheckerTrack(painter, QRectF(left, y - 4, right - left, 8), kCheckerDark, kCheckerLight);
    }
    const int value = panel_ == kWidthPanel ? width_ : opacity_;
    // A fraction of 0.5 in the width panel puts the thumb at 119. A width beyond the slider's
    // range leaves the thumb at the end, while the label shows the real value.
    const double fraction = std::clamp(static_cast<double>(value) / SliderFull(), 0.0, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ThemeSlotColor(kAccentSlot)));
    painter.drawEllipse(QPointF(left + (right - left) * fraction, y), kThumbSize / 2.0, kThumbSize / 2.0);
    const QString label = panel_ == kWidthPanel ? QStringLiteral("%1 pt").arg(value) : QStringLiteral("%1%").arg(value);
    DrawTextInRect(painter, label, QRectF(12, kPanelTop + kLabelOffset, width - 24, 20), format,
                   ThemeSlotColor(kSecondaryTextSlot), kFont, 8.25f, kFontRegular);
}
