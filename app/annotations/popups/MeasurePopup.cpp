/*
 * Builds and paints the tip. The constructor reads the annotation once, picks the measurement or
 * the text form, and fixes the size, then the position, then the rounded mask, each step depending
 * on the one before. Painting works from the stored strings and rectangles alone, without going
 * back to the annotation. Layout measures with the same face, sizes and weights that painting
 * uses, so the two must be changed together.
 */
#include "annotations/popups/MeasurePopup.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/popups/DialogUnits.h"
#include "base/lang/Localize.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// Dialog 692 and its text area (static 1589), in dialog units.
constexpr QSize kDialogUnits(99, 18);
// In pixels the dialog is 173 by 34 and the text area 159 by 23 at (7, 6).
constexpr QRect kTextAreaUnits(4, 3, 91, 12);

constexpr int kBackgroundSlot = 628;
constexpr int kTextSlot = 629;
constexpr uint32_t kTitleColor = 0xFFEEEEEE;
constexpr uint32_t kRuleColor = 0xFF606060;
constexpr float kTitlePoints = 10.0f;
constexpr float kTextPoints = 9.0f;
constexpr int kMeasureWrapWidth = 600;
constexpr int kTextWrapWidth = 800;

// A measurement: at least this wide, its texts this far from the sides, always this high.
constexpr int kMeasureMinWidth = 150;
constexpr int kMeasureMargin = 16;
constexpr int kMeasureHeight = 109;
// The width is 0 because it depends on the tip; paintEvent widens the box to the tip's width less
// both margins.
constexpr QRect kTitleBox(kMeasureMargin, 12, 0, 20);
constexpr int kRuleY = 36;
// The tops step by kLineHeight, so the lines touch without overlapping; the last ends at 99,
// inside the fixed height of 109.
constexpr int kLineTops[] = {45, 63, 81};
constexpr int kLineHeight = 18;

// The tip's top lies this far below the pointer.
constexpr int kBelowAnchor = 20;
constexpr int kCornerRadius = 6;

uint32_t Slot(int slot) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    return theme ? theme->Color(slot) : 0xFF000000;
}

QString FaceName() {
    const ThemeManager* theme = ThemeManager::GetInstance();
    return theme ? theme->FaceName() : QString();
}

}  // namespace

bool MeasurePopup::HasTip(IPDF_Annot* annotation) {
    if (!annotation)
        return false;
    const char16_t* contents = annotation->GetContents();
    // Either reason is enough, so a measurement without contents still gets a tip.
    return (contents && *contents) || annotation->GetMeasureIntent() != kMeasureNone;
}

MeasurePopup::MeasurePopup(PageViewItem* item, IPDF_Annot* annotation, QPoint anchor, QWidget* view)
    : QWidget(view, Qt::ToolTip | Qt::FramelessWindowHint), ref_(AnnotRef::Of(item, annotation)) {
    SetControlId(this, kDialogId);
    // The tip must not disturb what lies under the pointer: it takes neither the activation when
    // shown nor mouse events afterwards.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    intent_ = annotation ? annotation->GetMeasureIntent() : kMeasureNone;
    // An intent outside the range falls back to the contents text. This has to be settled before
    // IsMeasurement() is asked below.
    if (intent_ < kMeasureRuler || intent_ > kMeasureArea)
        intent_ = kMeasureNone;
    if (IsMeasurement()) {
        readout_ = ReadMeasure(annotation);
        LayOutMeasurement();
    } else {
        const char16_t* contents = annotation ? annotation->GetContents() : nullptr;
        // fromUtf16 makes a copy, so the text doesn't depend on the annotation's buffer later.
        text_ = contents ? QString::fromUtf16(contents) : QString();
        LayOutText();
    }
    // Needs the final width to centre the tip: one 150 wide under an anchor at (500, 300) goes to
    // (425, 320).
    move(anchor.x() - width() / 2, anchor.y() + kBelowAnchor);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // Cut from the final size; resizing the tip after this would leave the mask wrong.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void MeasurePopup::LayOutMeasurement() {
    const QString face = FaceName();
    int widest = MeasureTextWrapped(readout_.title, face, kTitlePoints, kFontBold, kMeasureWrapWidth).width();
    for (const QString& line : readout_.lines)
        widest = std::max(widest, MeasureTextWrapped(line, face, kTextPoints, kFontRegular, kMeasureWrapWidth).width());
    // The minimum holds until the widest text passes 118 pixels: a text of 100 gives 150, one of
    // 200 gives 232.
    resize(std::max(kMeasureMinWidth, widest + 2 * kMeasureMargin), kMeasureHeight);
}

void MeasurePopup::LayOutText() {
    // The dialog's size gives the margins around the text, 14 pixels across and 11 down, and both
    // survive the resizing below: a text 100 wide and 60 high makes a tip of 114 by 71.
    QSize size(dialog_units::ToX(kDialogUnits.width()), dialog_units::ToY(kDialogUnits.height()));
    textRect_ = dialog_units::ToPixels(kTextAreaUnits);
    const QSize text = MeasureTextWrapped(text_, FaceName(), kTextPoints, kFontRegular, kTextWrapWidth);
    // The tip takes the text's width, narrower or wider, and grows downwards for a tall text.
    size.rwidth() += text.width() - textRect_.width();
    // Only now may the rectangle change, since the difference above was taken against its original
    // width.
    textRect_.setWidth(text.width());
    // A text lower than the area keeps the dialog's height; the tip never shrinks vertically.
    if (text.height() > textRect_.height()) {
        size.rheight() += text.height() - textRect_.height();
        textRect_.setHeight(text.height());
    }
    resize(size);
}

void MeasurePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FillSolidRect(painter, rect(), Slot(kBackgroundSlot), false);
    const QString face = FaceName();
    if (!IsMeasurement()) {
        // Drawn from the top of its box, since a short text may leave room below it.
        DrawTextInRect(painter, text_, QRectF(textRect_), TextBoxFormat{.top = true}, Slot(kTextSlot), face,
                       kTextPoints, kFontRegular);
        return;
    }
    const QRect title = kTitleBox.adjusted(0, 0, width() - 2 * kMeasureMargin, 0);
    DrawTextInRect(painter, readout_.title, QRectF(title), TextBoxFormat{}, kTitleColor, face, kTitlePoints, kFontBold);
    DrawRoundCapLine(painter, kRuleColor, 1.0f, kMeasureMargin, kRuleY, width() - kMeasureMargin, kRuleY);
    for (int i = 0; i < 3; ++i) {
        const QRectF box(kMeasureMargin, kLineTops[i], width() - 2 * kMeasureMargin, kLineHeight);
        DrawTextInRect(painter, readout_.lines[i], box, TextBoxFormat{}, Slot(kTextSlot), face, kTextPoints,
                       kFontRegular);
    }
}
