// PhotoBookWindow: painting. Decoded pictures and their scaled copies are kept with each
// picture, so scrolling and hovering redraw without reading files again.
#include <QPainter>
#include <QPainterPath>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "home/HomeLook.h"
#include "pages/photobook/PhotoBookLayoutPanel.h"
#include "pages/photobook/PhotoBookWindow.h"
#include "ui/ScrollBarHelper.h"

namespace {

constexpr qreal kCorner = 4;
constexpr QRgb kUnreadableFill = 0xFFDCDCDC;
constexpr QRgb kStripRule = 0xFFE5E6EA;

constexpr int kBackground = 31;
constexpr int kTitleText = 200;
constexpr int kContentFill = 585;
constexpr int kContentEdge = 586;
constexpr int kPageFill = 587;
constexpr int kPageFillHot = 588;
constexpr int kPageOutline = 590;
constexpr int kPageOutlineHot = 591;
constexpr int kAddOutline = 593;
constexpr int kAddFill = 595;
constexpr int kAddText = 597;
constexpr int kApplyOutline = 599;
constexpr int kApplyFill = 601;
constexpr int kApplyText = 603;
constexpr int kHintText = 605;

// The hot colour sits in the slot after the normal one: kAddFill 595 becomes 596 when hot. Slots
// passed with hot set must keep that pairing.
QColor Slot(int slot, bool hot = false) { return home_look::Color(slot + (hot ? 1 : 0)); }

// The picture stretched to exactly that size; empty without a picture.
QImage Stretched(const QImage& picture, const QSize& size) {
    // The aspect ratio is ignored, so the result has exactly the requested size; the size checks
    // that decide whether a cached copy is still good rely on that.
    return picture.isNull() || size.isEmpty() ? QImage()
                                              : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Draws the image with rounded corners, or a grey area when it is null, as for a picture that
// could not be read.
void DrawClipped(QPainter& painter, const QRectF& frame, const QImage& image) {
    QPainterPath clip;
    clip.addRoundedRect(frame, kCorner, kCorner);
    painter.save();
    // Intersecting keeps the caller's clip to the strip or preview area; replacing it would let a
    // half-scrolled picture paint outside. The restore below brings the caller's clip back.
    painter.setClipPath(clip, Qt::IntersectClip);
    if (image.isNull())
        painter.fillRect(frame, QColor::fromRgba(kUnreadableFill));
    else
        painter.drawImage(frame, image);
    painter.restore();
}

void DrawCross(QPainter& painter, const QRect& square, const QImage& icon) {
    if (!icon.isNull()) {
        // Drawn unscaled, so the icon must have been loaded at the square's size, as
        // ReloadPictures does with the same constants.
        painter.drawImage(square.topLeft(), icon);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawEllipse(square);
    // The drawn cross fills the middle third or so: a square of 34 loses 11 on each side and
    // leaves 12.
    const QRect inner =
        square.adjusted(square.width() / 3, square.height() / 3, -square.width() / 3, -square.height() / 3);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
}

}  // namespace

// Draws from the rectangles Relayout left behind and changes no layout. Later steps cover earlier
// ones: the fills come first, and the drag feedback last so that it lies over the strip and the
// previews.
void PhotoBookWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Covers the whole widget, which WA_OpaquePaintEvent requires, since Qt clears nothing
    // beforehand.
    painter.fillRect(rect(), Slot(kBackground));
    const QRect content = ContentArea();
    painter.fillRect(content, Slot(kContentFill));
    painter.fillRect(QRect(content.left(), content.top(), 1, content.height()), Slot(kContentEdge));
    // Relayout leaves the strip, header and preview rectangles null for an empty book, so none of
    // the steps below would have a place to draw.
    if (book_.IsEmpty()) {
        PaintEmpty(painter);
        return;
    }
    PaintScrollBars(painter);
    PaintHeader(painter);
    PaintStrip(painter);
    painter.setFont(home_look::Font(12, true));
    painter.setPen(Slot(kTitleText));
    painter.drawText(previewLabel_, Qt::AlignLeft | Qt::AlignTop, LoadLangString(strings::kPhotoBookPreview));
    PaintPreviews(painter);
    PaintDragFeedback(painter);
}

// Draws either button: the add button has an icon before its text, Apply has text alone. Icon, gap
// and text are centred as one group.
void PhotoBookWindow::PaintButton(QPainter& painter, const QRect& rect, const QString& text, bool hot, bool apply,
                                  qreal points) const {
    const int outline = apply ? kApplyOutline : kAddOutline;
    const int fill = apply ? kApplyFill : kAddFill;
    const int textSlot = apply ? kApplyText : kAddText;
    painter.setPen(QPen(Slot(outline, hot), 1.3));
    painter.setBrush(Slot(fill, hot));
    // Moved in by half the pen's width of 1.3, so the outline stays inside the rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.65, 0.65, -0.65, -0.65), kCorner, kCorner);
    const QFont font = home_look::Font(points);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const QImage& icon = hot ? addIconHot_ : addIcon_;
    const bool withIcon = !apply;
    // Without an icon the drawn plus takes 12 pixels, the size the icon is loaded at, so the text
    // stays where it was.
    const int iconWidth = withIcon ? (icon.isNull() ? 12 : icon.width()) : 0;
    const int gap = withIcon ? 6 : 0;
    // In a button 158 wide with a text of 80, the group starts at (158 - 12 - 6 - 80) / 2 = 30 and
    // the text at 48.
    int x = rect.left() + (rect.width() - iconWidth - gap - textWidth) / 2;
    if (withIcon) {
        const QRect iconRect(x, rect.center().y() - iconWidth / 2, iconWidth, iconWidth);
        if (!icon.isNull()) {
            painter.drawImage(iconRect.topLeft(), icon);
        } else {
            painter.setPen(QPen(Slot(textSlot, hot), 1.5));
            painter.drawLine(iconRect.center().x(), iconRect.top(), iconRect.center().x(), iconRect.bottom());
            painter.drawLine(iconRect.left(), iconRect.center().y(), iconRect.right(), iconRect.center().y());
        }
        x += iconWidth + gap;
    }
    painter.setFont(font);
    painter.setPen(Slot(textSlot, hot));
    // Two pixels wider than measured, because drawText clips to its rectangle and the last letter
    // may reach a little past its advance.
    painter.drawText(QRect(x, rect.top(), textWidth + 2, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void PhotoBookWindow::PaintEmpty(QPainter& painter) {
    if (!emptyPicture_.isNull()) {
        painter.drawImage(emptyPictureRect_.topLeft(), emptyPicture_);
    } else {
        // Without the picture, a stack of two photo frames stands in its place.
        const QRect frame = emptyPictureRect_.adjusted(90, 60, -90, -60);
        painter.setPen(QPen(Slot(kPageOutline), 2));
        painter.setBrush(Slot(kPageFill));
        // The rear frame goes first, 16 pixels left and 12 down, so that the front one covers most
        // of it.
        painter.drawRoundedRect(frame.translated(-16, 12), 8, 8);
        painter.drawRoundedRect(frame, 8, 8);
        painter.setBrush(Slot(kPageOutline));
        painter.drawEllipse(frame.center() - QPoint(24, 20), 10, 10);
    }
    painter.setFont(home_look::Font(12, true));
    painter.setPen(Slot(kTitleText));
    painter.drawText(emptyTitle_, Qt::AlignCenter | Qt::TextSingleLine, LoadLangString(strings::kPhotoBookEmptyTitle));
    painter.setFont(home_look::Font(10.5));
    painter.setPen(Slot(kHintText));
    painter.drawText(emptySubtitle_, Qt::AlignCenter | Qt::TextSingleLine,
                     LoadLangString(strings::kPhotoBookEmptyHint));
    PaintButton(painter, addButton_, LoadLangString(strings::kPhotoBookAddImages), addHot_, false, 10);
}

void PhotoBookWindow::PaintHeader(QPainter& painter) {
    const QFont title = home_look::Font(12, true);
    // The 16 above the title and the 8 pixels before the hint must match Relayout, which places
    // the strip and buttons by the same distances.
    const QRect titleRect(header_.left(), header_.top() + 16, header_.width(), QFontMetrics(title).height());
    painter.setFont(title);
    painter.setPen(Slot(kTitleText));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop,
                     LoadLangString(strings::kPhotoBookImageCount).arg(book_.Count()));
    painter.setFont(home_look::Font(10.5));
    painter.setPen(Slot(kHintText));
    painter.drawText(QRect(header_.left(), titleRect.bottom() + 9, header_.width(), 30), Qt::AlignLeft | Qt::AlignTop,
                     LoadLangString(strings::kPhotoBookStripHint));
    PaintButton(painter, addButton_, LoadLangString(strings::kPhotoBookAddImages), addHot_, false, 10.5);
    PaintButton(painter, applyButton_, LoadLangString(strings::kPhotoBookApply), applyHot_, true, 10.5);
}

void PhotoBookWindow::PaintStrip(QPainter& painter) {
    painter.save();
    painter.setClipRect(strip_);
    for (int index = 0; index < book_.Count(); ++index) {
        const QRect thumb = ThumbRect(index);
        // Thumbnails run from left to right, so those before the strip are skipped and the first
        // one past its right edge ends the loop. Pictures out of sight are thus not decoded here.
        if (thumb.right() < strip_.left())
            continue;
        if (thumb.left() > strip_.right())
            break;
        if (index == hotThumb_ || book_.IsSelected(index)) {
            painter.setPen(QPen(Slot(kPageOutlineHot), 1));
            painter.setBrush(Slot(kPageFillHot));
            painter.drawRoundedRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
        }
        const QRect image = thumb.adjusted(2, 2, -2, -2);
        PhotoBookImage& picture = book_.At(index);
        // The size check comes first, so EnsurePicture is called only when there is no thumbnail
        // of 132 by 102 yet. If it fails, the thumbnail stays as it was, and a null one is drawn
        // grey.
        if (picture.thumbnail.size() != image.size() && picture.EnsurePicture())
            picture.thumbnail = Stretched(picture.picture, image.size());
        DrawClipped(painter, image, picture.thumbnail);
        // The cross is left out during a drag, though the hot frame above may remain.
        if (index == hotThumb_ && !dragging_)
            DrawCross(painter, RemoveImageRect(index), removeIconSmall_);
    }
    painter.restore();
    if (StripContentWidth() > strip_.width())
        painter.fillRect(QRect(strip_.left(), strip_.bottom(), strip_.width(), 1), QColor::fromRgba(kStripRule));
}

// Draws one page's pictures by running the same layout as the build, in points, and scaling the
// resulting frames to the preview.
void PhotoBookWindow::PaintPageImages(QPainter& painter, int page, const QRect& target) {
    const QSizeF points = PagePoints();
    // Takes the smaller of the two ratios so the page fits both ways. For a target of 100 by 150
    // and a page of 200 by 400, 40000 > 30000 picks 150 / 400 = 0.375, which makes the page 75
    // wide. ApplyPageSize refuses empty sizes, so neither divisor is 0.
    const qreal scale = target.width() * points.height() > target.height() * points.width()
                            ? target.height() / points.height()
                            : target.width() / points.width();
    const std::vector<int> indexes = book_.ImagesOnPage(page);
    std::vector<QSize> sizes;
    for (int index : indexes)
        sizes.push_back(book_.At(index).PixelSize());
    // Frames are matched to pictures by position: frame i belongs to indexes[i], so sizes must be
    // filled in the same order.
    const std::vector<QRectF> frames = photo_book::PictureFrames(Layout(), sizes);
    for (size_t i = 0; i < frames.size(); ++i) {
        const QRectF frame(target.left() + frames[i].left() * scale, target.top() + frames[i].top() * scale,
                           frames[i].width() * scale, frames[i].height() * scale);
        PhotoBookImage& picture = book_.At(indexes[i]);
        // Rounded to whole pixels to compare with the cached copy. Scrolling and hovering leave
        // the frame's size alone, so the copy is reused; another grid or page size usually changes
        // it and causes a new stretch.
        const QSize size = frame.size().toSize();
        if (picture.pagePicture.size() != size && picture.EnsurePicture())
            picture.pagePicture = Stretched(picture.picture, size);
        DrawClipped(painter, frame, picture.pagePicture);
    }
}

void PhotoBookWindow::PaintPreviews(QPainter& painter) {
    painter.save();
    painter.setClipRect(previewArea_);
    for (int page = 0; page < book_.PageCount(); ++page) {
        const QRect frame = PageRect(page);
        // Pages fill rows from the top down, so their tops do not decrease, and the first page
        // below the area ends the loop.
        if (frame.bottom() < previewArea_.top())
            continue;
        if (frame.top() > previewArea_.bottom())
            break;
        const bool hot = page == hotPage_;
        painter.setPen(QPen(Slot(hot ? kPageOutlineHot : kPageOutline), 1));
        painter.setBrush(Slot(hot ? kPageFillHot : kPageFill));
        painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), kCorner, kCorner);
        PaintPageImages(painter, page, frame);
        // Drawn after the page's pictures, which would otherwise cover it.
        if (hot)
            DrawCross(painter, RemovePageRect(page), removeIconLarge_);
    }
    painter.restore();
}

void PhotoBookWindow::PaintScrollBars(QPainter& painter) const {
    for (const ScrollBarHelper* bar : {StripBar(), PreviewBar()}) {
        if (bar)
            bar->Draw(painter);
    }
}

// Shows a drag of selected pictures: a translucent copy of the first one follows the pointer, and
// a bar marks the drop place.
void PhotoBookWindow::PaintDragFeedback(QPainter& painter) {
    if (!dragging_ || !book_.HasSelection())
        return;
    const int first = book_.FirstSelected();
    if (first >= 0) {
        // Shifted by the distance from press to pointer, so the copy keeps its position relative
        // to the pointer.
        const QRect image = ThumbRect(first).adjusted(2, 2, -2, -2).translated(dragPoint_ - press_);
        painter.setOpacity(0.8);
        DrawClipped(painter, image, book_.At(first).thumbnail);
        // Full opacity returns before the marker is drawn, or the marker would be translucent as
        // well.
        painter.setOpacity(1);
    }
    // The marker's own width is not used; the bar is 4 pixels wide from its left edge.
    if (!dropMarker_.isEmpty())
        painter.fillRect(QRect(dropMarker_.left(), dropMarker_.top(), 4, dropMarker_.height()), Slot(kPageOutlineHot));
}
