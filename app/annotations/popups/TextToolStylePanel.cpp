/*
 * Runs the text tools' style popup: mouse events become hit codes through HitTest, PressOn acts on
 * them, and the paint methods draw from the same layout functions. The chosen values are not kept
 * in the panel; they live in the default style of the current intent, which painting reads afresh
 * each time. A choice is therefore written to that style first, and ForwardChange then reads it
 * back and passes it to the tool. The panel itself keeps only view state, such as the expanded
 * row, swatch offsets, open list and font scroll, and its size must be set again whenever the
 * intent or the open list changes.
 */
#include "annotations/popups/TextToolStylePanel.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "annotations/FreeTextTool.h"
#include "annotations/popups/StyleKitPainting.h"
#include "annotations/tools/FreeTextStyle.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/DrawingPrimitives.h"
#include "ui/kit/ColorPopup.h"
#include "ui/ThemeManager.h"

using namespace style_kit;
using namespace text_panel;

namespace {

constexpr int kIconSize = 18;
constexpr int kIconInset = 12;
constexpr int kLabelInset = 38;
constexpr int kLabelNarrower = 60;
constexpr uint32_t kWhite = 0xFFFFFFFF;
const QString kFont = QStringLiteral("Inter");

unsigned TitleOf(int intent) {
    if (intent == freetext_intent::kTypewriter)
        return strings::kStyleTypewriterTitle;
    return intent == freetext_intent::kCallout ? strings::kStyleCalloutTitle : strings::kStyleTextBoxTitle;
}

unsigned LabelOf(int kind) {
    if (kind == FreeTextStyleChange::kBorderColor)
        return strings::kStyleBorderColor;
    return kind == FreeTextStyleChange::kFillColor ? strings::kStyleBackgroundColor : strings::kStyleTextColor;
}

int IconOf(int kind) {
    if (kind == FreeTextStyleChange::kBorderColor)
        return kIconBorderColor;
    return kind == FreeTextStyleChange::kFillColor ? kIconFillColor : kIconTextColor;
}

// Does no range check: callers keep the cell below SwatchCount(kind), and the custom cell, whose
// number equals that count, must be handled before coming here.
int SwatchColor(int kind, int cell) {
    return kind == FreeTextStyleChange::kFillColor ? kFillColors[static_cast<size_t>(cell)]
                                                   : kStrokeColors[static_cast<size_t>(cell)];
}

// Gives -1 for a row the intent does not have, for instance row 1 of the typewriter.
int KindOfRow(int intent, int row) {
    const std::vector<int> kinds = RowKinds(intent);
    return row >= 0 && row < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(row)] : -1;
}

}  // namespace

TextToolStylePanel::TextToolStylePanel() : faces_(InstalledFontFaces()) { ResizeToContent(); }

// The range test relies on the intents being consecutive numbers. Swatch offsets are kept, while
// the open list is closed before resizing, so the height is that of the bare form: going from a
// text box with its font list open to the typewriter shrinks the panel from 539 to 163.
void TextToolStylePanel::SetIntent(int intent) {
    intent_ =
        intent >= freetext_intent::kTextBox && intent <= freetext_intent::kCallout ? intent : freetext_intent::kTextBox;
    expandedRow_ = -1;
    openList_ = kNoList;
    listHover_ = -1;
    ResizeToContent();
    update();
}

void TextToolStylePanel::ResizeToContent() { setFixedSize(kWidth, Height(intent_, openList_)); }

int TextToolStylePanel::CurrentColor(int kind) const {
    const FreeTextStyle& style = GetFreeTextDefaultStyle(intent_);
    if (kind == FreeTextStyleChange::kBorderColor)
        return style.borderColor;
    return kind == FreeTextStyleChange::kFillColor ? style.fillColor : style.textColor;
}

// Takes the value from the default style rather than from an argument, so the style must be
// written before this is called. Without a tool the choice still stands in the defaults, and a
// kind outside the switch sends nothing.
void TextToolStylePanel::ForwardChange(int kind) {
    if (!tool_)
        return;
    const FreeTextStyle& style = GetFreeTextDefaultStyle(intent_);
    FreeTextStyleChange change;
    change.kind = kind;
    switch (kind) {
    case FreeTextStyleChange::kTextColor: change.color = style.textColor; break;
    case FreeTextStyleChange::kBorderColor: change.color = style.borderColor; break;
    case FreeTextStyleChange::kFillColor: change.color = style.fillColor; break;
    case FreeTextStyleChange::kFontFamily: change.fontFamily = style.fontFamily; break;
    case FreeTextStyleChange::kFontSize: change.number = style.fontSize; break;
    case FreeTextStyleChange::kAlignment: change.alignment = style.alignment; break;
    // The style holds opacity in percent and the change holds a fraction: 50 becomes 0.5.
    case FreeTextStyleChange::kOpacity: change.opacity = static_cast<float>(style.opacity) / 100.0f; break;
    default: return;
    }
    tool_->ApplyStyleChange(change);
}

