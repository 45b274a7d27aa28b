// The cards over the optimizer's settings screen: the analysis details, the
// confirmation of options that remove content, the progress of a compression
// and its result.
#include <QPainter>

#include <algorithm>

#include "base/values/FileSizeText.h"
#include "batch/optimizer/PdfOptimizeDialog.h"
#include "batch/optimizer/OptimizerLayout.h"
#include "batch/optimizer/OptimizerPainting.h"
#include "batch/optimizer/OptimizerStyle.h"
#include "batch/optimizer/OptimizerTexts.h"

using namespace optimizer;
using namespace optimizer_layout;
using namespace optimizer_texts;

namespace {

// Size at which a footer label is measured to find its button's width. PaintButton is not given
// this value, so the size it draws the label at has to agree with it for the padding to come out
// right.
constexpr float kFooterButtonPixels = 12.5f;
// Used both as the length of the name list and as the number of rows on the progress card. The
// member stage_ counts in the same terms, so this count, the names and the stage numbers have to
// change together.
constexpr int kStageCount = 8;
// The order carries meaning: a stage whose index is below stage_ is shown as done. The entries are
// text numbers, and an initialiser with fewer names than kStageCount would still compile and leave
// 0 in the rest.
constexpr unsigned kStageNames[kStageCount] = {kStageAnalyzing,      kStageImages, kStageStreams,
                                               kStageInvalidObjects, kStageFonts,  kStageDiscarding,
                                               kStageInvalidTargets, kStageSaving};

}  // namespace

// Draws what the cards share: a rounded background, its border, a header 52 pixels high and a
// footer of 58. It has to be called before the card's other parts, since its fill would cover
// them. For the analysis card, from 85 to 605 in height, the header rule lies at 137 and the
// footer rule at 547.
void PdfOptimizeDialog::PaintCardFrame(QPainter& painter, const QRect& card, bool headerRule) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    FillRoundedRect(painter, QRectF(card), 12, s.background);
    StrokeRoundedRect(painter, QRectF(card), 12, s.border);
    if (headerRule)
        DrawHorizontalLine(painter, card.left(), card.right() + 1, card.top() + 52, s.divider);
    // QRect::bottom() and right() name the last pixel inside the rectangle, so 1 is added to get
    // the edge itself. The footer buttons start from the same 58 pixels, so a change here has to
    // be made in PaintFooterButtonLeftOf too.
    DrawHorizontalLine(painter, card.left(), card.right() + 1, card.bottom() + 1 - 58, s.divider);
}

// Paints the closing cross 12 pixels from the card's top and right edges and registers it under
// the caller's button code. The analysis and confirmation cards pass the code of a footer button
// here, so cross and button lead to the same action.
void PdfOptimizeDialog::PaintCardCross(QPainter& painter, const QRect& card, int button) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const QRect cross(card.right() + 1 - 36, card.top() + 12, 24, 24);
    // The hover question is asked before this button's own region is added, with no other region
    // added in between. The painters here keep that order, and swapping the two calls would tie
    // the answer to a different region.
    if (NextRegionHovered())
        FillRoundedRect(painter, QRectF(cross), 6, s.accentWash);
    DrawOptimizerIcon(painter, 7, QRectF(cross.left() + 5, cross.top() + 5, 14, 14), s.secondaryText, 1.5f);
    AddHitRegion(cross, kButton, button);
}

// A footer button ending at right; answers its left edge.
int PdfOptimizeDialog::PaintFooterButtonLeftOf(QPainter& painter, const QRect& card, int right, unsigned text,
                                               ButtonLook look, bool enabled, int button, int minimumWidth) {
    const QString label = LoadAppResourceText(text);
    // The label gets 30 pixels of padding in total, and the minimum keeps short labels from giving
    // a tiny button. With a minimum of 92, a label 40 pixels wide would ask for 70 and gets 92,
    // while one of 80 gets 110.
    const int buttonWidth = std::max(MeasureTextWidth(label, kFooterButtonPixels, false) + 30, minimumWidth);
    // Starts 12 pixels below the footer rule; with a height of 33 that leaves 13 of the footer's
    // 58 pixels under the button.
    const int top = card.bottom() + 1 - 58 + 12;
    const QRect place = Edges(right - buttonWidth, top, right, top + 33);
    PaintButton(painter, place, label, look, enabled, enabled && NextRegionHovered());
    // A disabled button is painted but gets no hit region, so there is nothing to click. The hover
    // question is skipped for it as well, which keeps that question paired with an added region.
    if (enabled)
        AddHitRegion(place, kButton, button);
    // Lets the caller lay out the footer from right to left: the next button ends at this edge
    // less a gap.
    return place.left();
}

