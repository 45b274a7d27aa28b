// PhotoBookWindow: the book's commands and the places of the window's parts.
#include "pages/photobook/PhotoBookWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QStandardPaths>

#include <algorithm>

#include "IPDF_Progress.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "home/HomeLook.h"
#include "pages/photobook/PhotoBookLayoutPanel.h"
#include "ui/FileDialogFilter.h"
#include "ui/ScrollBarHelper.h"
#include "ui/kit/ProgressWindow.h"

namespace {

constexpr int kInset = 18;
constexpr int kEmptyButtonWidth = 206;
constexpr int kEmptyButtonHeight = 50;
constexpr int kEmptyPictureWidth = 364;
constexpr int kEmptyPictureHeight = 290;
constexpr int kButtonHeight = 38;
constexpr int kButtonMinWidth = 158;
constexpr int kAddIconSize = 12;
constexpr int kRemoveLargeSize = 34;
constexpr int kRemoveSmallSize = 24;
constexpr int kEmptyPictureResource = 738;
constexpr int kAddIconResource = 739;
constexpr int kRemoveIconResource = 741;
constexpr int kBarThickness = 8;

// The engine's progress reported on the progress popup, whose Cancel stops the build.
class BuildProgress final : public IPDF_Progress {
public:
    // Holds the window by reference, so the window must outlive this object; BuildDocument
    // declares the window first, and it is therefore destroyed last.
    explicit BuildProgress(ProgressWindow& window) : window_(window) {}
    int IsCancelled() override { return window_.IsCancelled() ? 1 : 0; }
    void SetRange(float minimum, float maximum) override {
        // The engine's floats are cut to whole numbers, so a maximum of 0.5 would become 0; the
        // lower bound of 1 replaces it.
        window_.SetRange(static_cast<int>(minimum), std::max(static_cast<int>(maximum), 1), 1);
    }
    void SetPos(float position) override {
        window_.SetPos(static_cast<int>(position));
        window_.PumpMessages(true);
    }

private:
    ProgressWindow& window_;
};

}  // namespace

PhotoBookWindow::PhotoBookWindow(AppHost& host, QWidget* parent, std::function<void(const QString&)> tell)
    : QWidget(parent), host_(host), tell_(std::move(tell)) {
    // Without tracking, Qt sends move events only while a button is held, and hovering could not
    // light up a thumbnail or page.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    // Both bars must exist before a Relayout with pictures in the book, because that ends in
    // UpdateScrollBars, which dereferences them.
    stripBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kHorizontal);
    previewBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kVertical);
    for (ScrollBarHelper* bar : {stripBar_.get(), previewBar_.get()})
        connect(bar, &ScrollBarHelper::Scroll, this, &PhotoBookWindow::OnScrollBar);
    // The panel reports the user's choices through these callbacks. They capture this, which holds
    // because the panel is a child widget and is destroyed with the window. It has to be created
    // before Relayout, which places it and reads its width.
    panel_ = new PhotoBookLayoutPanel(
        [this](int columns, int rows) { SetLayout(columns, rows); },
        [this](int index, photo_book::PageSizeMm custom) { ApplyPageSize(index, custom); }, this);
    // The book starts with the grid the panel shows as chosen, so the two agree before the first
    // click.
    const QPoint grid = PhotoBookLayoutPanel::GridOf(panel_->Style());
    book_.SetGrid(grid.x(), grid.y());
    ReloadPictures();
    Relayout();
}

// Index 1 of the add icon is its hot look; the other pictures use index 0. The painting code tests
// these images for null and draws simple shapes instead, so a null result is acceptable here.
void PhotoBookWindow::ReloadPictures() {
    emptyPicture_ = home_look::ResourcePicture(kEmptyPictureResource, 0, kEmptyPictureWidth, kEmptyPictureHeight);
    addIcon_ = home_look::ResourcePicture(kAddIconResource, 0, kAddIconSize, kAddIconSize);
    addIconHot_ = home_look::ResourcePicture(kAddIconResource, 1, kAddIconSize, kAddIconSize);
    removeIconLarge_ = home_look::ResourcePicture(kRemoveIconResource, 0, kRemoveLargeSize, kRemoveLargeSize);
    removeIconSmall_ = home_look::ResourcePicture(kRemoveIconResource, 0, kRemoveSmallSize, kRemoveSmallSize);
}

