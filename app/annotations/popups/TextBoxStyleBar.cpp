/*
 * Runs the text box style bar: it shows a box's style, opens one panel at a time and turns presses
 * and slider drags into style changes. LoadStyle gathers the box's values in style_, which the
 * painting reads. A choice becomes a FreeTextStyleChange, and ApplyChange hands it to the editing
 * tool or the box, then loads the style again, so the bar shows what was really stored. Slider
 * drags are the exception: they alter style_ alone until EndDrags sends the final value. panel_
 * decides the window's size, the hit cells and what is painted, so it changes together with Refit
 * while the bar is showing.
 */
#include "annotations/popups/TextBoxStyleBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Font.h"
#include "IPDF_Paragraph.h"
#include "pdsdk_freetext_frame.h"
#include "annotations/AnnotBarActions.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/FreeTextTool.h"
#include "annotations/FreeTextStyleEdit.h"
#include "annotations/popups/StyleKitPainting.h"
#include "annotations/popups/TextBoxBarLayout.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeColor.h"
#include "ui/kit/ColorPopup.h"
#include "view/PageViewItem.h"
#include "ui/ThemeManager.h"

using namespace style_bar;
using namespace style_kit;
using namespace textbox_bar;

namespace {

constexpr int kIconSize = 20;
constexpr int kThumbSize = 14;
constexpr uint32_t kDeleteHover = 0xFFF26969;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// A font size at or below this counts as not set, and LoadStyle keeps the default size.
constexpr float kUnsetFontSize = 0.5f;
const QString kFont = QStringLiteral("Inter");

// The slider panel and the preset list for thickness share the default title.
unsigned TitleOf(int panel) {
    switch (panel) {
    case kTextColorPanel: return strings::kStyleTextColor;
    case kBorderPanel: return strings::kStyleBorderColor;
    case kBackgroundPanel: return strings::kStyleBackgroundColor;
    case kFontPanel: return strings::kStyleFont;
    case kSizePanel: return strings::kStyleFontSize;
    case kOpacityPanel: return strings::kStyleOpacity;
    default: return strings::kStyleThickness;
    }
}

FreeTextStyleChange ChangeOf(int kind) {
    FreeTextStyleChange change;
    change.kind = kind;
    return change;
}

// Reads the panel, so call it before TogglePanel closes that panel; afterwards it would answer
// text colour.
int ColorKindOf(int panel) {
    if (panel == kBorderPanel)
        return FreeTextStyleChange::kBorderColor;
    return panel == kBackgroundPanel ? FreeTextStyleChange::kFillColor : FreeTextStyleChange::kTextColor;
}

}  // namespace

// The text box default only fills style_ until ShowFor loads a real box. The font faces are
// fetched once here and serve for the life of the bar.
TextBoxStyleBar::TextBoxStyleBar(AnnotWorkspace& workspace, QWidget* view)
    : StyleBarWindow(workspace, view), style_(GetFreeTextDefaultStyle(freetext_intent::kTextBox)),
      faces_(InstalledFontFaces()) {}

// Null unless the current tool is the free text tool and it is editing this very annotation. The
// answer decides whether a change goes to the tool or to the whole box, and whether LoadStyle
// reads at the caret.
FreeTextTool* TextBoxStyleBar::EditingTool() const {
    IPDF_Annot* annotation = Annotation();
    auto* tool = dynamic_cast<FreeTextTool*>(workspace_.Host().GetCurrentTool());
    return annotation && tool && tool->IsEditing(annotation) ? tool : nullptr;
}

// The annotation and intent_ must be set before LoadStyle, which reads both and also builds
// layout_ for the intent. Clearing the drag flags keeps a value dragged for the previous box from
// being sent to this one.
void TextBoxStyleBar::ShowFor(PageViewItem* item, IPDF_Annot* annotation) {
    if (!item || !annotation)
        return;
    SetAnnotation(item, annotation);
    intent_ = annotation->GetFreeTextIntent();
    panel_ = kNoPanel;
    hoverItem_ = panelHover_ = -1;
    opacityDrag_ = thicknessDrag_ = false;
    LoadStyle();
    ShowOver(item, annotation);
}

