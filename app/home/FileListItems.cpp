/*
 * Lays out, paints and hit-tests the files of the home lists, as rows or as tiles. A group owns
 * its items and gives each a rectangle in Layout; Paint then draws the ones that touch the clip,
 * and HitTest looks a point up in the same rectangles. Rows work out the places of their buttons
 * while they paint, tiles when they get their rectangle, so a row's button areas are current only
 * after a paint, and a tile's texts, cloud mark and picture have to be set before Layout. Colours,
 * sizes and icons come from home_look, with fallbacks here for missing metrics and icon sizes.
 */
#include "home/FileListItems.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <map>

#include "base/values/FileSizeText.h"
#include "home/HomeLook.h"

namespace {

// Palette slots of the rows and tiles.
constexpr int kDividerColor = 22;
constexpr int kListTextSize = 189;
constexpr int kNameColor = 199;
constexpr int kSecondaryColor = 206;
constexpr int kButtonHighlight = 231;
constexpr int kRowBorderHot = 232;
constexpr int kRowBorder = 233;
constexpr int kRowFillHot = 234;
constexpr int kRowFill = 235;
constexpr int kTileBorder = 237;
constexpr int kTileBorderHot = 238;
constexpr int kTileFill = 239;
constexpr int kTileFillHot = 240;
constexpr int kTileText = 241;
// Row metrics.
constexpr int kDividerHeight = 334;
constexpr int kFileIconLeft = 335;
constexpr int kNameLeft = 336;
constexpr int kMoreRightInset = 337;
constexpr int kDateGap = 338;
constexpr int kDividerGap = 339;
constexpr int kSizeGap = 340;
constexpr int kButtonSide = 341;
constexpr int kStarGap = 342;
constexpr int kTileMoreSide = 343;

constexpr float kTileTextSize = 9.0f;
constexpr int kTileInset = 12;
constexpr int kTileThumbnailInset = 20;

// A slot that holds zero or less counts as unset, so a metric cannot be used to ask for a distance
// of 0.
int MetricOr(int slot, int fallback) {
    const int value = home_look::Metric(slot);
    return value > 0 ? value : fallback;
}

// Takes a diameter, so 8 gives corners of radius 4, capped at half the shorter side. The
// half-pixel inset puts the one-pixel outline on whole pixels inside rect instead of across its
// edge.
void RoundRect(QPainter& painter, const QRectF& rect, qreal diameter, const QColor& pen, const QColor& fill) {
    painter.setPen(QPen(pen, 1));
    painter.setBrush(fill);
    const qreal radius = std::min({diameter / 2, rect.width() / 2, rect.height() / 2});
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void DrawIcon(QPainter& painter, int n, const QPoint& topLeft) {
    if (const QImage* icon = home_look::HomeIcon(n))
        painter.drawImage(topLeft, *icon);
}

// The fallback keeps a place of usable size for an icon that has no image, so the areas worked out
// from it, such as the star's, do not shrink to nothing.
QSize IconSize(int n, int fallback) {
    const QImage* icon = home_look::HomeIcon(n);
    return icon ? icon->deviceIndependentSize().toSize() : QSize(fallback, fallback);
}

}  // namespace

// Only the text after the last dot counts, in any case: "Report.PDF" is a PDF and "a.pdf.zip" is
// an other file, as is a name without an extension.
int FileTypeIcon(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"pdf")
        return home_icon::kFile;
    for (const char16_t* word : {u"doc", u"docx", u"rtf", u"odt"})
        if (suffix == word)
            return home_icon::kWordFile;
    for (const char16_t* sheet : {u"xls", u"xlsx", u"csv", u"ods"})
        if (suffix == sheet)
            return home_icon::kSpreadsheetFile;
    for (const char16_t* slides : {u"ppt", u"pptx", u"odp"})
        if (suffix == slides)
            return home_icon::kSlidesFile;
    return home_icon::kOtherFile;
}

