// The details pane of the optimizer's settings screen: one page per category
// with its switches, the image settings (drop-down boxes, quality slider,
// threshold edit) and the list of the document's fonts.
#include <QPainter>

#include <algorithm>

#include "batch/optimizer/PdfOptimizeDialog.h"
#include "batch/optimizer/OptimizerLayout.h"
#include "batch/optimizer/OptimizerPainting.h"
#include "batch/optimizer/OptimizerStyle.h"
#include "batch/optimizer/OptimizerTexts.h"

using namespace optimizer;
using namespace optimizer_layout;
using namespace optimizer_texts;

namespace {

// Row heights that the fixed group boxes on the pages below were added up from; changing one means
// working out those boxes and the offsets after them again.
constexpr int kRowWithDescription = 44;
constexpr int kRowWithoutDescription = 34;
constexpr int kFontRowHeight = 30;
// Fonts beyond this number are not listed one by one but counted in a "+n" text.
constexpr int kMaxFontRows = 6;
// Half-transparent white, laid over a finished group to make it look faded; the alpha of 0x96 is
// 150 out of 255.
constexpr uint32_t kDisabledVeil = 0x96FFFFFF;

// A description number of 0 stands for no description, here and in PaintOptionRow.
int RowHeight(unsigned description) { return description ? kRowWithDescription : kRowWithoutDescription; }

}  // namespace

// Draws a titled box and returns the area left for its content: 14 pixels in from the sides, 34
// below the top and 12 above the bottom. A box 168 high therefore leaves 122. A negative icon
// number draws no icon, but the title keeps its indent.
QRect PdfOptimizeDialog::PaintGroupBox(QPainter& painter, const QRect& rect, int icon, const QString& title,
                                       const QString& tag) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    FillRoundedRect(painter, QRectF(rect), 10, s.cardBackground);
    StrokeRoundedRect(painter, QRectF(rect), 10, s.cardBorder);
    if (icon >= 0)
        DrawOptimizerIcon(painter, icon, QRectF(rect.left() + 14, rect.top() + 12, 14, 14), s.iconColor, 1.3f);
    // Title and tag share this one line, the first aligned left and the second right, so a long
    // title can run under the tag.
    const QRectF titleBox(rect.left() + 34, rect.top() + 11, rect.width() - 48, 16);
    DrawTextLine(painter, title, titleBox, s.text, TextLookOf(11.5f, true, TextAlign::Left, true));
    if (!tag.isEmpty())
        DrawTextLine(painter, tag, titleBox, s.secondaryText, TextLookOf(9.5f, false, TextAlign::Right, true));
    return Edges(rect.left() + 14, rect.top() + 34, rect.right() + 1 - 14, rect.bottom() + 1 - 12);
}

// One number links a row to its setting: it selects the field whose value is shown as ticked, and
// it goes into the hit region as the identity of the row. A wrong number would pair the title with
// another option, for display and click alike.
void PdfOptimizeDialog::PaintOptionRow(QPainter& painter, const QRect& row, int option, unsigned title,
                                       unsigned description, bool enabled) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const int32_t* field = settings_.OptionField(option);
    // A null field, for a number without a setting, is shown as not ticked.
    const bool ticked = field && *field;
    // In a row of 34 the centred box starts (34 - 15) / 2 = 9 pixels down, the same offset as in a
    // row with a description, so the boxes keep one rhythm in a mixed list.
    const int boxTop = description ? row.top() + 9 : row.top() + (row.height() - 15) / 2;
    DrawRoundedCheckBox(painter, QRectF(row.left(), boxTop, 15, 15), ticked, enabled, s.accent, s.border,
                        s.accentWashLight);
    const double textLeft = row.left() + 23;
    const double textWidth = row.right() + 1 - textLeft;
    const QRectF titleBox = description ? QRectF(textLeft, row.top() + 4, textWidth, 16)
                                        : QRectF(textLeft, row.top(), textWidth, row.height());
    DrawTextLine(painter, LoadAppResourceText(title), titleBox, enabled ? s.text : s.secondaryText,
                 TextLookOf(11, true, TextAlign::Left, true));
    if (description)
        DrawTextLine(painter, LoadAppResourceText(description), QRectF(textLeft, row.top() + 21, textWidth, 16),
                     s.secondaryText, TextLookOf(9.5f, false, TextAlign::Left, true));
    // A disabled row stays visible but cannot be clicked; the region otherwise covers the whole
    // row, text included.
    if (enabled)
        AddHitRegion(row, kOptionRow, option);
}