void TextBoxStyleBar::Hide() {
    StyleBarWindow::Hide();
    panel_ = kNoPanel;
}

void TextBoxStyleBar::Refresh() {
    LoadStyle();
    update();
}

// Builds style_ in layers: the defaults of the intent, then the annotation's own values, then
// those of one character, then the tool's typing style. A value that cannot be read, such as a
// missing frame colour or an empty font name, leaves the layer below in place.
void TextBoxStyleBar::LoadStyle() {
    style_ = GetFreeTextDefaultStyle(intent_);
    layout_ = LayoutFor(intent_);
    IPDF_Annot* annotation = Annotation();
    if (!annotation)
        return;
    int color = 0;
    if (PDSDK_GetFreeTextFrameColor(annotation, &color))
        style_.borderColor = color;
    // A box without an interior colour is shown as unfilled rather than with the default fill.
    style_.fillColor = annotation->GetInteriorColor(&color) ? color : kNoColor;
    // Adding 0.5 before the cut rounds to the nearest percent, so a float just under 0.35 still
    // gives 35 and not 34.
    style_.opacity = static_cast<int>(annotation->GetOpacity() * 100 + 0.5f);
    style_.borderWidth = annotation->GetBorderWidth();
    FreeTextTool* tool = EditingTool();
    IPDF_Paragraph* paragraph = annotation->GetParagraph();
    const int count = paragraph ? paragraph->GetCharCount() : 0;
    if (count > 0) {
        const int caret = tool ? tool->Caret() : -1;
        // The style comes from the character at the caret. Without an edit, or with the caret
        // behind the last character, it comes from the first one: with 5 characters, caret 2 reads
        // character 2 and caret 5 reads character 0.
        const int at = caret >= 0 && caret < count ? caret : 0;
        // The mask drops the top byte, and the swap brings the paragraph's colour into the byte
        // order style_ uses.
        style_.textColor = static_cast<int>(theme_color::SwapRedBlue(paragraph->GetColor(at) & 0xFFFFFF));
        if (const float size = paragraph->GetFontSize(at); size > kUnsetFontSize)
            style_.fontSize = size;
        style_.alignment = paragraph->GetAlignment(at);
        if (IPDF_Font* font = paragraph->GetFont(at)) {
            const char16_t* name = font->GetPsName();
            if (name && *name)
                style_.fontFamily = QString::fromUtf16(name);
        }
    }
    // Comes last so that what the tool writes stands over the values read from the text. It also
    // runs for an empty paragraph, where there is no character to read.
    if (tool)
        tool->OverlayTypingStyle(&style_);
}

// Depends on the open panel and is 0 when none is open.
int TextBoxStyleBar::PanelWidth() const { return PanelSize(panel_, layout_.width).width(); }

int TextBoxStyleBar::CheckedFontRow() const { return style_kit::CheckedFontRow(style_.fontFamily, faces_); }

// The window covers the bar and the open panel, so it must be refitted whenever panel_ or the
// bar's width changes. With the font panel open it is at least 236 wide and kPanelTop + 272 high.
void TextBoxStyleBar::Refit() {
    const QSize panel = PanelSize(panel_, layout_.width);
    Place(QSize(std::max(layout_.width, panel.width()), panel_ == kNoPanel ? kBarHeight : kPanelTop + panel.height()));
}

// A box being edited keeps the bar even when the document does not count it as selected.
bool TextBoxStyleBar::StillWanted(DocumentInterface* document, IPDF_Annot* annotation) const {
    return EditingTool() || document->IsSelected(annotation);
}

// Passing the open panel closes it, and passing another one replaces it. Hover and font scroll
// start afresh because both refer to the cells of the panel that was showing.
void TextBoxStyleBar::TogglePanel(int panel) {
    panel_ = panel_ == panel ? kNoPanel : panel;
    panelHover_ = -1;
    fontScroll_ = 0;
    Refit();
    update();
}