// Shows the estimate held in analysisResult_ against originalSize_ and computes no savings itself,
// so both have to be set before the card is painted. From top to bottom come the total with a
// before and after line, a table of where the saving comes from, and a note above the footer.
void PdfOptimizeDialog::PaintAnalysisCard(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const QRect card = kAnalysisCardRect;
    const int x = card.left(), y = card.top(), w = card.width();
    PaintCardFrame(painter, card);
    DrawOptimizerIcon(painter, 5, QRectF(x + 18, y + 17, 18, 18), s.accent, 1.4f);
    DrawTextLine(painter, LoadAppResourceText(kCompressionAnalysis), QRectF(x + 44, y, w - 80, 52), s.titleText,
                 TextLookOf(14, true));
    PaintCardCross(painter, card, kCloseDetailsButton);

    // Signed values are used so that a total larger than the original gives a negative difference
    // instead of wrapping around to a huge size.
    const int64_t original = static_cast<int64_t>(originalSize_);
    const int64_t total = analysisResult_.totalBytes;
    const QRectF summary(x + 16, y + 66, w - 32, 56);
    FillRoundedRect(painter, summary, 9, s.cardBackground);
    StrokeRoundedRect(painter, summary, 9, s.cardBorder);
    DrawTextLine(painter, FileSizeText(total), QRectF(summary.left() + 13, summary.top(), 112, 56), s.accent,
                 TextLookOf(22, true));
    // The second figure is the estimated new size, not the saving: an original of 1000 bytes and a
    // total of 300 give 1000 and 700 on the two sides of the arrow.
    DrawTextLine(painter, QStringLiteral("%1 \u2192 %2").arg(FileSizeText(original), FileSizeText(original - total)),
                 QRectF(summary.left() + 120, summary.top(), summary.width() - 270, 56), s.secondaryText,
                 TextLookOf(11.5f, false, TextAlign::Left, true));
    const QString share = FormatSavingPercent(total, original);
    const int shareWidth = MeasureTextWidth(share, 11, false);
    // The badge grows to the left with its text while its right end stays 10 pixels inside the
    // summary box. A text 40 pixels wide gives a badge 54 wide that starts 64 before the edge.
    const QRectF badge(summary.right() - shareWidth - 24, summary.top() + 18, shareWidth + 14, 20);
    FillRoundedRect(painter, badge, 10, s.accentTint);
    DrawTextLine(painter, share, badge, s.accent, TextLookOf(11, false, TextAlign::Centre));

    // The height is the 30 pixel heading plus eight rows of 32, which makes 286; another row needs
    // 32 more here and a lower place for the note.
    const QRectF table(x + 16, y + 134, w - 32, 286);
    FillRoundedRect(painter, table, 9, s.cardBackground);
    StrokeRoundedRect(painter, table, 9, s.cardBorder);
    const double left = table.left(), right = table.right(), top = table.top();
    // White cards get a fixed light grey heading so that it stands out from the rows; with another
    // card colour the style's icon tile colour is used.
    const uint32_t headerFill = OptimizerStyle::Instance().cardBackground == 0xFFFFFFFF ? 0xFFF7F8FA : s.iconTile;
    // Inset by one pixel at the top and sides so that the table's border stays visible; the fill
    // ends at top + 30, where the first row begins.
    FillRectColor(painter, QRectF(left + 1, top + 1, table.width() - 2, 29), headerFill);
    DrawTextLine(painter, LoadAppResourceText(kItem), QRectF(left + 12, top, table.width() - 220, 30), s.secondaryText,
                 TextLookOf(10));
    DrawTextLine(painter, LoadAppResourceText(kEstimatedSaving), QRectF(right - 200, top, 100, 30), s.secondaryText,
                 TextLookOf(10, false, TextAlign::Right));
    DrawTextLine(painter, LoadAppResourceText(kShare), QRectF(right - 90, top, 78, 30), s.secondaryText,
                 TextLookOf(10, false, TextAlign::Right));
    const PdfOptimizeResult& r = analysisResult_;
    // Sum of the savings that have a row of their own. The clean-up row takes what is left of the
    // total: with a total of 100 and 90 counted it shows 10. If the parts add up to more than the
    // total, it shows 0 rather than a negative size.
    const int64_t counted =
        r.imageBytes + r.streamBytes + r.unreferencedBytes + r.fontBytes + r.discardedBytes + r.flattenBytes;
    struct Row {
        unsigned label;
        int64_t value;
    };
    // The total has to stay last, because the loop below recognises it by index 7. The loop's
    // bound of 8 is also written out by hand, so adding or removing a row means changing both
    // numbers and the table's height.
    const Row rows[] = {
        {kImageOptimization, r.imageBytes},
        {kStreamCompression, r.streamBytes},
        {kInvalidObjects, r.unreferencedBytes},
        {kFontUnembedding, r.fontBytes},
        {kDiscardedContent, r.discardedBytes},
        {kFlattening, r.flattenBytes},
        {kCleanUpRow, std::max<int64_t>(0, total - counted)},
        {kTotal, total},
    };
    for (int j = 0; j < 8; ++j) {
        const double rowTop = top + 30 + 32 * j;
        const bool totalRow = j == 7;
        // The total row is set off by its tint and needs no rule. The first row gets none either,
        // since the heading's fill already ends there.
        if (totalRow)
            FillRectColor(painter, QRectF(left + 1, rowTop, table.width() - 2, 32), s.accentTint);
        else if (j >= 1)
            DrawHorizontalLine(painter, static_cast<int>(left), static_cast<int>(right), static_cast<int>(rowTop),
                               s.divider);
        DrawTextLine(painter, LoadAppResourceText(rows[j].label), QRectF(left + 12, rowTop, table.width() - 220, 32),
                     s.text, TextLookOf(11.5f, totalRow));
        DrawTextLine(painter, FileSizeText(rows[j].value), QRectF(right - 200, rowTop, 100, 32),
                     totalRow ? s.accent : s.text, TextLookOf(11.5f, false, TextAlign::Right));
        // Without an original size there is nothing to take a share of, so a dash stands in for
        // the percentage.
        const QString part = original <= 0 ? QStringLiteral("\u2014") : FormatSavingPercent(rows[j].value, original);
        DrawTextLine(painter, part, QRectF(right - 90, rowTop, 78, 32), totalRow ? s.accent : s.secondaryText,
                     TextLookOf(11.5f, false, TextAlign::Right));
    }
    // The note's 30 pixels start 10 below the table and end 2 above the footer rule, so there is
    // no room for a third line or a taller table unless the card grows.
    DrawWrappedText(painter, LoadAppResourceText(kAnalysisNote), QRectF(left, table.bottom() + 10, table.width(), 30),
                    s.secondaryText, 10, s.fontFace, false, 0);
    PaintFooterButtonLeftOf(painter, card, card.right() + 1 - 18, kDone, ButtonLook::Ghost, true, kCloseDetailsButton);
}