// Any kind other than border or fill lands in the text colour, so callers must pass the kind of an
// existing row.
void TextToolStylePanel::SetColor(int kind, int color) {
    FreeTextStyle& style = GetFreeTextDefaultStyle(intent_);
    if (kind == FreeTextStyleChange::kBorderColor)
        style.borderColor = color;
    else if (kind == FreeTextStyleChange::kFillColor)
        style.fillColor = color;
    else
        style.textColor = color;
    update();
    ForwardChange(kind);
}

// Blocks in a modal picker placed over the custom cell. It starts from the theme's background
// colour, not from the row's current one, and a cancelled or invalid choice leaves the style
// untouched.
void TextToolStylePanel::PickCustomColor(int row) {
    const QRect cell = CustomCellRect(row);
    ColorPopup picker(this, QRect(mapToGlobal(cell.topLeft()), cell.size()), false);
    picker.SetColor(QColor::fromRgba(ThemeSlotColor(kBackgroundSlot)));
    if (picker.DoModal() == QDialog::Accepted && picker.Color().isValid())
        SetColor(KindOfRow(intent_, row), ColorValueOf(picker.Color()));
}

// One variable holds the open list, so opening one closes the other, and asking for the open one
// closes it. The font list starts from its top each time.
void TextToolStylePanel::ToggleList(int list) {
    openList_ = openList_ == list ? kNoList : list;
    listHover_ = -1;
    fontScroll_ = 0;
    ResizeToContent();
    update();
}

// The code ranges are open upwards and are tested from the highest down: a list cell such as
// 100003 would also pass the colour cell and preview tests, so this order must stay.
void TextToolStylePanel::PressOn(int hit) {
    if (hit == kHitPin) {
        TogglePin();
    } else if (hit == kHitFontBox) {
        ToggleList(kFontList);
    } else if (hit == kHitSizeBox) {
        ToggleList(kSizeList);
    } else if (hit >= kHitListCell) {
        const int cell = hit - kHitListCell;
        FreeTextStyle& style = GetFreeTextDefaultStyle(intent_);
        // The cell counts visible rows, so the scroll is added to find the face: cell 2 at scroll
        // 4 is face 6. The face has to be read before ToggleList, which sets the scroll back to 0.
        if (openList_ == kFontList && fontScroll_ + cell < kFontFamilyCount) {
            style.fontFamily = faces_[static_cast<size_t>(fontScroll_ + cell)];
            ToggleList(kFontList);
            ForwardChange(FreeTextStyleChange::kFontFamily);
        } else if (openList_ == kSizeList && cell < static_cast<int>(kFontSizes.size())) {
            style.fontSize = static_cast<float>(kFontSizes[static_cast<size_t>(cell)]);
            ToggleList(kSizeList);
            ForwardChange(FreeTextStyleChange::kFontSize);
        }
    } else if (hit >= kHitColorCell) {
        // Undoes the packing done by HitTest: 1205 gives row 2 and cell 5.
        const int row = (hit - kHitColorCell) / 100;
        const int cell = (hit - kHitColorCell) % 100;
        const int kind = KindOfRow(intent_, row);
        if (cell == SwatchCount(kind))
            PickCustomColor(row);
        else
            SetColor(kind, SwatchColor(kind, cell));
    } else if (hit >= kHitPreview && hit - kHitPreview != expandedRow_) {
        expandedRow_ = hit - kHitPreview;
        offsets_[static_cast<size_t>(expandedRow_)] = 0;
        update();
    }
}

void TextToolStylePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Hit testing needs the offset the row was painted with, or a click would pick a neighbouring
    // swatch. With no row expanded the value is not used.
    const int offset = expandedRow_ >= 0 ? offsets_[static_cast<size_t>(expandedRow_)] : 0;
    PressOn(HitTest(intent_, expandedRow_, offset, openList_, event->position().toPoint()));
}

void TextToolStylePanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int offset = expandedRow_ >= 0 ? offsets_[static_cast<size_t>(expandedRow_)] : 0;
    const int hit = HitTest(intent_, expandedRow_, offset, openList_, point);
    // Only the preview expands a row, not its label, and only with no list open. Moving straight
    // from one row to another's preview switches rows without collapsing in between.
    if (hit >= kHitPreview && hit < kHitColorCell && openList_ == kNoList && hit - kHitPreview != expandedRow_) {
        expandedRow_ = hit - kHitPreview;
        update();
    } else if (expandedRow_ >= 0 && hit < kHitColorCell && hit != kHitPin && hit != kHitFontBox && hit != kHitSizeBox &&
               !RowRect(expandedRow_).contains(point)) {
        expandedRow_ = -1;
        update();
    }
    // Holds the visible row or cell, not the font's index, and PaintList compares it the same way.
    const int listHover = openList_ != kNoList && hit >= kHitListCell ? hit - kHitListCell : -1;
    if (hit != hover_ || listHover != listHover_) {
        hover_ = hit;
        listHover_ = listHover;
        update();
    }
}

void TextToolStylePanel::wheelEvent(QWheelEvent* event) {
    // Only the direction counts, not the distance: each event moves one step, and a vertical delta
    // of zero or below moves forward.
    const int step = event->angleDelta().y() <= 0 ? 1 : -1;
    if (openList_ == kFontList) {
        const int scroll = std::clamp(fontScroll_ + step, 0, kMaxFontScroll);
        if (scroll != fontScroll_) {
            fontScroll_ = scroll;
            update();
        }
        event->accept();
        return;
    }
    if (openList_ == kNoList && expandedRow_ >= 0 && StripRect(expandedRow_).contains(event->position().toPoint())) {
        int& offset = offsets_[static_cast<size_t>(expandedRow_)];
        // Clamping can cut the last step short. A fill row goes 0, 64, 96 and then back 32, 0; a
        // stroke row goes 0, 64, 128, 192.
        offset = std::clamp(offset + step * kSwatchStep, 0, MaxSwatchOffset(KindOfRow(intent_, expandedRow_)));
        update();
        event->accept();
        return;
    }
    // Left to the parent when neither the font list nor the swatch strip takes it, which includes
    // the wheel over an open size list.
    event->ignore();
}

// Clears only the highlights; an expanded row stays until the mouse moves elsewhere on the panel
// or the panel is hidden.
void TextToolStylePanel::leaveEvent(QEvent*) {
    hover_ = kHitNothing;
    listHover_ = -1;
    update();
}

// Called from the base class's hideEvent. Expanding a row does not alter the height, so resizing
// is needed only when a list was open.
void TextToolStylePanel::OnHidden() {
    expandedRow_ = -1;
    if (openList_ != kNoList) {
        openList_ = kNoList;
        listHover_ = -1;
        ResizeToContent();
    }
}

void TextToolStylePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(ThemeSlotColor(kBackgroundSlot)));
    // The outline encloses just the base part, since an open list draws its own frame below.
    // Moving the edges in by half a pixel centres the 1 pixel line on whole pixels.
    StrokeRoundRect(painter, QRectF(0, 0, kWidth, BaseHeight(intent_)).adjusted(0.5, 0.5, -0.5, -0.5), 10,
                    ThemeSlotColor(kOutlineSlot), 1);
    PaintTitle(painter);
    for (int row = 0; row < static_cast<int>(RowKinds(intent_).size()); ++row)
        PaintRow(painter, row);
    PaintBoxes(painter);
    PaintList(painter);
}

void TextToolStylePanel::PaintTitle(QPainter& painter) const {
    PaintTitleBand(painter, LoadLangString(TitleOf(intent_)), kWidth, PinRect(), hover_ == kHitPin);
}

