// The frame of the optimizer dialog: the composition of a paint, the header,
// the preset band, the category column, the analysis band, the footer, the
// buttons and the drop-down list.
#include <QPainter>

#include <algorithm>

#include "base/values/FileSizeText.h"
#include "batch/optimizer/PdfOptimizeDialog.h"
#include "batch/optimizer/OptimizerLayout.h"
#include "batch/optimizer/OptimizerPainting.h"
#include "batch/optimizer/OptimizerStyle.h"
#include "batch/optimizer/OptimizerTexts.h"
#include "ui/DrawingHelpers.h"

using namespace optimizer;
using namespace optimizer_layout;
using namespace optimizer_texts;

namespace {

// PaintButton draws its labels at this size and the footer measures its labels with the same
// value, so a change here moves the footer buttons' widths along with their text.
constexpr float kButtonTextPixels = 12.5f;
constexpr int kPresetCardGap = 7;
constexpr int kCategoryRowTop = 152;
// Each category row has room for its subtitle on two lines.
constexpr int kCategoryRowPitch = 60;
// Four less than the pitch, which leaves the gap between rows: the five rows start at 152, 212,
// 272, 332 and 392, and the last ends at 448, above the line PaintCategoryColumn draws at 514.
constexpr int kCategoryRowHeight = 56;
constexpr int kDropDownRowHeight = 28;

}  // namespace

// Tests the overlay before the run state, in the order PaintAll picks the card it paints, so the
// two must change together. With no overlay and no running or finished run the answer is an empty
// rectangle.
QRect PdfOptimizeDialog::CardRect() const {
    if (overlay_ == kAnalysisCard)
        return kAnalysisCardRect;
    if (overlay_ == kConfirmCard) {
        // Only the number of items matters here; the text ids are thrown away. Eight places are
        // enough for the seven rows of kDestructive, but a table of more than eight rows would
        // have its count cut off at 8.
        unsigned ids[8];
        return ConfirmCardRect(ListDestructiveItems(settings_.DestructiveMask(), ids, 8));
    }
    if (runState_ == kCompressing)
        return kProgressCardRect;
    if (runState_ == kFinished)
        return kResultCardRect;
    return {};
}

// Draws back to front and rebuilds the hit regions on the way, so they match what the latest paint
// put on the window. The header and presets are drawn in either case. The settings page follows
// only when no overlay is up and the run state is the settings screen; otherwise one card stands
// over the dimmed window.
void PdfOptimizeDialog::PaintAll(QPainter& painter) {
    // Comes before the first colour is read, because the paint methods below fetch the shared
    // style without reloading it.
    OptimizerStyle::Reload();
    const OptimizerStyle& style = OptimizerStyle::Instance();
    // Both are emptied before anything is drawn: hover tests compare positions in this list, so
    // regions left from the last paint would shift the numbers, and an old place for the threshold
    // edit must not outlast the page that showed it.
    hitRegions_.clear();
    thresholdEditPlace_ = QRect();
    const QRect whole(0, 0, kClientWidth, kClientHeight);
    FillRectColor(painter, whole, style.background);
    PaintHeader(painter);
    PaintPresetBand(painter);
    if (runState_ == kSettingsScreen && overlay_ == kNoOverlay) {
        PaintCategoryColumn(painter);
        PaintCategoryPage(painter);
        PaintAnalysisBand(painter);
        PaintFooter(painter);
    } else {
        // The column, the page, the analysis band and the footer are not painted in this branch,
        // so the dim lies over the header, the presets and plain background.
        FillRectColor(painter, whole, style.overlayDim);
        if (overlay_ == kAnalysisCard)
            PaintAnalysisCard(painter);
        else if (overlay_ == kConfirmCard)
            PaintConfirmCard(painter);
        else if (runState_ == kCompressing)
            PaintProgressCard(painter);
        else if (runState_ == kFinished)
            PaintResultCard(painter);
    }
    // The list is painted after the page or card so that it covers them, and its regions are added
    // after theirs.
    if (dropDownOpen_)
        PaintDropDownList(painter);
    UpdateEditVisibility();
}