// Lists what the current settings would remove and keeps Continue disabled until confirmChecked_
// is set. The list is worked out anew from settings_ at each painting, and the card's height
// follows the number of warnings.
void PdfOptimizeDialog::PaintConfirmCard(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    unsigned warnings[8];
    // The count returned is used as the bound for reading the array, so it must not exceed the 8
    // places passed in. More kinds of destructive option than that would need a larger array and
    // limit.
    const int count = ListDestructiveItems(settings_.DestructiveMask(), warnings, 8);
    // Three warnings give a top of (484 - 102) / 2 = 191 and a height of 206 + 102 = 308. The card
    // then ends at 499, which leaves the same 191 pixels below it in the 690 high dialog.
    const QRect card = ConfirmCardRect(count);
    const int x = card.left(), y = card.top(), w = card.width();
    PaintCardFrame(painter, card);
    FillRoundedRect(painter, QRectF(x + 15, y + 15, 22, 22), 6, s.warningTint);
    DrawOptimizerIcon(painter, 6, QRectF(x + 19, y + 19, 14, 14), s.warning, 1.3f);
    DrawTextLine(painter, LoadAppResourceText(kConfirmTitle), QRectF(x + 44, y, w - 80, 52), s.titleText,
                 TextLookOf(14, true, TextAlign::Left, true));
    PaintCardCross(painter, card, kBackButton);
    DrawTextLine(painter, LoadAppResourceText(kConfirmSubtitle), QRectF(x + 18, y + 64, w - 36, 24), s.secondaryText,
                 TextLookOf(11.5f));
    const int listTop = y + 96;
    DrawHorizontalLine(painter, x + 18, x + w - 18, listTop, s.divider);
    for (int k = 0; k < count; ++k) {
        const int rowTop = listTop + 34 * k;
        DrawOptimizerIcon(painter, 6, QRectF(x + 18, rowTop + 10, 13, 13), s.warning, 1.2f);
        DrawTextLine(painter, LoadAppResourceText(warnings[k]), QRectF(x + 39, rowTop, w - 57, 34), s.labelText,
                     TextLookOf(11.5f, false, TextAlign::Left, true));
        DrawHorizontalLine(painter, x + 18, x + w - 18, rowTop + 34, s.divider);
    }
    // The row starts 12 pixels below the list and is 34 high. It ends 6 pixels above the footer
    // rule whatever the number of warnings, because the card grows by the same 34 pixels for each
    // one.
    const int ack = listTop + 34 * count + 12;
    DrawRoundedCheckBox(painter, QRectF(x + 18, ack + 9, 16, 16), confirmChecked_, true, s.warning, s.border,
                        s.accentWashLight);
    DrawTextLine(painter, LoadAppResourceText(kAcknowledge), QRectF(x + 42, ack, w - 60, 34), s.text,
                 TextLookOf(11.5f, true, TextAlign::Left, true));
    // The region spans the full row and not just the 16 pixel box, so the text can be clicked too.
    AddHitRegion(Edges(x + 18, ack, x + w - 18, ack + 34), kAcknowledgeRow);
    // Continue comes first because Back is placed from its left edge. The card's right edge is
    // 680, so Continue ends at 662; at its minimum width of 92 it starts at 570, and Back ends at
    // 562.
    const int continueLeft = PaintFooterButtonLeftOf(painter, card, card.right() + 1 - 18, kContinue,
                                                     ButtonLook::Danger, confirmChecked_, kContinueButton, 92);
    PaintFooterButtonLeftOf(painter, card, continueLeft - 8, kBack, ButtonLook::Ghost, true, kBackButton);
}