// Stacks rows downwards from the top of the inner area, with a height that depends on whether a
// row has a description. The bottom of that area is not checked, so the caller has to make the
// group box tall enough. Rows painted this way are enabled.
void PdfOptimizeDialog::PaintOptionRows(QPainter& painter, const QRect& inner,
                                        std::initializer_list<OptionLine> lines) {
    int top = inner.top();
    for (const OptionLine& line : lines) {
        const int height = RowHeight(line.description);
        PaintOptionRow(painter, Edges(inner.left(), top, inner.right() + 1, top + height), line.option, line.title,
                       line.description, true);
        top += height;
    }
}

// Paints the closed box alone and registers it under its list number; the open list is not drawn
// here. The caller supplies the text of the current choice, so the box knows nothing of the
// settings.
void PdfOptimizeDialog::PaintDropDownBox(QPainter& painter, const QRect& box, int list, const QString& text,
                                         bool enabled) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    // A disabled box does not ask about hovering, as it will add no region for the question to
    // refer to.
    const bool hovered = enabled && NextRegionHovered();
    FillRoundedRect(painter, QRectF(box), 6, enabled ? s.cardBackground : s.accentWashLight);
    StrokeRoundedRect(painter, QRectF(box), 6, hovered ? s.accent : s.border);
    // Ends 21 pixels before the right edge, which leaves the text clear of the arrow that starts
    // 18 before it.
    DrawTextLine(painter, text, QRectF(box.left() + 9, box.top(), box.width() - 30, box.height()),
                 enabled ? s.text : s.secondaryText, TextLookOf(11.5f, false, TextAlign::Left, true));
    const int right = box.right() + 1;
    painter.save();
    QPen pen(QColor::fromRgba(enabled ? s.secondaryText : s.secondaryText), 1.3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Two strokes meeting at the lower middle point form the downward arrow.
    painter.drawLine(QPointF(right - 18, box.top() + 11), QPointF(right - 13, box.top() + 17));
    painter.drawLine(QPointF(right - 13, box.top() + 17), QPointF(right - 8, box.top() + 11));
    painter.restore();
    if (enabled)
        AddHitRegion(box, kDropDownBox, list);
}