// The stored rectangle belongs to a dialog kClientWidth wide. A window 40 pixels narrower moves
// the button 40 to the left, so it keeps its distance from the right edge.
QRect PdfOptimizeDialog::CloseButtonRect() const { return kCloseButtonRect.translated(width() - kClientWidth, 0); }

// Only draws: the caller adds the hit region itself and leaves it out for a disabled button.
void PdfOptimizeDialog::PaintButton(QPainter& painter, const QRect& rect, const QString& text, ButtonLook look,
                                    bool enabled, bool hovered) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    hovered = hovered && enabled;
    bool filled = true;
    uint32_t fill = s.cardBackground, border = s.border, textColor = s.text;
    if (!enabled) {
        // A disabled Ghost button keeps just its outline and text, while the other looks get the
        // pale wash in place of their own colour.
        filled = look != ButtonLook::Ghost;
        fill = s.accentWashLight;
        border = s.cardBorder;
        textColor = s.secondaryText;
    } else {
        switch (look) {
        case ButtonLook::Primary:
            fill = border = hovered ? s.accentStrong : s.accent;
            textColor = 0xFFFFFFFF;
            break;
        case ButtonLook::Danger:
            fill = border = s.warning;
            textColor = 0xFFFFFFFF;
            break;
        case ButtonLook::Secondary: fill = hovered ? s.accentWash : s.cardBackground; break;
        case ButtonLook::Ghost:
            // Ghost has a fill only under the pointer; at rest the band behind it shows through.
            filled = hovered;
            fill = s.accentWash;
            break;
        }
    }
    const QRectF box = RectToRectF(rect);
    if (filled)
        FillRoundedRect(painter, box, 8, fill);
    StrokeRoundedRect(painter, box, 8, border);
    DrawTextLine(painter, text, box, textColor, TextLookOf(kButtonTextPixels, false, TextAlign::Centre, true));
}

void PdfOptimizeDialog::PaintHeader(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    FillRectColor(painter, kHeader, s.background);
    FillRoundedRect(painter, QRectF(18, 15, 22, 22), 6, s.accentTint);
    DrawOptimizerIcon(painter, 11, QRectF(23, 20, 12, 12), s.accent, 1.3f);
    DrawTextLine(painter, LoadAppResourceText(kCompressDocument), QRectF(48, 0, 320, 52), s.titleText,
                 TextLookOf(14, true));
    // Both values go into one arg call, which fills the two places in a single pass. With chained
    // calls a %2 inside the file name would be replaced by the size as well.
    const QString subtitle = QStringLiteral("%1 · %2").arg(
        sourceFileName_, FileSizeText(static_cast<int64_t>(documentInfo_.originalFileSize)));
    const QRect closeButton = CloseButtonRect();
    // The right-aligned text ends 20 pixels before the close button: 180 plus left() - 200 is
    // left() - 20.
    DrawTextLine(painter, subtitle, QRectF(180, 0, closeButton.left() - 200, 52), s.secondaryText,
                 TextLookOf(11, false, TextAlign::Right, true));
    DrawCloseGlyph(painter, closeButton, hoverClose_);
    AddHitRegion(closeButton, kCloseButton);
    DrawHorizontalLine(painter, 0, width(), 51, s.divider);
}

void PdfOptimizeDialog::PaintPresetBand(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    FillRectColor(painter, kPresetBand, s.background);
    // Four cards and three gaps share 844 pixels: (844 - 21) / 4 is 205 after rounding down, so
    // the cards start at 18, 230, 442 and 654, and the last ends at 859, three short of the margin
    // at 862.
    const int cardWidth = (844 - 3 * kPresetCardGap) / kPresetCount;
    for (int i = 0; i < kPresetCount; ++i) {
        const int x = 18 + i * (cardWidth + kPresetCardGap);
        const QRectF card(x, 64, cardWidth, 46);
        // With kCustomPreset, which is -1, no card matches and none is marked.
        const bool current = i == settings_.preset;
        // Asks about the region that the next AddHitRegion will add, so it has to run before that
        // call with no other region added in between.
        const bool hovered = NextRegionHovered();
        FillRoundedRect(painter, card, 9, current ? s.accentTint : s.cardBackground);
        StrokeRoundedRect(painter, card, 9, current ? s.accent : hovered ? s.border : s.cardBorder);
        DrawTextLine(painter, LoadAppResourceText(PresetTitleId(i)), QRectF(x + 11, 70, cardWidth - 22, 18),
                     current ? s.accentText : s.text, TextLookOf(12, true, TextAlign::Left, true));
        DrawTextLine(painter, LoadAppResourceText(PresetSubtitleId(i)), QRectF(x + 11, 88, cardWidth - 22, 16),
                     current ? s.accentText : s.secondaryText, TextLookOf(9.5f, false, TextAlign::Left, true));
        AddHitRegion(Edges(x, 64, x + cardWidth, 110), kPresetCard, i);
    }
    DrawHorizontalLine(painter, 0, width(), 121, s.divider);
}