// Refresh runs on both paths, so a value that the tool or the box adjusted or refused replaces the
// one previewed in style_.
void TextBoxStyleBar::ApplyChange(const FreeTextStyleChange& change) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    if (!annotation)
        return;
    if (FreeTextTool* tool = EditingTool())
        tool->ApplyStyleChange(change);
    else
        ApplyStyleToBox(workspace_.Host(), item, annotation, change, view_);
    Refresh();
}

void TextBoxStyleBar::DuplicateAnnot() {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    // The bar stays open when no copy was made.
    if (annotation && DuplicateAnnotation(workspace_.Host(), item, annotation, view_))
        Hide();
}

void TextBoxStyleBar::DeleteAnnot() {
    if (!Annotation())
        return;
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    // Ending the edit can remove the annotation, so the raw pointer must not be used after
    // FinishEdit. The reference is taken while the pointer is still good and resolved again
    // afterwards; if it finds nothing, nothing is deleted.
    const AnnotRef ref = AnnotRef::Of(item, annotation);
    // Fetched before Hide, while the bar still shows the box that the tool has to be matched
    // against.
    FreeTextTool* tool = EditingTool();
    Hide();
    // A new box left empty goes away when its edit ends; there is then nothing to delete.
    if (tool && !tool->FinishEdit())
        return;
    if ((annotation = ref.Resolve(&item)))
        DeleteAnnotation(workspace_.Host(), item, annotation, view_);
}

// Opens the colour picker at the custom cell, starting from the colour that the open panel edits.
// Cancelling sends no change. Unlike a preset colour, this path does not toggle the panel.
void TextBoxStyleBar::PickCustomColor(int cell) {
    const QRect rect = ColorCellRect(PanelWidth(), cell);
    ColorPopup picker(this, QRect(mapToGlobal(rect.topLeft()), rect.size()), false);
    int current = style_.textColor;
    if (panel_ == kBorderPanel)
        current = style_.borderColor;
    else if (panel_ == kBackgroundPanel)
        current = style_.fillColor;
    // No colour has no value the picker could start from, so white stands in for it.
    picker.SetColor(current == kNoColor ? QColor(Qt::white) : QColor::fromRgba(OpaqueOf(current)));
    if (picker.DoModal() != QDialog::Accepted || !picker.Color().isValid())
        return;
    FreeTextStyleChange change = ChangeOf(ColorKindOf(panel_));
    change.color = ColorValueOf(picker.Color());
    ApplyChange(change);
}