// Defined here because the header only forward-declares ScrollBarHelper, and destroying the
// unique_ptr members needs the complete type.
PhotoBookWindow::~PhotoBookWindow() = default;

QSizeF PhotoBookWindow::PagePoints() const { return photo_book::PageSizePoints(pageSizeIndex_, custom_); }

// Put together anew on each call from the page size and the grid, so there is no stored copy to
// keep current. BuildDocument and the previews both use it, which keeps the previews in step with
// the built document.
PDSDK_PhotoBookLayout PhotoBookWindow::Layout() const {
    return photo_book::MakeLayout(PagePoints(), book_.Columns(), book_.Rows());
}

void PhotoBookWindow::Tell(const QString& text) {
    if (tell_)
        tell_(text);
    else
        PromptDialog(LoadLangString(strings::kPhotoBook), text, this).DoModal();
}

void PhotoBookWindow::AddImages() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The system may name a pictures folder that does not exist; the dialog then opens in the home
    // folder.
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    // A cancelled dialog gives an empty list, which AddFiles ignores.
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, LoadLangString(strings::kPhotoBookAddImages), folder,
                                      OpenDialogFilter(LoadLangString(strings::kPhotoBookImageFilter)));
    AddFiles(paths);
}

void PhotoBookWindow::AddFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    book_.Add(paths);
    AfterBookChange();
}

void PhotoBookWindow::RemoveImage(int index) {
    book_.RemoveImage(index);
    AfterBookChange();
}

void PhotoBookWindow::RemovePage(int page) {
    book_.RemovePage(page);
    AfterBookChange();
}

void PhotoBookWindow::RemoveSelected() {
    if (!book_.HasSelection())
        return;
    book_.RemoveSelected();
    AfterBookChange();
}

void PhotoBookWindow::MoveSelection(int target, bool atFront) {
    book_.MoveSelection(target, atFront);
    EndDrag();
    AfterBookChange();
}

void PhotoBookWindow::SetLayout(int columns, int rows) {
    // A new grid can change how many pages there are, so the previews go back to the top; the
    // strip keeps its offset. Cached page pictures need no clearing, since PaintPageImages
    // replaces one whose size no longer matches.
    book_.SetGrid(columns, rows);
    previewScroll_ = 0;
    Relayout();
    update();
}

void PhotoBookWindow::ApplyPageSize(int index, photo_book::PageSizeMm custom) {
    // A size of 0 or less never reaches the book.
    if (photo_book::PageSizePoints(index, custom).isEmpty())
        return;
    pageSizeIndex_ = index;
    // The custom size is stored only when it is the one chosen, so picking a preset leaves the
    // last custom size in place.
    if (index == photo_book::kCustomSizeIndex)
        custom_ = custom;
    book_.DropPagePictures();
    previewScroll_ = 0;
    Relayout();
    update();
}

// An empty book counts as Cancelled, and Cancelled is returned without a message; only Failed is
// reported to the user here.
PhotoBookBuildOutcome PhotoBookWindow::BuildDocument() {
    if (book_.IsEmpty())
        return PhotoBookBuildOutcome::Cancelled;
    std::vector<PhotoBookPicture> pictures;
    // Paths and pixel sizes are copied in book order, which sets the order of the pictures in the
    // document.
    for (int index = 0; index < book_.Count(); ++index)
        pictures.push_back({book_.At(index).path, book_.At(index).PixelSize()});
    PhotoBookBuildOutcome outcome = PhotoBookBuildOutcome::Failed;
    {
        // The inner scope ends the progress window before any failure message is shown, so the
        // message does not appear together with it.
        ProgressWindow progressWindow(window(), QStringLiteral("Progress"));
        progressWindow.GoModal(LoadLangString(strings::kCreatingPdf), false);
        BuildProgress progress(progressWindow);
        outcome = BuildAndOpenPhotoBook(host_, Layout(), pictures, &progress);
    }
    if (outcome == PhotoBookBuildOutcome::Failed)
        Tell(LoadLangString(strings::kPhotoBookBuildFailed));
    return outcome;
}