void TextToolStylePanel::PaintRow(QPainter& painter, int row) const {
    const QRect band = RowRect(row);
    const int kind = KindOfRow(intent_, row);
    const bool expanded = row == expandedRow_;
    if (expanded)
        FillRoundRect(painter, band, 7, ThemeSlotColor(kHoverSlot));
    const QRectF icon(band.left() + kIconInset, band.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
    DrawStyleIcon(painter, IconOf(kind), icon, ThemeSlotColor(kTextSlot));
    const int current = CurrentColor(kind);
    // A collapsed row shows its label and the current colour; the swatches of an expanded row take
    // the label's place.
    if (!expanded) {
        TextBoxFormat format;
        format.ellipsis = true;
        format.singleLine = true;
        DrawTextInRect(painter, LoadLangString(LabelOf(kind)),
                       QRectF(band.left() + kLabelInset, band.top(), band.width() - kLabelNarrower, band.height()),
                       format, ThemeSlotColor(kTextSlot), kFont, 9.75f, kFontRegular);
        DrawColorSwatch(painter, PreviewRect(row), current,
                        kind == FreeTextStyleChange::kBorderColor && current != kNoColor, false);
        return;
    }
    const int offset = offsets_[static_cast<size_t>(row)];
    for (int cell = 0; cell < SwatchCount(kind); ++cell) {
        if (!SwatchShown(row, cell, offset))
            continue;
        const int color = SwatchColor(kind, cell);
        // The current colour is matched by value, so a custom colour that is not in the palette
        // matches no swatch.
        DrawColorSwatch(painter, SwatchRect(row, cell, offset), color, false, color == current);
    }
    DrawCustomColorWheel(painter, CustomCellRect(row));
}

void TextToolStylePanel::PaintBoxes(QPainter& painter) const {
    const FreeTextStyle& style = GetFreeTextDefaultStyle(intent_);
    const QRect font = FontBox(intent_);
    DrawStyleIcon(painter, kIconFont, QRectF(12, font.top(), 18, font.height()), ThemeSlotColor(kTextSlot));
    TextBoxFormat format;
    format.singleLine = true;
    format.ellipsis = true;
    // Shown without decimals, so a size of 11.6 reads 12.
    const QString texts[2] = {style.fontFamily, QString::number(static_cast<double>(style.fontSize), 'f', 0)};
    const QRect boxes[2] = {font, SizeBox(intent_)};
    for (int i = 0; i < 2; ++i) {
        const QRect& box = boxes[i];
        FillRoundRect(painter, box, 7, ThemeSlotColor(kValueBoxSlot));
        StrokeRoundRect(painter, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 7, ThemeSlotColor(kValueBoxOutlineSlot),
                        1);
        DrawTextInRect(painter, texts[i], QRectF(box.left() + 9, box.top(), box.width() - 28, box.height()), format,
                       ThemeSlotColor(kTextSlot), kFont, 9.375f, kFontRegular);
        // right() is the last pixel inside the box, so + 1 gives its edge; the 14 wide chevron
        // starts 22 before it and leaves 8 free.
        DrawStyleIcon(painter, kIconChevron, QRectF(box.right() + 1 - 22, box.center().y() - 7, 14, 14),
                      ThemeSlotColor(kSecondaryTextSlot));
    }
    DrawTextInRect(painter, LoadLangString(strings::kStyleAppliesToNewText), FooterRect(intent_), format,
                   ThemeSlotColor(kSecondaryTextSlot), kFont, 7.875f, kFontRegular);
}

void TextToolStylePanel::PaintList(QPainter& painter) const {
    if (openList_ == kNoList)
        return;
    const QRect box = ListRect(intent_, openList_);
    FillRoundRect(painter, box, 8, ThemeSlotColor(kBackgroundSlot));
    StrokeRoundRect(painter, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, ThemeSlotColor(kOutlineSlot), 1);
    TextBoxFormat format;
    format.singleLine = true;
    DrawTextInRect(painter, LoadLangString(openList_ == kFontList ? strings::kStyleFont : strings::kStyleFontSize),
                   QRectF(14, box.top() + 4, box.width() - 28, 16), format, ThemeSlotColor(kSecondaryTextSlot), kFont,
                   7.875f, kFontRegular);
    const FreeTextStyle& style = GetFreeTextDefaultStyle(intent_);
    if (openList_ == kFontList) {
        const int checked = CheckedFontRow(style.fontFamily, faces_);
        // Stops at whichever comes first, the eight visible rows or the last family, so no face
        // past the end is read.
        for (int r = 0; r < kVisibleFontRows && fontScroll_ + r < kFontFamilyCount; ++r)
            PaintFontRow(painter, ListCellRect(intent_, kFontList, r), fontScroll_ + r, faces_, r == listHover_,
                         fontScroll_ + r == checked);
        return;
    }
    format.centre = true;
    // Rounded to the nearest whole size for comparison: 11.6 marks the 12 cell. A size missing
    // from the table marks none.
    const int current = static_cast<int>(style.fontSize + 0.5f);
    for (int cell = 0; cell < static_cast<int>(kFontSizes.size()); ++cell) {
        const QRect rect = ListCellRect(intent_, kSizeList, cell);
        const int value = kFontSizes[static_cast<size_t>(cell)];
        uint32_t color = ThemeSlotColor(kTextSlot);
        // The current size wins over the hover highlight, and its text turns white to stand out on
        // the accent colour.
        if (value == current) {
            FillRoundRect(painter, rect, 6, ThemeSlotColor(kAccentSlot));
            color = kWhite;
        } else if (cell == listHover_) {
            FillRoundRect(painter, rect, 6, ThemeSlotColor(kHoverSlot));
        }
        DrawTextInRect(painter, QString::number(value), rect, format, color, kFont, 9.375f, kFontRegular);
    }
}