// Paints one snapshot of a run from percent_ and stage_ and changes neither. The bar and the line
// under it give the overall state, and the rows below compare their own index with stage_ to show
// what is done, running or waiting.
void PdfOptimizeDialog::PaintProgressCard(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const QRect card = kProgressCardRect;
    const int x = card.left(), y = card.top(), w = card.width(), h = card.height();
    PaintCardFrame(painter, card);
    FillRoundedRect(painter, QRectF(x + 15, y + 15, 22, 22), 6, s.accentTint);
    DrawOptimizerIcon(painter, 11, QRectF(x + 19, y + 19, 14, 14), s.accent, 1.3f);
    DrawTextLine(painter, LoadAppResourceText(optimizer_texts::kCompressing), QRectF(x + 44, y, w - 60, 52),
                 s.titleText, TextLookOf(14, true));
    DrawOptimizerIcon(painter, 10, QRectF(x + 18, y + 67, 15, 15), s.iconColor, 1.3f);
    DrawTextLine(painter, sourceFileName_, QRectF(x + 40, y + 64, w - 146, 20), s.text,
                 TextLookOf(12, false, TextAlign::Left, true));
    DrawTextLine(painter, FileSizeText(static_cast<int64_t>(documentInfo_.originalFileSize)),
                 QRectF(x + w - 118, y + 64, 100, 20), s.secondaryText, TextLookOf(10.5f, false, TextAlign::Right));
    FillProgressPill(painter, QRectF(x + 18, y + 97, w - 36, 8), static_cast<float>(percent_), s.trackColor, s.accent);
    // Clamped because it indexes kStageNames: a stage_ of -1 shows the first name and one of 8
    // shows the last. The rows below use the unclamped value, so a stage_ of 8 marks all eight of
    // them as done.
    const int stage = std::clamp(stage_, 0, kStageCount - 1);
    const QRectF stepLine(x + 18, y + 114, w - 36, 18);
    DrawTextLine(painter, LoadAppResourceText(kStageNames[stage]), stepLine, s.labelText, TextLookOf(11.5f));
    // Shares one rectangle with the stage name, which is aligned left while the percentage is
    // aligned right.
    DrawTextLine(painter, QStringLiteral("%1%").arg(percent_), stepLine, s.accent,
                 TextLookOf(11.5f, true, TextAlign::Right));
    for (int k = 0; k < kStageCount; ++k) {
        // Eight rows of 28 starting at y + 142 end at y + 366, 6 pixels above the footer rule. A
        // further stage would run into the footer unless the card is made taller.
        const int rowTop = y + 142 + 28 * k;
        // With stage_ at 2 and percent_ at 40, rows 0 and 1 are done, row 2 is running and rows 3
        // to 7 are waiting.
        const bool done = k < stage_;
        const bool current = k == stage_ && percent_ <= 99;
        DrawHorizontalLine(painter, x + 18, x + w - 18, rowTop, s.divider);
        const QRectF marker(x + 18, rowTop + 7, 14, 14);
        painter.save();
        if (done) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(s.accent));
            painter.drawEllipse(marker);
            // The painter is restored in both branches, and here before the tick is drawn, so that
            // the marker's pen and brush do not carry over into later drawing. A new branch needs
            // its own restore to keep the pair with save().
            painter.restore();
            DrawOptimizerIcon(painter, 8, QRectF(marker.left() + 3, marker.top() + 3, 8, 8), 0xFFFFFFFF, 1.2f);
        } else {
            painter.setPen(QPen(QColor::fromRgba(current ? s.accent : s.trackColor), 1.0));
            painter.setBrush(Qt::NoBrush);
            // A line one pixel wide is centred on the ellipse's path, so moving the path in by
            // half a pixel keeps the ring inside the same 14 pixel square as the filled marker.
            painter.drawEllipse(marker.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.restore();
        }
        DrawTextLine(painter, LoadAppResourceText(kStageNames[k]), QRectF(x + 40, rowTop, w - 116, 28),
                     current ? s.accent
                     : done  ? s.text
                             : s.secondaryText,
                     TextLookOf(11, current));
        DrawTextLine(painter,
                     LoadAppResourceText(done      ? kStepDone
                                         : current ? kRunning
                                                   : kWaiting),
                     QRectF(x + w - 88, rowTop, 70, 28), s.secondaryText, TextLookOf(9.5f, false, TextAlign::Right));
    }
    // The text is given the footer's full height and stops 132 pixels before the card's right
    // edge, which leaves that side to the Cancel button.
    DrawTextLine(painter, LoadAppResourceText(kCompressingHint), QRectF(x + 18, y + h - 58, w - 150, 58),
                 s.secondaryText, TextLookOf(10.5f, false, TextAlign::Left, true));
    PaintFooterButtonLeftOf(painter, card, card.right() + 1 - 18, kCancel, ButtonLook::Ghost, true,
                            kProgressCancelButton);
}