// Runs after a change to the pictures. The hot indexes are cleared because the same number may now
// mean another picture or page, or none. Relayout then also switches between the empty and the
// filled arrangement.
void PhotoBookWindow::AfterBookChange() {
    hotThumb_ = -1;
    hotPage_ = -1;
    Relayout();
    update();
}

QRect PhotoBookWindow::ContentArea() const {
    // The content starts one pixel past the panel's width, and its width stops at 0 when the
    // window is narrower than the panel.
    const int left = panel_->width() + 1;
    return QRect(left, 0, std::max(width() - left, 0), height());
}

// Computes the rectangles that painting and hit testing use, so it has to run after a change of
// window size, book, grid or page size. The panel is placed first because ContentArea reads its
// width.
void PhotoBookWindow::Relayout() {
    panel_->setGeometry(0, 0, PhotoBookLayoutPanel::kWidth, height());
    const QRect content = ContentArea();
    if (book_.IsEmpty()) {
        const QFontMetrics titleMetrics(home_look::Font(12, true));
        const QFontMetrics hintMetrics(home_look::Font(10.5));
        const QString title = LoadLangString(strings::kPhotoBookEmptyTitle);
        const QString hint = LoadLangString(strings::kPhotoBookEmptyHint);
        // The widest of hint, picture and button sets the block's width; the parts are then
        // centred within it.
        const int blockWidth = std::max({hintMetrics.horizontalAdvance(hint), kEmptyPictureWidth, kEmptyButtonWidth});
        const int left = content.left() + (content.width() - blockWidth) / 2;
        // The 90 is the button's height of 50 plus the gaps of 12, 8 and 20 pixels used below. A
        // change to one of those gaps or to the button must change it too, or the block is no
        // longer centred.
        const int top =
            content.top() +
            (content.height() - hintMetrics.height() - titleMetrics.height() - kEmptyPictureHeight - 90) / 2;
        emptyPictureRect_ =
            QRect(left + (blockWidth - kEmptyPictureWidth) / 2, top, kEmptyPictureWidth, kEmptyPictureHeight);
        // QRect::bottom() is the last row inside the rectangle, so adding 13 leaves a gap of 12
        // pixels; the other offsets from bottom() work the same way.
        emptyTitle_ = QRect(left, emptyPictureRect_.bottom() + 13, blockWidth, titleMetrics.height());
        emptySubtitle_ = QRect(left, emptyTitle_.bottom() + 9, blockWidth, hintMetrics.height());
        addButton_ = QRect(left + (blockWidth - kEmptyButtonWidth) / 2, emptySubtitle_.bottom() + 21, kEmptyButtonWidth,
                           kEmptyButtonHeight);
        // Null rectangles contain no point, so ThumbAt and PageAt find nothing while the book is
        // empty.
        applyButton_ = header_ = strip_ = previewLabel_ = previewArea_ = QRect();
        stripScroll_ = previewScroll_ = 0;
        return;
    }
    const QFontMetrics titleMetrics(home_look::Font(12, true));
    const QFontMetrics hintMetrics(home_look::Font(10.5));
    // PaintHeader repeats these distances, 16 above the title and 8 between the lines, when it
    // draws the text; change both together.
    const int stripTop = content.top() + 16 + titleMetrics.height() + 8 + hintMetrics.height() + 16;
    strip_ = QRect(content.left() + kInset, stripTop, content.width() - 2 * kInset, kStripHeight);
    header_ = QRect(strip_.left(), content.top(), strip_.width(), strip_.bottom() - content.top() + 1);
    previewLabel_ = QRect(strip_.left(), strip_.bottom() + 17, strip_.width(), titleMetrics.height());
    // The previews take the height left under the label, or 0 when the window is too low for them.
    previewArea_ = QRect(strip_.left(), previewLabel_.bottom() + 17, strip_.width(),
                         std::max(content.bottom() - previewLabel_.bottom() - 17, 0));
    // The buttons stand on the two header lines, Apply at the right.
    const QFontMetrics buttonMetrics(home_look::Font(10.5));
    // With a title line of 20 pixels and a hint line of 18, the middle lies at 16 + 46 / 2 = 39,
    // and the buttons of height 38 start at 20.
    const int linesMiddle = content.top() + 16 + (titleMetrics.height() + 8 + hintMetrics.height()) / 2;
    // The minimum width gives way to a longer translated text.
    const int applyWidth =
        std::max(kButtonMinWidth, buttonMetrics.horizontalAdvance(LoadLangString(strings::kPhotoBookApply)) + 8);
    applyButton_ = QRect(header_.right() + 1 - applyWidth, linesMiddle - kButtonHeight / 2, applyWidth, kButtonHeight);
    const int addWidth =
        std::max(kButtonMinWidth,
                 kAddIconSize + buttonMetrics.horizontalAdvance(LoadLangString(strings::kPhotoBookAddImages)) + 12);
    addButton_ = QRect(applyButton_.left() - 8 - addWidth, applyButton_.top(), addWidth, kButtonHeight);
    // Has to come last: the scroll limits depend on the strip and preview area just set.
    ClampScrolls();
}