// Paints the heading and the page of selectedCategory_, then works out how far the pane can
// scroll. The page painters receive a y that already has detailScroll_ taken off and return the y
// where they end, so the limit comes from the real layout and not from a table of heights.
void PdfOptimizeDialog::PaintCategoryPage(QPainter& painter) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const QRect pane = kCategoryPage;
    FillRectColor(painter, pane, s.background);
    painter.save();
    // Keeps a scrolled page from painting over the bands above and below the pane. Intersecting
    // respects a clip that was already set, and the restore at the end removes this one.
    painter.setClipRect(pane, Qt::IntersectClip);
    const int x0 = pane.left() + 16;
    const int contentWidth = pane.width() - 32;
    const int y0 = pane.top() + 14 - detailScroll_;
    DrawTextLine(painter, LoadAppResourceText(CategoryTitleId(selectedCategory_)), QRectF(x0, y0, 120, 20), s.titleText,
                 TextLookOf(14, true));
    DrawTextLine(painter, LoadAppResourceText(CategorySubtitleId(selectedCategory_)),
                 QRectF(x0 + 126, y0 + 3, contentWidth - 126, 16), s.secondaryText,
                 TextLookOf(10.5f, false, TextAlign::Left, true));
    // The images page alone sets these places, so they are emptied before each painting; otherwise
    // they would still hold its rectangles while another category is shown.
    colorModeAnchor_ = dpiAnchor_ = monoModeAnchor_ = QRect();
    sliderTrack_ = QRect();
    const int y = y0 + 34;
    int end = y;
    switch (selectedCategory_) {
    case kImagesCategory: end = PaintImagesPage(painter, x0, contentWidth, y); break;
    case kFontsCategory: end = PaintFontsPage(painter, x0, contentWidth, y); break;
    case kDiscardObjectsCategory: end = PaintDiscardObjectsPage(painter, x0, contentWidth, y); break;
    case kUserDataCategory: end = PaintUserDataPage(painter, x0, contentWidth, y); break;
    // Serves the clean-up category and also any value that has no case of its own.
    default: end = PaintCleanUpPage(painter, x0, contentWidth, y); break;
    }
    // The page's end as if it were not scrolled.
    const int unscrolledEnd = end + detailScroll_;
    // The largest offset that still brings the page's end, with 18 pixels of margin, to the pane's
    // lower edge at 588. The images page ends at 170 + 352 = 522 unscrolled, and 540 is below 588,
    // so its limit is 0; a page that ended at 600 would get 30.
    detailScrollMax_ = std::max(0, unscrolledEnd + 18 - (pane.bottom() + 1));
    // Pulls the offset back when a shorter page has taken the place of a longer one. The page
    // above was painted with the old value, so a correction shows at the next painting.
    detailScroll_ = std::min(detailScroll_, detailScrollMax_);
    painter.restore();
}