void PdfOptimizeDialog::PaintCategoryColumn(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    FillRectColor(painter, kCategoryColumn, s.panelBackground);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach its lower edge.
    DrawVerticalLine(painter, 209, kCategoryColumn.top(), kCategoryColumn.bottom() + 1, s.divider);
    DrawTextLine(painter, LoadAppResourceText(kSettingsLabel), QRectF(14, 134, 180, 16), s.secondaryText,
                 TextLookOf(10));
    for (int i = 0; i < kCategoryCount; ++i) {
        const int top = kCategoryRowTop + kCategoryRowPitch * i;
        const int count = settings_.CountEnabled(i);
        const bool selected = i == selectedCategory_;
        const QRectF row(8, top, 194, kCategoryRowHeight);
        if (selected) {
            FillRoundedRect(painter, row, 8, s.cardBackground);
            StrokeRoundedRect(painter, row, 8, s.cardBorder);
        } else if (NextRegionHovered() || hoverRegion_ == static_cast<int>(hitRegions_.size()) + 1) {
            // The tint follows the pointer over the check box and over the rest of
            // the row.
            FillRoundedRect(painter, row, 8, s.accentWash);
        }
        // The box is ticked as soon as the category's count is above 0, so a partly enabled
        // category looks ticked too; the badge on the right tells how many choices are on.
        DrawRoundedCheckBox(painter, QRectF(16, top + 15, 15, 15), count > 0, true, s.accent, s.border,
                            s.accentWashLight);
        FillRoundedRect(painter, QRectF(38, top + 10, 26, 26), 7, selected ? s.accentTint : s.iconTile);
        DrawOptimizerIcon(painter, CategoryIconIndex(i), QRectF(44, top + 16, 14, 14),
                          selected ? s.accent : s.iconColor, 1.3f);
        DrawTextLine(painter, LoadAppResourceText(CategoryTitleId(i)), QRectF(71, top + 6, 97, 16),
                     count > 0 ? s.text : s.secondaryText, TextLookOf(11.5f, true, TextAlign::Left, true));
        DrawWrappedText(painter, LoadAppResourceText(CategorySubtitleId(i)), QRectF(71, top + 22, 97, 32),
                        s.secondaryText, 9.5f, s.fontFace, false, 0);
        const QRectF badge(170, top + 14, 22, 18);
        FillRoundedRect(painter, badge, 9, selected ? s.accent : s.accentWashLight);
        DrawTextLine(painter, QString::number(count), badge, selected ? 0xFFFFFFFF : s.secondaryText,
                     TextLookOf(9.5f, false, TextAlign::Centre));
        // The check box goes in first and the rest of the row second, which the hover test above
        // relies on when it looks one place further. After the close button and the four presets
        // at 0 to 4, the first row's box is region 5 and the rest of that row region 6. The second
        // region starts at 31, where the box ends, so the two do not overlap.
        AddHitRegion(Edges(16, top + 15, 31, top + 30), kCategoryCheck, i);
        AddHitRegion(Edges(31, top, 202, top + kCategoryRowHeight), kCategoryRow, i);
    }
    DrawHorizontalLine(painter, 0, 209, 514, s.divider);
    DrawWrappedText(painter, LoadAppResourceText(kCategoryHint), QRectF(14, 524, 182, 56), s.secondaryText, 9.5f,
                    s.fontFace, false, 0);
}