int PhotoBookWindow::StripContentWidth() const {
    // The last thumbnail has no gap after it: three take 2 * 148 + 136 = 432 pixels.
    return book_.IsEmpty() ? 0 : (book_.Count() - 1) * kThumbStep + kThumbWidth;
}

QRect PhotoBookWindow::ThumbRect(int index) const {
    if (index < 0 || index >= book_.Count())
        return {};
    // Scrolling shifts the thumbnails left. Vertically they are centred, with (138 - 106) / 2 = 16
    // pixels above and below.
    return QRect(strip_.left() + index * kThumbStep - stripScroll_, strip_.top() + (kStripHeight - kThumbHeight) / 2,
                 kThumbWidth, kThumbHeight);
}

QRect PhotoBookWindow::PreviewRectUnscrolled(int page) const {
    const QSize size = photo_book::PreviewSize(PagePoints());
    if (page < 0 || page >= book_.PageCount() || size.isEmpty())
        return {};
    // A row of n previews needs n widths and n - 1 gaps, so one gap is added to the area before
    // dividing. For an area of 500 and previews 100 wide, 520 / 120 gives 4, which take 460. A
    // narrow area still gets one per row.
    const int perRow = std::max(1, (previewArea_.width() + kPreviewGap) / (size.width() + kPreviewGap));
    return QRect(previewArea_.left() + (page % perRow) * (size.width() + kPreviewGap),
                 previewArea_.top() + (page / perRow) * (size.height() + kPreviewGap), size.width(), size.height());
}

QRect PhotoBookWindow::PageRect(int page) const { return PreviewRectUnscrolled(page).translated(0, -previewScroll_); }

int PhotoBookWindow::PreviewContentHeight() const {
    // The last page is in the lowest row, so its unscrolled bottom gives the full height. Without
    // pages the index is -1, the rectangle is null and the height 0.
    const QRect last = PreviewRectUnscrolled(book_.PageCount() - 1);
    return last.isNull() ? 0 : last.bottom() + 1 - previewArea_.top();
}

QRect PhotoBookWindow::RemoveImageRect(int index) const {
    // Matches the two-pixel margin PaintStrip leaves around the picture. An index out of range
    // gives a null rectangle, which the margins shrink further, so the result is empty.
    const QRect image = ThumbRect(index).adjusted(2, 2, -2, -2);
    return image.isEmpty()
               ? QRect()
               : QRect(image.right() + 1 - 4 - kRemoveSmallSize, image.top() + 4, kRemoveSmallSize, kRemoveSmallSize);
}