// Lays out the colour group, the monochrome group and one option at fixed offsets from y, and
// returns the end with a gap of 10. As it goes it stores the places of the drop-down boxes, the
// slider track and the threshold edit in members, with the current scroll included.
int PdfOptimizeDialog::PaintImagesPage(QPainter& painter, int x0, int width, int y) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    // With no image option switched on, the page is still painted in full, but its controls get no
    // hit regions and its groups are faded.
    const bool enabled = settings_.CountEnabled(kImagesCategory) > 0;
    const int left = x0 + 14;
    const int right = x0 + width - 14;
    const TextLook label = TextLookOf(11.5f);

    // The height of 148 is made up of 34 for the title line, three lines of 34 and 12 at the
    // bottom.
    const QRect colorGroup = Edges(x0, y, x0 + width, y + 148);
    PaintGroupBox(painter, colorGroup, 0, LoadAppResourceText(kColorImages), LoadAppResourceText(kJpegTag));
    const int t = y + 34;
    DrawTextLine(painter, LoadAppResourceText(kCompressionLabel), QRectF(left, t, 86, 34), s.labelText, label);
    colorModeAnchor_ = QRect(left + 96, t + 3, 190, 28);
    PaintDropDownBox(painter, colorModeAnchor_, kColorModeList,
                     LoadAppResourceText(settings_.colorImageJpeg ? kJpegLossy : kKeepExisting), enabled);
    DrawTextLine(painter, LoadAppResourceText(kQualityLabel), QRectF(left, t + 34, 86, 34), s.labelText, label);
    sliderTrack_ = Edges(left + 96, t + 49, right - 46, t + 55);
    // Maps quality 1 to 0 and quality 100 to 1, so the knob reaches both ends of the track. At 75
    // the fraction is 74 / 99, about 0.747; on the track of 468 pixels that starts at 336, the
    // knob's centre falls at 336 + 349 = 685.
    const double fraction = (settings_.jpegQuality - 1) / 99.0;
    FillProgressPill(painter, QRectF(sliderTrack_), static_cast<float>(fraction * 100), s.trackColor, s.accent);
    const int knobX = sliderTrack_.left() + static_cast<int>(sliderTrack_.width() * fraction);
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(s.accent), 1.5));
    painter.setBrush(QColor::fromRgba(0xFFFFFFFF));
    painter.drawEllipse(QRectF(knobX - 7, t + 45, 14, 14));
    painter.restore();
    DrawTextLine(painter, QString::number(settings_.jpegQuality), QRectF(right - 40, t + 34, 40, 34), s.text,
                 TextLookOf(11.5f, false, TextAlign::Right));
    // Reaches 8 pixels past the track at both ends and takes the full height of the line. The
    // knob, 7 pixels in radius, sticks out beyond the track at the lowest and highest quality and
    // can still be grabbed there.
    if (enabled)
        AddHitRegion(Edges(left + 88, t + 34, right - 38, t + 68), kQualitySlider);
    DrawTextLine(painter, LoadAppResourceText(kDownsampleLabel), QRectF(left, t + 68, 86, 34), s.labelText, label);
    dpiAnchor_ = QRect(left + 96, t + 71, 140, 28);
    // A value below 1 stands for no downsampling and is shown in words; 150 is shown as "150 DPI".
    PaintDropDownBox(painter, dpiAnchor_, kDpiList,
                     settings_.downsampleDpi < 1 ? LoadAppResourceText(kNoDownsampling)
                                                 : QStringLiteral("%1 DPI").arg(settings_.downsampleDpi),
                     enabled);
    // "only above" fills the gap between the drop-down box and the edit.
    DrawTextLine(painter, LoadAppResourceText(kOnlyAbove), QRectF(left + 239, t + 68, 51, 34), s.secondaryText,
                 TextLookOf(9.5f, false, TextAlign::Centre));
    // Nothing is painted in this place; it is recorded for the threshold edit and moves with the
    // scroll, like the labels on both sides of it.
    thresholdEditPlace_ = QRect(left + 292, t + 71, 60, 28);
    DrawTextLine(painter, LoadAppResourceText(kDpi), QRectF(left + 358, t + 68, 30, 34), s.secondaryText,
                 TextLookOf(10.5f));
    // Comes after everything else in the group, since whatever is painted later would stand out
    // unfaded.
    if (!enabled)
        FillRoundedRect(painter, QRectF(colorGroup), 10, kDisabledVeil);

    const QRect monoGroup = Edges(x0, y + 158, x0 + width, y + 268);
    PaintGroupBox(painter, monoGroup, 0, LoadAppResourceText(kMonochromeImages), LoadAppResourceText(kCcittTag));
    const int t2 = y + 192;
    DrawTextLine(painter, LoadAppResourceText(kCompressionLabel), QRectF(left, t2, 86, 34), s.labelText, label);
    monoModeAnchor_ = QRect(left + 96, t2 + 3, 190, 28);
    PaintDropDownBox(painter, monoModeAnchor_, kMonoModeList,
                     LoadAppResourceText(settings_.monoImageCcitt ? kCcittGroup4 : kKeepExisting), enabled);
    DrawWrappedText(painter, LoadAppResourceText(kMonochromeNote), QRectF(left, t2 + 38, right - left, 30),
                    s.secondaryText, 10, s.fontFace, false, 0);
    if (!enabled)
        FillRoundedRect(painter, QRectF(monoGroup), 10, kDisabledVeil);

    const QRect optionBox = Edges(x0, y + 278, x0 + width, y + 342);
    FillRoundedRect(painter, QRectF(optionBox), 10, s.cardBackground);
    StrokeRoundedRect(painter, QRectF(optionBox), 10, s.cardBorder);
    // Option 1 belongs to the images as well and follows the same enabled state. Its row of 44 has
    // 10 pixels above and below it in the box.
    PaintOptionRow(painter, Edges(left, y + 288, right, y + 332), 1, kReplaceOnlyIfSmaller, kReplaceOnlyIfSmallerHint,
                   enabled);
    if (!enabled)
        FillRoundedRect(painter, QRectF(optionBox), 10, kDisabledVeil);
    return y + 352;
}