// Paints one of two cards in the same frame, chosen by resultCode_. Success shows sizes from
// originalSize_ and newSize_ and the path in outputPath_; a failure shows errorText_ instead, so
// the text has to be set along with the code.
void PdfOptimizeDialog::PaintResultCard(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const QRect card = kResultCardRect;
    const int x = card.left(), y = card.top(), w = card.width();
    // No header rule: the result's large tile stands where it would cross.
    PaintCardFrame(painter, card, false);
    // Any code other than kRunDone takes the failure side, so a new result code is shown as a
    // failure until it is handled here.
    const bool finished = resultCode_ == kRunDone;
    FillRoundedRect(painter, QRectF(x + 20, y + 20, 44, 44), 12, finished ? s.accentTint : s.warningTint);
    if (!finished) {
        DrawOptimizerIcon(painter, 6, QRectF(x + 29, y + 29, 26, 26), s.warning, 1.5f);
        DrawTextLine(painter, LoadAppResourceText(kCompressionFailed), QRectF(x + 20, y + 74, w - 40, 26), s.titleText,
                     TextLookOf(16, true));
        DrawWrappedText(painter, errorText_, QRectF(x + 20, y + 106, w - 40, 90), s.secondaryText, 11.5f, s.fontFace,
                        false, 0);
        PaintFooterButtonLeftOf(painter, card, card.right() + 1 - 18, kDone, ButtonLook::Ghost, true, kDoneButton);
        // Returning here means that the buttons for opening the file or its folder get no hit
        // regions after a failure, and that the size and path members are not read.
        return;
    }
    DrawOptimizerIcon(painter, 8, QRectF(x + 29, y + 29, 26, 26), s.accent, 1.8f);
    DrawTextLine(painter, LoadAppResourceText(kCompressionFinished), QRectF(x + 20, y + 70, w - 40, 24), s.titleText,
                 TextLookOf(16, true));
    DrawTextLine(painter, LoadAppResourceText(kOriginalUnchanged), QRectF(x + 20, y + 96, w - 40, 18), s.secondaryText,
                 TextLookOf(11.5f));
    const QRectF figures(x + 20, y + 126, w - 40, 58);
    FillRoundedRect(painter, figures, 9, s.cardBackground);
    StrokeRoundedRect(painter, figures, 9, s.cardBorder);
    const int columnWidth = (w - 40) / 4;
    const int64_t original = static_cast<int64_t>(originalSize_);
    const int64_t written = static_cast<int64_t>(newSize_);
    // The values stand in the same order as the labels below and are matched by index. An original
    // of 1000 bytes and 600 written give 1000, 600 and 400, and the percentage is taken from 400
    // over 1000; an output larger than the original makes the difference negative.
    const QString values[] = {FileSizeText(original), FileSizeText(written), FileSizeText(original - written),
                              FormatSavingPercent(original - written, original)};
    const unsigned labels[] = {kOriginal, kNewSize, kSaved, kReduction};
    for (int c = 0; c < 4; ++c) {
        const double columnX = figures.left() + c * columnWidth;
        if (c > 0)
            DrawVerticalLine(painter, static_cast<int>(columnX), static_cast<int>(figures.top() + 10),
                             static_cast<int>(figures.bottom() - 10), s.divider);
        DrawTextLine(painter, values[c], QRectF(columnX, figures.top() + 8, columnWidth, 22), s.titleText,
                     TextLookOf(13, true, TextAlign::Centre));
        DrawTextLine(painter, LoadAppResourceText(labels[c]), QRectF(columnX, figures.top() + 32, columnWidth, 16),
                     s.secondaryText, TextLookOf(10, false, TextAlign::Centre));
    }
    const QRect fileBox(x + 20, y + 196, w - 40, 44);
    FillRoundedRect(painter, QRectF(fileBox), 8, s.cardBackground);
    StrokeRoundedRect(painter, QRectF(fileBox), 8, s.cardBorder);
    DrawOptimizerIcon(painter, 9, QRectF(fileBox.left() + 10, fileBox.top() + 14, 16, 16), s.iconColor, 1.3f);
    // The path's box ends 104 pixels before the right edge and the folder button ends 10 before
    // it. The two stay apart while the button is at most 94 wide, which means a label of up to 70.
    DrawTextLine(painter, outputPath_, QRectF(fileBox.left() + 32, fileBox.top(), fileBox.width() - 136, 44), s.text,
                 TextLookOf(10.5f, false, TextAlign::Left, true));
    const QString folderText = LoadAppResourceText(kOpenFolder);
    const int folderWidth = MeasureTextWidth(folderText, 11, false) + 24;
    // Sized from its label plus 24 pixels and anchored at the right, so a longer translation grows
    // towards the path. The 26 pixel height leaves 9 above and below in the 44 pixel box.
    const QRect folder =
        Edges(fileBox.right() + 1 - 10 - folderWidth, fileBox.top() + 9, fileBox.right() + 1 - 10, fileBox.top() + 35);
    PaintButton(painter, folder, folderText, ButtonLook::Ghost, true, NextRegionHovered());
    AddHitRegion(folder, kButton, kOpenFolderButton);
    DrawTextLine(painter, LoadAppResourceText(kOverwriteHint), QRectF(x + 20, y + 246, w - 40, 18), s.secondaryText,
                 TextLookOf(10, false, TextAlign::Left, true));
    // Done is painted first because its left edge decides where the Open File button ends.
    const int doneLeft =
        PaintFooterButtonLeftOf(painter, card, card.right() + 1 - 18, kDone, ButtonLook::Ghost, true, kDoneButton);
    PaintFooterButtonLeftOf(painter, card, doneLeft - 8, kOpenFile, ButtonLook::Primary, true, kOpenFileButton);
}
