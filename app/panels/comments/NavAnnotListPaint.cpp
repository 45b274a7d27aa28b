// CommentsPanel: painting the groups and cards, and the empty list.
#include <QPainter>

#include <algorithm>

#include "panels/comments/CommentsPanel.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// These numbers index the theme's colour table. The paint methods look them up through
// ThemeManager::Color at each paint and keep no colour here.
constexpr int kBackgroundSlot = 366;
constexpr int kChevronHotSlot = 370;
constexpr int kCardSlot = 373;
constexpr int kCardHoverSlot = 374;
constexpr int kCardSelectedSlot = 375;
constexpr int kDeleteSlot = 376;
constexpr int kDeleteHotSlot = 377;
constexpr int kDeletePressedSlot = 378;
constexpr int kBylineSlot = 379;
constexpr int kTextSlot = 380;
constexpr int kEmptyTextSlot = 206;
constexpr float kCardCorner = 8;
constexpr float kBylinePoints = 7.5f;
constexpr float kTextPoints = 9.0f;
constexpr float kEmptyTextPoints = 10.5f;
constexpr int kEmptyTextHeight = 18;
constexpr int kEmptyTextGap = 6;
constexpr int kBylineHeight = 24;
constexpr int kImageGap = 8;
// Stands in for the picture's width on a card without a type picture, so the byline then starts 24
// + 8 = 32 past the inset.
constexpr int kMissingImageWidth = 24;
constexpr int kTextMargin = 24;
constexpr int kPressShift = 2;
// Pictures of the comment list's icon set.
constexpr int kExpandedImage = 1;
constexpr int kCollapsedImage = 2;
constexpr int kDeleteImage = 3;

// Draws the picture unscaled in the middle of the box. Sizes are device-independent, so a 32-pixel
// picture with a pixel ratio of 2 counts as 16 and starts 4 inside a 24-wide box. A picture larger
// than the box overhangs it equally on both sides. Null or empty pictures draw nothing, which lets
// callers pass an icon lookup straight in.
void DrawCentred(QPainter& painter, const QImage* image, const QRect& box) {
    if (!image || image->isNull())
        return;
    const QSizeF size = image->deviceIndependentSize();
    painter.drawImage(QRectF(box.left() + (box.width() - size.width()) / 2,
                             box.top() + (box.height() - size.height()) / 2, size.width(), size.height()),
                      *image);
}

}  // namespace

// The result is in the same coordinates as group.rect, so it must go through Shown before
// painting. The right edge is built from left + width because QRect::right() is one less than that
// sum.
QRect CommentsPanel::ChevronRect(const CommentPageGroup& group) const {
    const int side = ThemeManager::GetInstance()->GetCommentListChevronBoxSize();
    const int right = group.rect.left() + group.rect.width() - kCardInset;
    return {right - side, group.rect.top() + (CommentPageGroup::kHeaderHeight - side) / 2, side, side};
}

// The box is as wide as the delete picture, with any fraction cut off, but its height is fixed.
// Without a picture it becomes a square of kDeleteBoxHeight. Like ChevronRect, it still needs
// Shown.
QRect CommentsPanel::DeleteBoxRect(const CommentCard& card) const {
    const QImage* image = ThemeManager::GetInstance()->GetCommentListIcon(kDeleteImage);
    const int side = image ? static_cast<int>(image->deviceIndependentSize().width()) : kDeleteBoxHeight;
    return {card.rect.left() + card.rect.width() - kCardInset - side, card.rect.top() + kCardInset, side,
            kDeleteBoxHeight};
}

// A 120-wide picture in a 300-wide panel starts at (300 - 120) / 2 = 90; one wider than the panel
// starts at 0 and loses only its right side. With no picture, QSize() is -1 by -1 and the
// rectangle is invalid, so PaintEmpty tests picture_ first.
QRect CommentsPanel::PictureRect() const {
    const QSize size = picture_.isNull() ? QSize() : picture_.deviceIndependentSize().toSize();
    return {std::max((width() - size.width()) / 2, 0), kPictureTop, size.width(), size.height()};
}

// QRect::bottom() is the last row inside the picture, so the added 1 reaches the first row below
// it before the gap is counted.
QRect CommentsPanel::EmptyTextRect() const {
    return {0, PictureRect().bottom() + 1 + kEmptyTextGap, width(), kEmptyTextHeight};
}

// Moves a rectangle by Offset() vertically only. Group and card rectangles pass through here
// exactly once on their way to the painter; the empty state does not use it.
QRect CommentsPanel::Shown(const QRect& rect) const { return rect.translated(0, Offset()); }

void CommentsPanel::paintEvent(QPaintEvent*) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(theme.Color(kBackgroundSlot)));
    // A search takes precedence over the groups and shows its cards as one flat run without page
    // headers. With nothing found only the background remains, because this branch returns before
    // the empty state is considered.
    if (searching_) {
        for (const auto& card : found_)
            PaintCard(painter, *card);
        return;
    }
    if (groups_.empty()) {
        PaintEmpty(painter);
        return;
    }
    for (const auto& group : groups_)
        PaintGroup(painter, *group);
}