void PdfOptimizeDialog::PaintAnalysisBand(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    // Washed over the window rather than the lighter cards, so the secondary text on it reads in dark too.
    FillRectColor(painter, kAnalysisBand,
                  analysisValid_ ? s.accentTint : BlendOptimizerColors(s.background, 90, s.accent, 10));
    DrawHorizontalLine(painter, 0, width(), 588, s.divider);
    DrawOptimizerIcon(painter, 5, QRectF(18, 603, 15, 15), analysisValid_ ? s.accent : s.secondaryText, 1.4f);

    const QString analyzeText = LoadAppResourceText(kAnalyze);
    const int analyzeWidth = MeasureTextWidth(analyzeText, 11.5f, false) + 24;
    const QRect analyze = Edges(862 - analyzeWidth, 597, 862, 623);
    // While an analysis runs the button adds no region, so NextRegionHovered then answers for
    // whichever control comes next. PaintButton ignores hover on a disabled button, so that answer
    // has no effect.
    const bool analyzeEnabled = !analysing_;
    PaintButton(painter, analyze, analyzeText, ButtonLook::Ghost, analyzeEnabled, NextRegionHovered());
    if (analyzeEnabled)
        AddHitRegion(analyze, kButton, kAnalyzeButton);

    int statusRight = analyze.left() - 8;
    if (analysisValid_) {
        const QString detailsText = LoadAppResourceText(kDetails);
        const int detailsWidth = MeasureTextWidth(detailsText, 11.5f, false) + 24;
        const QRect details = Edges(analyze.left() - 8 - detailsWidth, 597, analyze.left() - 8, 623);
        PaintButton(painter, details, detailsText, ButtonLook::Ghost, true, NextRegionHovered());
        AddHitRegion(details, kButton, kDetailsButton);
        statusRight = details.left() - 12;
    }
    const QRectF status(42, 588, statusRight - 42, 44);
    // A running analysis takes the status line first, even if analysisValid_ is set as well.
    if (analysing_) {
        DrawTextLine(painter, LoadAppResourceText(kAnalyzing) + QStringLiteral(" %1%").arg(percent_), status,
                     s.secondaryText, TextLookOf(11.5f, false, TextAlign::Left, true));
    } else if (analysisValid_) {
        const QString total = FileSizeText(analysisResult_.totalBytes);
        const int totalWidth = MeasureTextWidth(total, 13, true) + 4;
        DrawTextLine(painter, total, QRectF(42, 588, totalWidth, 44), s.accent, TextLookOf(13, true));
        // totalBytes is the saving, so the size after compression is a subtraction: a 10 MB file
        // with 3 MB saved reads as 10 MB to 7 MB.
        const int64_t original = static_cast<int64_t>(originalSize_);
        const QString sizes = QStringLiteral("%1 \u2192 %2")
                                  .arg(FileSizeText(original), FileSizeText(original - analysisResult_.totalBytes));
        const double left = 42 + totalWidth + 10;
        // A wide total or a long details label can use up the room; the width then stops at 0
        // instead of going negative.
        DrawTextLine(painter, sizes, QRectF(left, 588, std::max(0.0, statusRight - left), 44), s.secondaryText,
                     TextLookOf(10.5f, false, TextAlign::Left, true));
    } else {
        DrawTextLine(painter, LoadAppResourceText(kNotAnalyzed), status, s.secondaryText,
                     TextLookOf(11.5f, false, TextAlign::Left, true));
    }
}