// Shows the unembedding option and below it the fonts in documentInfo_, in the order they are held
// there. The group's height depends on the number of fonts, so the page's end is computed from the
// group instead of being a fixed offset.
int PdfOptimizeDialog::PaintFontsPage(QPainter& painter, int x0, int width, int y) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const int left = x0 + 14;
    const int right = x0 + width - 14;
    const QRect optionBox = Edges(x0, y, x0 + width, y + 76);
    FillRoundedRect(painter, QRectF(optionBox), 10, s.cardBackground);
    StrokeRoundedRect(painter, QRectF(optionBox), 10, s.cardBorder);
    PaintOptionRow(painter, Edges(left, y + 12, right, y + 56), 2, kUnembedFonts, kUnembedFontsHint, true);

    const std::vector<OptimizerFontEntry>& fonts = documentInfo_.fonts;
    const int fontCount = static_cast<int>(fonts.size());
    // At least one row is kept to hold the text for an empty list, and at most six are drawn. No
    // fonts give 1 row, four give 4, and nine give 6 with the remaining 3 just counted.
    const int rows = std::max(1, std::min(fontCount, kMaxFontRows));
    // The extra 80 pixels are 34 above the list for the title and 46 below it, where the note
    // takes 30 with 8 on either side.
    const QRect group = Edges(x0, y + 86, x0 + width, y + 86 + 80 + kFontRowHeight * rows);
    PaintGroupBox(painter, group, 1, LoadAppResourceText(kFontsFound), LoadAppResourceText(kFontsFoundTag));
    // This is a QRectF, whose bottom() is the true lower edge, so unlike the QRect group it needs
    // no added 1.
    const QRectF list(left, y + 120, right - left, kFontRowHeight * rows);
    FillRoundedRect(painter, list, 8, s.cardBackground);
    StrokeRoundedRect(painter, list, 8, s.cardBorder);
    if (fonts.empty()) {
        DrawTextLine(painter, LoadAppResourceText(kNoFonts), QRectF(left + 10, y + 120, right - left - 20, 30),
                     s.secondaryText, TextLookOf(10.5f));
    } else {
        for (int k = 0; k < rows; ++k) {
            const int top = y + 120 + kFontRowHeight * k;
            if (k > 0)
                DrawHorizontalLine(painter, left, right, top, s.divider);
            const OptimizerFontEntry& font = fonts[static_cast<size_t>(k)];
            DrawTextLine(painter, font.name, QRectF(left + 10, top, right - left - 84, 30), s.text,
                         TextLookOf(11, false, TextAlign::Left, true));
            const QRectF badge(right - 72, top + 6, 62, 18);
            FillRoundedRect(painter, badge, 4, font.embedded ? s.accentTint : s.accentWashLight);
            DrawTextLine(painter, LoadAppResourceText(font.embedded ? kEmbedded : kNotEmbedded), badge,
                         font.embedded ? s.accent : s.secondaryText, TextLookOf(9.5f, false, TextAlign::Centre));
        }
        if (fontCount > kMaxFontRows)
            DrawTextLine(painter, QStringLiteral("+%1").arg(fontCount - kMaxFontRows),
                         QRectF(left + 10, list.bottom() - 20, right - left - 20, 16), s.secondaryText,
                         TextLookOf(9.5f, false, TextAlign::Right));
    }
    DrawWrappedText(painter, LoadAppResourceText(kFontsNote), QRectF(left, list.bottom() + 8, right - left, 30),
                    s.secondaryText, 10, s.fontFace, false, 0);
    // The 1 turns the last pixel row into the edge, and the 10 is the gap below the group. With
    // six rows the page ends at y + 356.
    return group.bottom() + 1 + 10;
}