QRect PhotoBookWindow::RemovePageRect(int page) const {
    const QRect frame = PageRect(page);
    return frame.isEmpty()
               ? QRect()
               : QRect(frame.right() + 1 - 12 - kRemoveLargeSize, frame.top() + 12, kRemoveLargeSize, kRemoveLargeSize);
}

int PhotoBookWindow::ThumbAt(const QPoint& point) const {
    // Thumbnails scrolled partly out of the strip still have rectangles reaching beyond it; this
    // test keeps their hidden parts from being hit. A point in the gap between two gives -1.
    if (!strip_.contains(point))
        return -1;
    for (int index = 0; index < book_.Count(); ++index)
        if (ThumbRect(index).contains(point))
            return index;
    return -1;
}

int PhotoBookWindow::PageAt(const QPoint& point) const {
    if (!previewArea_.contains(point))
        return -1;
    for (int page = 0; page < book_.PageCount(); ++page)
        if (PageRect(page).contains(point))
            return page;
    return -1;
}

void PhotoBookWindow::ClampScrolls() {
    // Ten thumbnails take 1468 pixels, so a strip of 1000 scrolls by at most 468. Content that
    // fits gives a limit of 0, which also resets an offset left over from a longer book or a
    // smaller window.
    stripScroll_ = std::clamp(stripScroll_, 0, std::max(StripContentWidth() - strip_.width(), 0));
    previewScroll_ = std::clamp(previewScroll_, 0, std::max(PreviewContentHeight() - previewArea_.height(), 0));
    UpdateScrollBars();
}

void PhotoBookWindow::UpdateScrollBars() {
    const bool stripOverflows = !book_.IsEmpty() && StripContentWidth() > strip_.width();
    // An empty track marks a bar as not shown, and StripBar then returns null. The bar uses the
    // strip's last 8 rows, below the thumbnails.
    stripBar_->track = stripOverflows
                           ? QRect(strip_.left(), strip_.bottom() + 1 - kBarThickness, strip_.width(), kBarThickness)
                           : QRect();
    // The page is the strip itself, so the thumb's far end is the wheel's far end.
    stripBar_->SetRange(0, StripContentWidth(), strip_.width());
    stripBar_->SetPos(stripScroll_);
    const bool previewsOverflow = !book_.IsEmpty() && PreviewContentHeight() > previewArea_.height();
    // This bar stands in the inset to the right of the preview area, so its appearance takes no
    // width from the pages and cannot change how many fit in a row.
    previewBar_->track = previewsOverflow
                             ? QRect(previewArea_.right() + 1, previewArea_.top(), kBarThickness, previewArea_.height())
                             : QRect();
    previewBar_->SetRange(0, PreviewContentHeight(), previewArea_.height());
    previewBar_->SetPos(previewScroll_);
}

const ScrollBarHelper* PhotoBookWindow::StripBar() const {
    return stripBar_->track.isEmpty() ? nullptr : stripBar_.get();
}

const ScrollBarHelper* PhotoBookWindow::PreviewBar() const {
    return previewBar_->track.isEmpty() ? nullptr : previewBar_.get();
}

void PhotoBookWindow::OnScrollBar(int orientation, int code, int position) {
    // A reference, so the code below serves whichever bar sent the signal.
    int& offset = orientation == ScrollBarHelper::kHorizontal ? stripScroll_ : previewScroll_;
    const int before = offset;
    // A click beside the thumb keeps the offset; dragging the thumb moves it.
    if (code != ScrollBarHelper::kThumbTrack)
        return;
    offset = position;
    ClampScrolls();
    // Compared after clamping, so a drag that stays at a limit causes no repaint.
    if (offset != before)
        update();
}

void PhotoBookWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change the previews per row and the scroll limits, so everything is placed
    // again.
    Relayout();
}