void PdfOptimizeDialog::PaintFooter(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    FillRectColor(painter, kFooter, s.background);
    DrawHorizontalLine(painter, 0, kClientWidth, 632, s.divider);
    // Centres the 33 pixel buttons in the 58 pixel footer: 25 / 2 is 12 in whole numbers, so they
    // run from 644 to 677.
    constexpr int top = 632 + (58 - 33) / 2;

    // On a screen narrower than the dialog the footer shows its right part; the button on its
    // left keeps to the window's left edge.
    const QString restoreText = LoadAppResourceText(kRestoreDefaults);
    // In a window 60 pixels narrower than the dialog this gives 78, which the window shows 18
    // pixels from its left edge because the footer's first 60 pixels are out of view.
    const QRect restore(18 + kClientWidth - width(), top, MeasureTextWidth(restoreText, kButtonTextPixels, false) + 26,
                        33);
    PaintButton(painter, restore, restoreText, ButtonLook::Ghost, true, NextRegionHovered());
    AddHitRegion(restore, kButton, kRestoreDefaultsButton);

    const QString compressText = LoadAppResourceText(kCompressAndSave);
    // At least 92 wide, so a short label does not shrink the button. It is placed from the right
    // margin before the cancel button, whose position is taken from its left edge.
    const int compressWidth = std::max(MeasureTextWidth(compressText, kButtonTextPixels, false) + 34, 92);
    const QRect compress = Edges(862 - compressWidth, top, 862, top + 33);
    PaintButton(painter, compress, compressText, ButtonLook::Primary, !analysing_, NextRegionHovered());
    if (!analysing_)
        AddHitRegion(compress, kButton, kCompressButton);

    const QString cancelText = LoadAppResourceText(kCancel);
    const int cancelWidth = MeasureTextWidth(cancelText, kButtonTextPixels, false) + 30;
    const QRect cancel = Edges(compress.left() - 8 - cancelWidth, top, compress.left() - 8, top + 33);
    PaintButton(painter, cancel, cancelText, ButtonLook::Ghost, true, NextRegionHovered());
    AddHitRegion(cancel, kButton, kFooterCancelButton);
}

void PdfOptimizeDialog::PaintDropDownList(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    // The catcher spans the whole client area, rows included, and is added ahead of them, so the
    // rows are the later entries where both lie under the pointer.
    AddHitRegion(QRect(0, 0, kClientWidth, kClientHeight), kDropDownCatcher);
    const int left = dropDownAnchor_.left();
    // bottom() is the anchor's last inside row, so 1 reaches its edge and 2 is the gap: an anchor
    // at 100 with height 26 puts the list at 128.
    const int top = dropDownAnchor_.bottom() + 1 + 2;
    const int listWidth = std::max(dropDownAnchor_.width(), 160);
    // The 8 is 4 pixels of padding above and below the rows; six items make 8 + 6 * 28 = 176.
    const int listHeight = 8 + kDropDownRowHeight * static_cast<int>(dropDownItems_.size());
    const QRectF list(left, top, listWidth, listHeight);
    FillRoundedRect(painter, list, 8, s.cardBackground);
    StrokeRoundedRect(painter, list, 8, s.border);

    // Finds the row to mark from the settings, so dropDownItems_ must be in the matching order:
    // JPEG or CCITT first in the two mode lists, and the order of kDownsampleChoices in the other.
    // A target of 150 marks row 3, and a value outside that table marks row 0.
    int current = 0;
    if (dropDownId_ == kColorModeList)
        current = settings_.colorImageJpeg ? 0 : 1;
    else if (dropDownId_ == kMonoModeList)
        current = settings_.monoImageCcitt ? 0 : 1;
    else {
        const auto found =
            std::find(std::begin(kDownsampleChoices), std::end(kDownsampleChoices), settings_.downsampleDpi);
        current = found == std::end(kDownsampleChoices) ? 0 : static_cast<int>(found - std::begin(kDownsampleChoices));
    }
    for (int j = 0; j < static_cast<int>(dropDownItems_.size()); ++j) {
        const int rowTop = top + 4 + kDropDownRowHeight * j;
        const QRectF row(left + 4, rowTop, listWidth - 8, kDropDownRowHeight);
        uint32_t textColor = s.text;
        if (j == current) {
            FillRoundedRect(painter, row, 5, s.accentTint);
            textColor = s.accent;
        } else if (NextRegionHovered()) {
            FillRoundedRect(painter, row, 5, s.accentWash);
        }
        DrawTextLine(painter, dropDownItems_[j], row.adjusted(8, 0, -4, 0), textColor,
                     TextLookOf(11.5f, false, TextAlign::Left, true));
        // The marked row gets a region too. Each region carries the list's id and the row number.
        AddHitRegion(Edges(left + 4, rowTop, left + listWidth - 4, rowTop + kDropDownRowHeight), kDropDownItem,
                     dropDownId_, j);
    }
}