// Handles a press that hit neither an item, the value box nor a slider band. A press on no cell,
// such as the title or a gap between cells, closes the panel; in the thickness slider panel this
// is the sole outcome, as it has no cells.
void TextBoxStyleBar::PressOnPanel(QPoint point) {
    const int width = PanelWidth();
    const int cell = PanelCellAt(panel_, width, point);
    if (cell < 0) {
        TogglePanel(panel_);
        return;
    }
    switch (panel_) {
    case kTextColorPanel:
    case kBorderPanel:
    case kBackgroundPanel: {
        // The last cell is the custom one and must be sorted out before the cell serves as an
        // index into the colour arrays.
        if (cell == ColorCells(panel_) - 1) {
            PickCustomColor(cell);
            return;
        }
        FreeTextStyleChange change = ChangeOf(ColorKindOf(panel_));
        change.color = panel_ == kBackgroundPanel ? kFillColors[static_cast<size_t>(cell)]
                                                  : kStrokeColors[static_cast<size_t>(cell)];
        // The change is complete before the panel closes, because both its kind and its colour
        // depend on panel_.
        TogglePanel(panel_);
        ApplyChange(change);
        return;
    }
    case kFontPanel: {
        // The cell counts visible rows, so the scroll is added to get the row in the family table:
        // cell 7 at scroll 4 is row 11. A row past the table is ignored and the panel stays open.
        const int row = fontScroll_ + cell;
        if (row >= kFontFamilyCount)
            return;
        FreeTextStyleChange change = ChangeOf(FreeTextStyleChange::kFontFamily);
        change.fontFamily = faces_[static_cast<size_t>(row)];
        TogglePanel(panel_);
        ApplyChange(change);
        return;
    }
    case kSizePanel: {
        FreeTextStyleChange change = ChangeOf(FreeTextStyleChange::kFontSize);
        change.number = static_cast<float>(kFontSizes[static_cast<size_t>(cell)]);
        TogglePanel(panel_);
        ApplyChange(change);
        return;
    }
    case kOpacityPanel: {
        FreeTextStyleChange change = ChangeOf(FreeTextStyleChange::kOpacity);
        // Presets are whole percents while the change carries a fraction: 50 becomes 0.5. The
        // panel stays open, so the slider above moves to the chosen value.
        change.opacity = static_cast<float>(kOpacityPresets[static_cast<size_t>(cell)]) / 100.0f;
        ApplyChange(change);
        return;
    }
    // Choosing a width returns to the slider panel instead of closing, so the new value appears in
    // its box and can be tuned further.
    case kThicknessPresetPanel: {
        style_.borderWidth = kBorderWidths[static_cast<size_t>(cell)];
        FreeTextStyleChange change = ChangeOf(FreeTextStyleChange::kBorderWidth);
        change.number = static_cast<float>(style_.borderWidth);
        panel_ = kNoPanel;
        TogglePanel(kThicknessPanel);
        ApplyChange(change);
        return;
    }
    default: return;
    }
}

// Tests from the bar inwards: items, the value box, the slider bands and last the panel's cells.
// The order matters because PressOnPanel closes the panel on a press outside the cells, which
// would include the sliders.
void TextBoxStyleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    ReturnFocus();
    const QPoint point = event->position().toPoint();
    const int item = ItemAt(layout_, point);
    if (item == kDuplicateItem) {
        DuplicateAnnot();
        return;
    }
    if (item == kDeleteItem) {
        DeleteAnnot();
        return;
    }
    // Item ids start at 1. Duplicate and delete have returned by now, so what is left opens or
    // closes a panel.
    if (item > 0) {
        TogglePanel(PanelOfItem(item));
        return;
    }
    const int width = PanelWidth();
    // Two extra pixels around the box make it easier to hit. At width 238 its left edge then lies
    // at 146, the last column of the slider band, so testing the box first gives that column to
    // the box.
    if (panel_ == kThicknessPanel && ThicknessValueBox(width).adjusted(-2, -2, 2, 2).contains(point)) {
        panel_ = kNoPanel;
        TogglePanel(kThicknessPresetPanel);
        return;
    }
    if (panel_ == kOpacityPanel && OpacityTrackBand(width).contains(point)) {
        // Sends a drag that is still open before a new one begins. This has to come before style_
        // is set, since ApplyChange loads the style again and would wipe out the new value.
        EndDrags();
        opacityDrag_ = true;
        // With the mouse grabbed, moves and the release still arrive when the pointer leaves the
        // bar.
        grabMouse();
        style_.opacity = OpacityAt(point.x(), width);
        update();
        return;
    }
    if (panel_ == kThicknessPanel && ThicknessTrackBand(width).contains(point)) {
        EndDrags();
        thicknessDrag_ = true;
        grabMouse();
        style_.borderWidth = ThicknessAt(point.x(), width);
        update();
        return;
    }
    if (panel_ != kNoPanel)
        PressOnPanel(point);
}

// Sends the value previewed in style_ as a single change, however many moves led to it. The flag
// is cleared first, so when both a release and a lost grab lead here, the second call finds
// nothing to send. Without a drag it does nothing, so it can be called at any time.
void TextBoxStyleBar::EndDrags() {
    if (opacityDrag_) {
        opacityDrag_ = false;
        FreeTextStyleChange change = ChangeOf(FreeTextStyleChange::kOpacity);
        change.opacity = static_cast<float>(style_.opacity) / 100.0f;
        ApplyChange(change);
    }
    if (thicknessDrag_) {
        thicknessDrag_ = false;
        FreeTextStyleChange change = ChangeOf(FreeTextStyleChange::kBorderWidth);
        change.number = static_cast<float>(style_.borderWidth);
        ApplyChange(change);
    }
}

void TextBoxStyleBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // During a drag the pointer sets the value wherever it is, even off the band, and hover stays
    // as it was. Only the preview changes here; the box is left alone until the drag ends.
    if (opacityDrag_ || thicknessDrag_) {
        if (opacityDrag_)
            style_.opacity = OpacityAt(point.x(), PanelWidth());
        else
            style_.borderWidth = ThicknessAt(point.x(), PanelWidth());
        update();
        return;
    }
    const int item = ItemAt(layout_, point);
    const int cell = PanelCellAt(panel_, PanelWidth(), point);
    // Repaints when the pointer crosses into another item or cell, not on every move.
    if (item != hoverItem_ || cell != panelHover_) {
        hoverItem_ = item;
        panelHover_ = cell;
        update();
    }
}

// Releases that end no drag are left alone, since the presses behind them have already done their
// work.
void TextBoxStyleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !(opacityDrag_ || thicknessDrag_))
        return;
    ReturnFocus();
    releaseMouse();
    EndDrags();
}

bool TextBoxStyleBar::event(QEvent* event) {
    // A drag that loses the mouse to another window still sends its one change.
    if (event->type() == QEvent::UngrabMouse)
        EndDrags();
    return QWidget::event(event);
}

// One wheel event moves the list by one row, whatever the size of its delta: 120 goes up one row,
// just as 240 does. The scroll stays within 0 and kMaxFontScroll, so the 8 visible rows reach
// table rows 0 to 11. The event is accepted even at either end, which keeps the page from
// scrolling behind the open list.
void TextBoxStyleBar::wheelEvent(QWheelEvent* event) {
    if (panel_ != kFontPanel) {
        event->ignore();
        return;
    }
    const int scroll = std::clamp(fontScroll_ + (event->angleDelta().y() <= 0 ? 1 : -1), 0, kMaxFontScroll);
    if (scroll != fontScroll_) {
        fontScroll_ = scroll;
        update();
    }
    event->accept();
}

// Leaves the drag flags alone, so a drag goes on outside the bar.
void TextBoxStyleBar::leaveEvent(QEvent*) {
    hoverItem_ = panelHover_ = -1;
    update();
}

void TextBoxStyleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintBar(painter, hoverItem_);
    PaintItems(painter);
    PaintPanel(painter);
}