// The text is placed by the picture's bottom edge, so without a picture neither of them is drawn.
void CommentsPanel::PaintEmpty(QPainter& painter) {
    if (picture_.isNull())
        return;
    const ThemeManager& theme = *ThemeManager::GetInstance();
    painter.drawImage(PictureRect(), picture_);
    TextBoxFormat format;
    format.centre = true;
    format.singleLine = true;
    DrawTextInRect(painter, LoadLangString(strings::kNoComment), EmptyTextRect(), format, theme.Color(kEmptyTextSlot),
                   theme.FaceName(), kEmptyTextPoints, kFontRegular);
}

void CommentsPanel::PaintGroup(QPainter& painter, const CommentPageGroup& group) const {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    const QRect header = Shown(group.HeaderRect());
    painter.setFont(boldFont_);
    painter.setPen(QColor::fromRgba(theme.Color(theme_slot::kText)));
    painter.drawText(header.adjusted(kCardInset, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     CommentPageTitle(group.page));

    QRect chevron = Shown(ChevronRect(group));
    // The box is shifted before both the fill and the icon are drawn, so they move together while
    // pressed.
    if (group.chevronPressed)
        chevron.translate(kPressShift, kPressShift);
    // When the chevron is not hot, its box takes the list's background colour and only the icon
    // stands out.
    FillSolidRect(painter, chevron, theme.Color(group.chevronHot ? kChevronHotSlot : kBackgroundSlot), false);
    DrawCentred(painter, theme.GetCommentListIcon(group.expanded ? kExpandedImage : kCollapsedImage), chevron);

    if (!group.expanded)
        return;
    for (std::size_t i = 0; i < group.cards.size(); ++i) {
        const CommentCard& card = *group.cards[i];
        PaintCard(painter, card);
        // Lines go only between neighbours: three cards get two lines, and the last card gets
        // none.
        if (i + 1 < group.cards.size()) {
            // The cards are parted by a line of the list's own background.
            const QRect shown = Shown(card.rect);
            DrawRoundCapLine(painter, theme.Color(kBackgroundSlot), 2, shown.left(), shown.bottom() + 1, shown.right(),
                             shown.bottom() + 1);
        }
    }
}

// The order of drawing matters: the byline's box reaches the card's right edge, so the delete box
// must come after it to lie on top.
void CommentsPanel::PaintCard(QPainter& painter, const CommentCard& card) const {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    const QRect shown = Shown(card.rect);
    // Hover outranks selection, so a selected card under the pointer takes the hover colour.
    const uint32_t fill = theme.Color(card.hovered ? kCardHoverSlot : card.selected ? kCardSelectedSlot : kCardSlot);
    DrawRoundRect(painter, shown, kCardCorner, 1, fill, true, fill);
    if (card.selected)
        DrawRoundRect(painter, shown, kCardCorner, 1, fill, false, 0);

    int imageWidth = kMissingImageWidth;
    if (card.typeImage && !card.typeImage->isNull()) {
        const QSizeF size = card.typeImage->deviceIndependentSize();
        painter.drawImage(QRectF(shown.left() + kCardInset, shown.top() + kCardInset, size.width(), size.height()),
                          *card.typeImage);
        imageWidth = static_cast<int>(size.width());
    }
    // The byline follows the picture's real width: a 16-wide picture puts it 16 + 8 = 24 past the
    // inset.
    const int bylineLeft = shown.left() + kCardInset + imageWidth + kImageGap;
    TextBoxFormat oneLine;
    oneLine.singleLine = true;
    oneLine.ellipsis = true;
    DrawTextInRect(painter, CommentByline(card.annotation),
                   QRectF(bylineLeft, shown.top() + kCardInset, shown.right() + 1 - bylineLeft, kBylineHeight), oneLine,
                   theme.Color(kBylineSlot), theme.FaceName(), kBylinePoints, kFontRegular);

    if (card.deleteShown) {
        QRect box = Shown(DeleteBoxRect(card));
        uint32_t boxFill = theme.Color(kDeleteSlot);
        // Pressed is tested before hot, so a box that is both shows the pressed colour. The shift
        // is applied to the painted copy alone.
        if (card.deletePressed) {
            box.translate(kPressShift, kPressShift);
            boxFill = theme.Color(kDeletePressedSlot);
        } else if (card.deleteHot) {
            boxFill = theme.Color(kDeleteHotSlot);
        }
        FillSolidRect(painter, box, boxFill, false);
        DrawCentred(painter, theme.GetCommentListIcon(kDeleteImage), box);
    }

    // The box is given by two corners, and the added 1 turns QRect's inclusive right and bottom
    // into true edges. A card at left 10 with width 200 has right() 209, so its text runs from 34
    // to 210 - 24 = 186.
    const QRectF textBox(QPointF(shown.left() + kTextMargin, shown.top() + kTextTop),
                         QPointF(shown.right() + 1 - kTextMargin, shown.bottom() + 1 - kCardInset));
    DrawTextInRect(painter, CommentText(card.annotation), textBox, TextBoxFormat(), theme.Color(kTextSlot),
                   theme.FaceName(), kTextPoints, kFontRegular);
}