// Two groups: flattening, with its warning strip, and the objects to discard. The flattening rows
// are placed by hand because the strip has to follow them inside the same box, while the second
// group leaves the stacking to PaintOptionRows.
int PdfOptimizeDialog::PaintDiscardObjectsPage(QPainter& painter, int x0, int width, int y) {
    const OptimizerStyle& s = OptimizerStyle::Instance();
    const int left = x0 + 14;
    const int right = x0 + width - 14;
    PaintGroupBox(painter, Edges(x0, y, x0 + width, y + 168), 2, LoadAppResourceText(kFlatten),
                  LoadAppResourceText(kCannotBeUndone));
    const int t = y + 34;
    PaintOptionRow(painter, Edges(left, t, right, t + 44), 3, kFlattenFormFields, kFlattenFormFieldsHint, true);
    PaintOptionRow(painter, Edges(left, t + 44, right, t + 88), 4, kFlattenAnnotations, kFlattenAnnotationsHint, true);
    // Two rows of 44 take 88 pixels and the strip starts 6 below them. Its 28 pixels end at t +
    // 122, which leaves the usual 12 to the bottom of the box at y + 168.
    FillRoundedRect(painter, QRectF(left, t + 94, right - left, 28), 7, s.warningTint);
    DrawOptimizerIcon(painter, 6, QRectF(left + 8, t + 101, 14, 14), s.warning, 1.2f);
    DrawTextLine(painter, LoadAppResourceText(kFlattenWarning), QRectF(left + 28, t + 94, right - left - 36, 28),
                 s.warning, TextLookOf(10.5f, false, TextAlign::Left, true));

    const QRect inner = PaintGroupBox(painter, Edges(x0, y + 178, x0 + width, y + 370), 12,
                                      LoadAppResourceText(kDiscardObjectsGroup), QString());
    // Two rows with a description and two without add up to 156 pixels, so the list ends at y +
    // 368 in a box that ends at y + 370. Another row needs a taller box and a larger return value.
    PaintOptionRows(painter, inner,
                    {{5, kPageThumbnails, 0},
                     {6, kBookmarks, kBookmarksHint},
                     {7, kJavaScriptActions, kJavaScriptActionsHint},
                     {8, kPrintSettings, 0}});
    return y + 380;
}

// A single group whose box is sized for this very list: four rows of 44 and one of 34 make 210,
// which ends at y + 244, 2 pixels above the lower edge.
int PdfOptimizeDialog::PaintUserDataPage(QPainter& painter, int x0, int width, int y) {
    const QRect inner =
        PaintGroupBox(painter, Edges(x0, y, x0 + width, y + 246), 3, LoadAppResourceText(kDiscardUserData), QString());
    PaintOptionRows(painter, inner,
                    {{9, kMetadata, kMetadataHint},
                     {10, kFormFields, kFormFieldsHint},
                     {11, kAttachments, kAttachmentsHint},
                     {12, kPrivateData, kPrivateDataHint},
                     {13, kExternalXrefs, 0}});
    return y + 256;
}

// Two groups, one for streams and objects and one for targets that lead nowhere. The second starts
// at a fixed y + 178, 10 pixels below the first, so a row added to the first means moving the
// second and the returned end too.
int PdfOptimizeDialog::PaintCleanUpPage(QPainter& painter, int x0, int width, int y) {
    const QRect streams = PaintGroupBox(painter, Edges(x0, y, x0 + width, y + 168), 4,
                                        LoadAppResourceText(kStreamsAndObjects), QString());
    PaintOptionRows(painter, streams,
                    {{14, kUnfilteredToFlate, kUnfilteredToFlateHint},
                     {15, kLzwToFlate, kLzwToFlateHint},
                     {16, kRemoveInvalidObjects, kRemoveInvalidObjectsHint}});
    const QRect targets = PaintGroupBox(painter, Edges(x0, y + 178, x0 + width, y + 326), 5,
                                        LoadAppResourceText(kInvalidTargets), QString());
    // None of these has a description, so three rows of 34 make 102 and end at y + 314, within the
    // box that ends at y + 326.
    PaintOptionRows(
        painter, targets,
        {{17, kRemoveInvalidBookmarks, 0}, {18, kRemoveInvalidLinks, 0}, {19, kRemoveUnreferencedDests, 0}});
    return y + 336;
}