// Draws the items in the places that LayoutFor gave them. Separators have no case here and fall to
// the default.
void TextBoxStyleBar::PaintItems(QPainter& painter) const {
    const uint32_t text = ThemeSlotColor(kTextSlot);
    for (const BarItem& item : layout_.items) {
        switch (item.id) {
        case kTextColorItem: DrawTextColorDot(painter, Centred(item.rect, 24), style_.textColor); break;
        case kFontItem: DrawStyleIcon(painter, kIconFont, QRectF(item.rect).adjusted(4, 0, 0, 0), text); break;
        case kSizeItem: {
            FillRoundRect(painter, item.rect, 8, ThemeSlotColor(kValueBoxSlot));
            StrokeRoundRect(painter, QRectF(item.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8,
                            ThemeSlotColor(kValueBoxOutlineSlot), 1);
            TextBoxFormat format;
            format.singleLine = true;
            // The size is shown without decimals. The text begins 9 pixels in and stops 30 before
            // the right edge, leaving room for the chevron.
            DrawTextInRect(painter, QString::number(static_cast<double>(style_.fontSize), 'f', 0),
                           QRectF(item.rect.left() + 9, item.rect.top(), item.rect.width() - 39, item.rect.height()),
                           format, text, kFont, 9.375f, kFontRegular);
            // QRect::right() is the last column inside the rectangle, so + 1 gives the true edge.
            // The chevron spans 22 to 8 pixels before it.
            DrawStyleIcon(painter, kIconChevron, QRectF(item.rect.right() + 1 - 22, item.rect.center().y() - 7, 14, 14),
                          ThemeSlotColor(kSecondaryTextSlot));
            break;
        }
        case kBorderItem: DrawColorSwatch(painter, Centred(item.rect, 22), style_.borderColor, true, false); break;
        case kBackgroundItem: DrawColorSwatch(painter, Centred(item.rect, 24), style_.fillColor, false, false); break;
        case kThicknessItem: DrawStyleIcon(painter, kIconLineWidth, Centred(item.rect, kIconSize), text); break;
        case kOpacityItem: DrawStyleIcon(painter, kIconOpacity, Centred(item.rect, kIconSize), text); break;
        case kDuplicateItem: DrawStyleIcon(painter, kIconDuplicate, Centred(item.rect, kIconSize), text); break;
        case kDeleteItem:
            DrawStyleIcon(painter, kIconDelete, Centred(item.rect, kIconSize),
                          item.id == hoverItem_ ? kDeleteHover : text);
            break;
        default: break;
        }
    }
}

// Paints the frame and title first, then the cells, then the slider. The opacity panel gets both
// cells and slider, the thickness panel the slider alone.
void TextBoxStyleBar::PaintPanel(QPainter& painter) const {
    if (panel_ == kNoPanel)
        return;
    const int width = PanelWidth();
    PaintPanelFrame(painter, width, LoadLangString(TitleOf(panel_)));
    switch (panel_) {
    case kTextColorPanel:
    case kBorderPanel:
    case kBackgroundPanel: {
        int current = style_.textColor;
        if (panel_ == kBorderPanel)
            current = style_.borderColor;
        else if (panel_ == kBackgroundPanel)
            current = style_.fillColor;
        PaintColorCells(painter, width, panel_ == kBackgroundPanel, current, panelHover_);
        break;
    }
    case kFontPanel: PaintFontRows(painter, width); break;
    case kSizePanel:
    case kOpacityPanel: PaintValueCells(painter); break;
    case kThicknessPresetPanel: PaintThicknessPresets(painter, width); break;
    default: break;
    }
    if (panel_ == kOpacityPanel || panel_ == kThicknessPanel)
        PaintSliders(painter, width);
}

// Two row counts meet here: r is the visible row, which panelHover_ uses, and fontScroll_ + r is
// the table row, which the check mark uses. With scroll 4, checked row 6 is drawn at r = 2. A
// checked row of -1 matches nothing.
void TextBoxStyleBar::PaintFontRows(QPainter& painter, int width) const {
    const int checked = CheckedFontRow();
    for (int r = 0; r < kVisibleFontRows && fontScroll_ + r < kFontFamilyCount; ++r)
        PaintFontRow(painter, FontRowRect(width, r), fontScroll_ + r, faces_, r == panelHover_,
                     fontScroll_ + r == checked);
}

void TextBoxStyleBar::PaintValueCells(QPainter& painter) const {
    const bool sizes = panel_ == kSizePanel;
    const int count = sizes ? static_cast<int>(kFontSizes.size()) : static_cast<int>(kOpacityPresets.size());
    // Rounded to a whole size for comparing with the presets, so 11.6 counts as 12.
    const int current = sizes ? static_cast<int>(style_.fontSize + 0.5f) : style_.opacity;
    TextBoxFormat format;
    format.centre = true;
    format.singleLine = true;
    for (int i = 0; i < count; ++i) {
        const QRect rect = sizes ? SizeCellRect(i) : OpacityPresetRect(i);
        const int value = sizes ? kFontSizes[static_cast<size_t>(i)] : kOpacityPresets[static_cast<size_t>(i)];
        uint32_t color = ThemeSlotColor(kTextSlot);
        // The current value's highlight wins over the hover one, so the chosen cell looks the same
        // under the pointer.
        if (value == current) {
            FillRoundRect(painter, rect, 6, ThemeSlotColor(kAccentSlot));
            color = kWhite;
        } else if (i == panelHover_) {
            FillRoundRect(painter, rect, 6, ThemeSlotColor(kHoverSlot));
        }
        DrawTextInRect(painter, sizes ? QString::number(value) : QStringLiteral("%1%").arg(value), rect, format, color,
                       kFont, sizes ? 9.375f : 8.625f, kFontRegular);
    }
}

// Draws the track, the thumb and the value for whichever slider panel is open. The thumb sits at
// the value's share of the track: 50% in the 230 wide opacity panel gives 12 + 166 * 0.5 = 95, and
// 2 pt in the 238 wide thickness panel gives 12 + 130 * 0.25 = 44.5.
void TextBoxStyleBar::PaintSliders(QPainter& painter, int width) const {
    const bool opacity = panel_ == kOpacityPanel;
    const double y = opacity ? kOpacityTrackY : kThicknessTrackY;
    const double right = opacity ? OpacityTrackRight(width) : ThicknessTrackRight(width);
    QPen pen(QColor::fromRgba(ThemeSlotColor(kValueBoxOutlineSlot)), opacity ? 2 : 3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(kTrackLeft, y), QPointF(right, y));
    // A border wider than kMaxThickness puts the thumb at the right end instead of beyond the
    // track, while the text still shows the real width.
    const double fraction =
        std::clamp(opacity ? style_.opacity / 100.0 : style_.borderWidth / double(kMaxThickness), 0.0, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ThemeSlotColor(kAccentSlot)));
    painter.drawEllipse(QPointF(kTrackLeft + (right - kTrackLeft) * fraction, y), kThumbSize / 2.0, kThumbSize / 2.0);
    TextBoxFormat format;
    format.singleLine = true;
    if (opacity) {
        format.centre = true;
        DrawTextInRect(painter, QStringLiteral("%1%").arg(style_.opacity), QRectF(width - 48, y - 10, 40, 20), format,
                       ThemeSlotColor(kTextSlot), kFont, 8.625f, kFontRegular);
        return;
    }
    // The same box that mousePressEvent tests, so its chevron marks the place that opens the
    // preset list.
    const QRect box = ThicknessValueBox(width);
    FillRoundRect(painter, box, 7, ThemeSlotColor(kValueBoxSlot));
    StrokeRoundRect(painter, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 7, ThemeSlotColor(kValueBoxOutlineSlot), 1);
    DrawTextInRect(painter, QStringLiteral("%1 pt").arg(style_.borderWidth),
                   QRectF(box.left() + 9, box.top(), box.width() - 28, box.height()), format, ThemeSlotColor(kTextSlot),
                   kFont, 9.375f, kFontRegular);
    DrawStyleIcon(painter, kIconChevron, QRectF(box.right() + 1 - 20, box.center().y() - 6, 12, 12),
                  ThemeSlotColor(kSecondaryTextSlot));
}

void TextBoxStyleBar::PaintThicknessPresets(QPainter& painter, int width) const {
    TextBoxFormat format;
    format.singleLine = true;
    for (int i = 0; i < static_cast<int>(kBorderWidths.size()); ++i) {
        const QRect rect = ThicknessPresetRect(width, i);
        const int value = kBorderWidths[static_cast<size_t>(i)];
        uint32_t color = ThemeSlotColor(kTextSlot);
        // Needs an exact match: a width that is not among the presets highlights no row.
        if (value == style_.borderWidth) {
            FillRoundRect(painter, rect, 6, ThemeSlotColor(kAccentSlot));
            color = kWhite;
        } else if (i == panelHover_) {
            FillRoundRect(painter, rect, 6, ThemeSlotColor(kHoverSlot));
        }
        DrawTextInRect(painter, QStringLiteral("%1 pt").arg(value),
                       QRectF(rect.left() + 10, rect.top(), rect.width() - 20, rect.height()), format, color, kFont,
                       9.375f, kFontRegular);
    }
}