// The first ten characters hold the date: "2024-05-03 14:20:00" is read as "2024-05-03" and the
// time is dropped. An impossible date such as "2024-02-30" is invalid too, and comes back
// untouched, spaces included.
QString CloudDateText(const QString& updateTime, const QLocale& locale) {
    const QDate date = QDate::fromString(updateTime.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? FileDateText(date, locale) : updateTime;
}

void FileListRowItem::SetFilePath(const QString& path) {
    if (path.isEmpty())
        return;
    // The path and name are taken before the disk is asked, so a file that is gone can still be
    // listed. Its size and date texts then stay as they were.
    path_ = path;
    folder_ = false;
    name_ = QFileInfo(path).fileName();
    // A path that ends in a separator, such as "/docs/", has no file name; the whole path is shown
    // rather than a blank row.
    if (name_.isEmpty())
        name_ = path;
    const QFileInfo info(path);
    if (!info.exists())
        return;
    // A folder has no size of its own to show.
    folder_ = info.isDir();
    if (!folder_)
        size_ = FileSizeText(info.size());
    const QDate modified = info.lastModified().toLocalTime().date();
    date_ = FileDateText(modified);
}

// Places everything from the right edge leftwards, each step depending on the one before: more
// button, star, then date, divider and size measured from the star, and the name in what is left.
// With the fallbacks, a row from 0 to 1000 has its more button at 960, the star at 928, the size
// at 767, the divider at 745 and the date ending at 722.
void FileListRowItem::Paint(QPainter& painter) {
    using namespace home_look;
    const QRect r = rect_;
    const bool lit = checked_ || hot_;
    RoundRect(painter, r, 8, Color(lit ? kRowBorderHot : kRowBorder), Color(lit ? kRowFillHot : kRowFill));

    const int centreY = r.top() + r.height() / 2;
    const int typeIcon = TypeIcon();
    const QSize fileIcon = IconSize(typeIcon, 16);
    DrawIcon(painter, typeIcon, QPoint(r.left() + MetricOr(kFileIconLeft, 18), centreY - fileIcon.height() / 2));

    const int side = MetricOr(kButtonSide, 24);
    // QRect::right() is the last pixel inside, hence the + 1 wherever a distance from the outer
    // edge is meant.
    const int moreRight = r.right() + 1 - MetricOr(kMoreRightInset, 16);
    moreRect_ = QRect(moreRight - side, r.top() + (r.height() - side) / 2, side, side);
    if (moreHot_)
        RoundRect(painter, moreRect_, 8, Color(kButtonHighlight), Color(kButtonHighlight));
    const QSize moreIcon = IconSize(home_icon::kMore, side);
    DrawIcon(painter, home_icon::kMore,
             moreRect_.topLeft() + QPoint((side - moreIcon.width()) / 2, (side - moreIcon.height()) / 2));

    const int starX = moreRect_.left() - MetricOr(kStarGap, 8) - side;
    const QSize starIcon = IconSize(home_icon::kStarOutline, side);
    // Recorded even when no star is drawn below, so that the owner can find the pointer over the
    // empty place and set the star hot.
    starRect_ = QRect(QPoint(starX, centreY - starIcon.height() / 2), starIcon);
    // An unstarred row shows no star until the pointer is on the row; then the outline appears,
    // filled while the pointer is on the star itself.
    int star = 0;
    if (hot_)
        star = starred_ || starHot_ ? home_icon::kStarFilled : home_icon::kStarOutline;
    else if (starred_)
        star = home_icon::kStarFilled;
    if (star)
        DrawIcon(painter, star, starRect_.topLeft());

    const QFont font = Font(FontSize(kListTextSize));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int dateWidth = metrics.horizontalAdvance(date_);
    const int dateRight = starX - MetricOr(kDateGap, 206);
    const QRect dateRect(dateRight - dateWidth, r.top(), dateWidth, r.height());
    painter.setPen(Color(kSecondaryColor));
    painter.drawText(dateRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, date_);
    dateLeft_ = dateRect.left() - 12;

    const int dividerHeight = MetricOr(kDividerHeight, 17);
    painter.fillRect(QRect(starX - MetricOr(kDividerGap, 183), centreY - dividerHeight / 2, 1, dividerHeight),
                     Color(kDividerColor));
    const int sizeLeft = starX - MetricOr(kSizeGap, 161);
    painter.drawText(QRect(sizeLeft, r.top(), std::max(0, starRect_.left() - sizeLeft), r.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, size_);

    // The badge's width and its 4 pixel gap are held back from the name before eliding, so a long
    // name cannot push the badge into the date.
    const QImage* cloudIcon = cloud_ ? HomeIcon(home_icon::kCloudBadge) : nullptr;
    const int cloudWidth = cloudIcon ? static_cast<int>(cloudIcon->deviceIndependentSize().width()) + 4 : 0;
    const int nameLeft = r.left() + MetricOr(kNameLeft, 52);
    // One button side is kept free before the date. With a 20 pixel badge and a date starting at
    // 652, the name gets 652 - 52 - 24 - 24 = 552 pixels; a very narrow row gets 0, not a negative
    // width.
    const int available = std::max(0, dateRect.left() - nameLeft - cloudWidth - side);
    const QString shown = metrics.elidedText(name_, Qt::ElideRight, available);
    const int nameWidth = std::min(metrics.horizontalAdvance(shown), available);
    painter.setPen(Color(kNameColor));
    painter.drawText(QRect(nameLeft, r.top(), available, r.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    nameRight_ = nameLeft + nameWidth;
    if (cloudIcon) {
        // After a name shown whole the badge follows the text; after a shortened one it stands at
        // the end of the name's space, so it lines up between rows with equally wide dates.
        const int x = shown == name_ ? nameRight_ + 4 : nameLeft + available;
        painter.drawImage(QPoint(x, centreY - static_cast<int>(cloudIcon->deviceIndependentSize().height()) / 2),
                          *cloudIcon);
    }
}

// Measures the date and size texts and the picture as they are now. Changing one of them later
// leaves the inner rectangles as they were until SetRect runs again.
void FileListTileItem::SetRect(const QRect& rect) {
    rect_ = rect;
    // Until its picture arrives a tile keeps the place of one, so the texts do not move.
    const int thumbnailHeight =
        thumbnail_.isNull() ? kThumbnailHeight : static_cast<int>(thumbnail_.deviceIndependentSize().height());
    // The common bottom line of date, size, star and more button, 10 pixels above the tile's lower
    // edge.
    const int baseline = rect.bottom() + 1 - 10;
    cloudRect_ = QRect();
    if (cloud_) {
        const QSize size = IconSize(home_icon::kCloudBadge, 20);
        cloudRect_ = QRect(QPoint(rect.right() + 1 - 2 - size.width(), rect.top() + 2), size);
    }
    const QFontMetrics metrics(home_look::Font(kTileTextSize));
    const int textHeight = metrics.height();
    dateRect_ = QRect(rect.left() + kTileInset, baseline - textHeight, metrics.horizontalAdvance(date_), textHeight);
    // The extra 10 pixels at the left are room for the divider; Paint shifts the size text by the
    // same 10, so the two numbers must change together.
    sizeRect_ =
        QRect(dateRect_.right() + 1 + 2, dateRect_.top(), metrics.horizontalAdvance(size_) + 10 + 2, textHeight);
    // The picture is painted 20 pixels below the tile's top, so 32 leaves 12 between it and the
    // name. This corner constructor includes its second point, hence the - 1 after the 10 pixel
    // gap above the date.
    nameRect_ = QRect(QPoint(rect.left() + kTileInset, rect.top() + thumbnailHeight + 32),
                      QPoint(rect.right() - kTileInset, dateRect_.top() - 10 - 1));
    const int moreSide = MetricOr(kTileMoreSide, 24);
    moreRect_ = QRect(rect.right() + 1 - kTileInset - moreSide, baseline - moreSide, moreSide, moreSide);
    const QSize star = IconSize(home_icon::kStarOutline, 20);
    starRect_ = QRect(moreRect_.left() - 4 - star.width(), baseline - star.height(), star.width(), star.height());
}

// Uses the rectangles that SetRect worked out and only reads them, unlike a row's Paint. The star
// is drawn at all times here, not just under the pointer.
void FileListTileItem::Paint(QPainter& painter) {
    using namespace home_look;
    const QRect r = rect_;
    const bool lit = checked_ || hot_;
    const QColor pen = Color(lit ? kTileBorderHot : kTileBorder);
    RoundRect(painter, r, 6, pen, Color(lit ? kTileFillHot : kTileFill));

    if (!thumbnail_.isNull()) {
        const QSize size = thumbnail_.deviceIndependentSize().toSize();
        int x = r.left() + kTileThumbnailInset;
        // Centres a picture narrower than the tile: 140 in 180 starts at 20. A wider one starts at
        // the fixed inset.
        if (size.width() < r.width())
            x = r.left() + (r.width() - size.width()) / 2;
        const QRect picture(QPoint(x, r.top() + kTileThumbnailInset), size);
        painter.drawImage(picture.topLeft(), thumbnail_);
        painter.setPen(QPen(pen, 1));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with drawRect reaches one pixel beyond the rectangle's width and
        // height; the - 1 keeps it on the picture's own outer pixels.
        painter.drawRect(picture.adjusted(0, 0, -1, -1));
    }

    if (cloud_)
        DrawIcon(painter, home_icon::kCloudBadge, cloudRect_.topLeft());
    const QFont font = Font(kTileTextSize);
    painter.setFont(font);
    painter.setPen(Color(kTileText));
    const QFontMetrics metrics(font);
    painter.drawText(nameRect_, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(name_, Qt::ElideRight, nameRect_.width()));
    painter.drawText(dateRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, date_);
    // For a date that ends at 72 the size area starts at 74, the divider falls at (72 + 74) / 2 +
    // 5 = 78 and the size text at 84, leaving the line about midway between the texts.
    const int dividerX = (dateRect_.right() + 1 + sizeRect_.left()) / 2 + 5;
    painter.fillRect(QRect(dividerX, dateRect_.top() + 6, 1, std::max(0, dateRect_.height() - 8)), Color(kTileText));
    painter.drawText(sizeRect_.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, size_);

    if (moreHot_)
        RoundRect(painter, moreRect_, 8, Color(kButtonHighlight), Color(kButtonHighlight));
    if (moreImage_)
        painter.drawImage(moreRect_.topLeft(), *moreImage_);
    else
        DrawIcon(painter, home_icon::kMore, moreRect_.topLeft());
    if (starHot_)
        RoundRect(painter, starRect_, 8, Color(kButtonHighlight), Color(kButtonHighlight));
    DrawIcon(painter, starred_ || starHot_ ? home_icon::kStarFilled : home_icon::kStarOutline, starRect_.topLeft());
}

// Null for an index out of range, so the -1 of IndexOf can be passed straight on.
FileListRowItem* FileListGroup::At(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

// Compares addresses and does not look into the item passed, whose contents therefore do not
// matter.
int FileListGroup::IndexOf(const FileListRowItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].get() == item)
            return i;
    return -1;
}

// An empty text matches nothing; otherwise it would find an item that has neither key nor path.
// Among equal identities the first wins.
FileListRowItem* FileListGroup::Find(const QString& identity) const {
    for (const auto& item : items_)
        if (!identity.isEmpty() && item->Identity() == identity)
            return item.get();
    return nullptr;
}

// Looks at the path alone, so an item with a cloud key is found too when it carries this path.
FileListRowItem* FileListGroup::FindPath(const QString& path) const {
    for (const auto& item : items_)
        if (!path.isEmpty() && item->Path() == path)
            return item.get();
    return nullptr;
}

// Points in the gaps give null: with rows of 48 from the top, y = 48 and 49 lie between the first
// row and the second at 50.
FileListRowItem* FileListGroup::HitTest(const QPoint& point) const {
    for (const auto& item : items_)
        if (item->Rect().contains(point))
            return item.get();
    return nullptr;
}

// Pointers to the item are dangling after this, so an owner has to drop its hot or pressed item
// first. The others keep their rectangles, leaving a hole until the next Layout.
bool FileListGroup::RemoveAndDeleteItem(const FileListRowItem* item) {
    const int index = IndexOf(item);
    if (index < 0)
        return false;
    items_.erase(items_.begin() + index);
    return true;
}

void FileListGroup::Swap(int first, int second) {
    FileListRowItem* a = At(first);
    FileListRowItem* b = At(second);
    if (!a || !b)
        return;
    // Has to be a copy: Rect() returns a reference to the item's own rectangle, which the next
    // line overwrites.
    const QRect rectA = a->Rect();
    a->SetRect(b->Rect());
    b->SetRect(rectA);
    std::swap(items_[static_cast<size_t>(first)], items_[static_cast<size_t>(second)]);
}

// Reads only the left, top and right of the group's rectangle and then sets its bottom, so it can
// be repeated after each change. An unknown mode changes nothing, and an empty group keeps its
// bottom.
void FileListGroup::Layout() {
    if (mode_ == kListMode) {
        int y = rect_.top();
        for (const auto& item : items_) {
            item->SetRect(QRect(rect_.left(), y, rect_.width(), rowHeight_));
            y += rowHeight_ + kRowGap;
        }
    } else if (mode_ == kGridMode) {
        // The inset applies at the left and top only. In a group from 0 to 600, tiles of 180 with
        // 16 between them start at 4, 200 and 396; a fourth at 592 would end at 772, so it goes to
        // the next line, 240 + 16 = 256 lower.
        const int lineStart = rect_.left() + kGridInset;
        const int edge = rect_.right() + 1;
        int x = lineStart;
        int y = rect_.top() + kGridInset;
        for (const auto& item : items_) {
            // A tile that does not fit starts a new line, unless it already starts one.
            if (x + tileWidth_ > edge && x != lineStart) {
                x = lineStart;
                y += tileHeight_ + spacing_;
            }
            item->SetRect(QRect(x, y, tileWidth_, tileHeight_));
            x += tileWidth_ + spacing_;
        }
    } else {
        return;
    }
    if (!items_.empty())
        rect_.setBottom(items_.back()->Rect().bottom());
}

// Counts the file names taken from the paths, not the names shown, so a second call gives the same
// result instead of adding the folder twice. Items with a key are neither counted nor renamed. The
// first pass must finish before the second, as a name's first holder is renamed too.
void FileListGroup::NameSameFilesByFolder() {
    std::map<QString, int> shown;
    for (const auto& item : items_)
        if (item->Key().isEmpty())
            ++shown[QFileInfo(item->Path()).fileName()];
    for (const auto& item : items_) {
        const QFileInfo file(item->Path());
        if (item->Key().isEmpty() && shown[file.fileName()] > 1)
            item->SetName(file.fileName() + QStringLiteral(" — ") + QDir::toNativeSeparators(file.absolutePath()));
    }
}

void FileListGroup::Offset(int dy) {
    rect_.translate(0, dy);
    for (const auto& item : items_)
        item->SetRect(item->Rect().translated(0, dy));
}

// Rows outside the clip are not painted, so their button areas are not brought up to date either.
void FileListGroup::Paint(QPainter& painter, const QRect& clip) const {
    for (const auto& item : items_)
        if (item->Rect().intersects(clip))
            item->Paint(painter);
}

// Three rows of 48 with gaps of 2 give 148; no gap counts after the last. An empty group gives 0.
int FileListGroup::ContentHeight() const {
    int bottom = rect_.top();
    for (const auto& item : items_)
        bottom = std::max(bottom, item->Rect().bottom() + 1);
    return bottom - rect_.top();
}
