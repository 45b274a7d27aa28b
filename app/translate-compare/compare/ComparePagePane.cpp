/*
 * Paints one page of the compared files as two columns, as a single page with change boxes, or as
 * revision text. paintEvent drives the work: it opens the documents, clamps the page index,
 * renders images when the kept ones no longer fit, and draws each page while recording its origin
 * and scale in columns_. ChangeBox reads that record, so it finds boxes only for columns the last
 * paint has drawn. The setters store state, drop what has become stale and ask for a repaint.
 */
#include "translate-compare/compare/ComparePagePane.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "pdsdk.h"
#include "translate-compare/compare/CompareDocuments.h"
#include "translate-compare/compare/CompareLook.h"

namespace {

// The page starts below the label, which fills the rows from 10 to 31.
constexpr int kTop = 40;
constexpr int kMargin = 12;
constexpr int kWheelStep = 80;
const QColor kFrame(200, 204, 212);

QImage RenderPageImage(IPDF_Document* document, int pageIndex, int width) {
    if (!document || width <= 0 || pageIndex < 0 || pageIndex >= document->GetPageCount())
        return {};
    EngineHandle<IPDF_Page> page(document->LoadPage(pageIndex));
    if (!page)
        return {};
    const float w = page->GetWidth();
    const float h = page->GetHeight();
    if (w <= 0 || h <= 0)
        return {};
    if (!page->IsParsed())
        page->ParseContent();
    // The height follows the page's proportions, rounded to the nearest pixel: a 595 x 842 page at
    // width 600 becomes 849 high.
    const int height = static_cast<int>(h / w * static_cast<float>(width) + 0.5f);
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, width, height));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    // A very flat page can round to height 0, which is refused here before anything is drawn.
    if (!matrix || !bitmap || !context || height <= 0)
        return {};
    page->GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    // Starts from opaque white, so parts the page does not paint look like paper.
    bitmap->Clear(0xFFFFFFFF);
    context->AddPageLayer(page.get(), matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    if (!bitmap->GetBuffer() || bitmap->GetBpp() != 32)
        return {};
    // This QImage only wraps the bitmap's buffer. The copy owns its pixels and stays valid after
    // the bitmap handle releases them on return.
    return QImage(bitmap->GetBuffer(), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPitch(),
                  QImage::Format_ARGB32)
        .copy();
}

bool PageSize(IPDF_Document* document, int pageIndex, float& width, float& height) {
    if (!document || pageIndex < 0 || pageIndex >= document->GetPageCount())
        return false;
    EngineHandle<IPDF_Page> page(document->LoadPage(pageIndex));
    if (!page)
        return false;
    width = page->GetWidth();
    height = page->GetHeight();
    return width > 0 && height > 0;
}

}  // namespace

ComparePagePane::ComparePagePane(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // widget before any early return.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(compare_look::Font(12));
}

ComparePagePane::~ComparePagePane() = default;

void ComparePagePane::SetData(const CompareSource& oldFile, const CompareSource& newFile,
                              const std::vector<ComparePageResult>* pages) {
    // The old images and documents go first, and the next paint opens the new files. The results
    // are kept as a pointer, not copied, so the vector has to stay alive while the pane uses it.
    ReleasePageImages();
    oldDocument_.reset();
    newDocument_.reset();
    oldFile_ = oldFile;
    newFile_ = newFile;
    pages_ = pages;
    currentPage_ = 0;
    scroll_ = 0;
    update();
}

void ComparePagePane::SetRevisionStreams(const std::vector<RevisionStream>* streams) {
    // Also a borrowed pointer; a null one makes DrawRevisionText draw nothing.
    streams_ = streams;
    update();
}

void ComparePagePane::SetViewMode(int mode) {
    if (mode == viewMode_)
        return;
    viewMode_ = mode;
    scroll_ = 0;
    ReleasePageImages();
    update();
}

void ComparePagePane::SetKindFilter(int filter) {
    // The filter affects only the boxes drawn over the page, so the rendered images remain usable.
    kindFilter_ = filter;
    update();
}

void ComparePagePane::SelectChange(int page, int change) {
    selectedPage_ = page;
    selectedChange_ = change;
    // A change on the page already shown keeps the scroll position and images, while another page
    // starts at its top and is rendered anew.
    if (page != currentPage_) {
        if (page < 0)
            return;
        currentPage_ = page;
        scroll_ = 0;
        ReleasePageImages();
    }
    update();
}

void ComparePagePane::ScrollBy(int pixels) {
    const int before = scroll_;
    // Positive pixels move towards the top of the page, matching the sign of the wheel delta.
    scroll_ -= pixels;
    ClampScroll();
    if (scroll_ != before)
        update();
}

void ComparePagePane::ReleasePageImages() {
    oldImage_ = QImage();
    newImage_ = QImage();
    // No clamped page index equals -1, so PrepareImages cannot take the emptied images for current
    // ones.
    imagePage_ = -1;
    imageMode_ = -1;
    imageWidth_ = 0;
    pageHeight_ = 0;
}

void ComparePagePane::OpenDocuments() {
    // Each handle is opened only while empty, so a document that loaded is reused by later paints
    // and one that failed is tried again.
    if (!oldDocument_ && !oldFile_.path.isEmpty())
        OpenCompareDocument(oldFile_, oldDocument_);
    if (!newDocument_ && !newFile_.path.isEmpty())
        OpenCompareDocument(newFile_, newDocument_);
}

int ComparePagePane::PageCount() const {
    // The largest of the three counts wins, so a page present in only one file can still be shown.
    int count = pages_ ? static_cast<int>(pages_->size()) : 0;
    if (oldDocument_)
        count = std::max(count, oldDocument_->GetPageCount());
    if (newDocument_)
        count = std::max(count, newDocument_->GetPageCount());
    return count;
}

const ComparePageResult* ComparePagePane::CurrentResult() const {
    if (!pages_)
        return nullptr;
    for (const ComparePageResult& page : *pages_) {
        if (page.pageIndex == currentPage_)
            return &page;
    }
    return nullptr;
}

void ComparePagePane::ClampScroll() {
    const int content = pageHeight_ > 0 ? pageHeight_ : height();
    // A 1000 pixel page in a 600 pixel high widget scrolls from 0 to 424. The inner maximum keeps
    // the upper bound from going negative when the page fits, as std::clamp needs ordered bounds.
    scroll_ = std::clamp(scroll_, 0, std::max(0, content + 24 - height()));
}

// Views with one page show the old file while it has the current page, then the new one: with 3
// old pages, index 3 comes from the new file.
int ComparePagePane::SingleSide() const { return oldDocument_ && currentPage_ < oldDocument_->GetPageCount() ? 0 : 1; }

void ComparePagePane::PrepareImages(int width) {
    const bool sideBySide = viewMode_ == kSideBySide;
    const int single = SingleSide();
    const bool ready =
        sideBySide ? !oldImage_.isNull() && !newImage_.isNull() : !(single == 0 ? oldImage_ : newImage_).isNull();
    // Images are reused only if page, mode and width all match and the ones this mode needs exist.
    if (imagePage_ == currentPage_ && imageMode_ == viewMode_ && imageWidth_ == width && ready)
        return;
    ReleasePageImages();
    if (sideBySide || single == 0)
        oldImage_ = RenderPageImage(oldDocument_.get(), currentPage_, width);
    if (sideBySide || single == 1)
        newImage_ = RenderPageImage(newDocument_.get(), currentPage_, width);
    imagePage_ = currentPage_;
    imageMode_ = viewMode_;
    imageWidth_ = width;
    // The taller image sets the common height, so scrolling covers both columns.
    pageHeight_ = std::max(oldImage_.height(), newImage_.height());
}

void ComparePagePane::DrawLabel(QPainter& painter, const QString& text, int centreX, bool pill) {
    const int width = painter.fontMetrics().horizontalAdvance(text) + 24;
    const QRect box(centreX - width / 2, 10, width, 22);
    painter.setPen(compare_look::Slot(compare_look::kLine));
    painter.setBrush(compare_look::Slot(compare_look::kControl));
    // The half pixel inset puts the one pixel outline on pixel centres, which keeps it sharp under
    // antialiasing.
    if (pill)
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
    else
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(compare_look::Slot(compare_look::kMutedText));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

QRect ComparePagePane::BoxOf(const CompareChange& change, const Column& column) const {
    const float s = column.scale;
    // PDF heights grow upwards and screen rows downwards, so y is measured from the page height.
    // At scale 2, origin row 40 and page height 842, a top of 800 lands on row 40 + 42 * 2 = 124.
    const int x1 = column.origin.x() + static_cast<int>(s * change.left);
    const int y1 = column.origin.y() + static_cast<int>((column.pageHeight - change.top) * s);
    int x2 = column.origin.x() + static_cast<int>(s * change.right + 0.5f);
    int y2 = column.origin.y() + static_cast<int>((column.pageHeight - change.bottom) * s + 0.5f);
    // Keeps very thin changes visible by making each box at least 2 pixels wide and high.
    x2 = std::max(x2, x1 + 2);
    y2 = std::max(y2, y1 + 2);
    // The corner form of QRect includes its second point, hence the 1 taken off the exclusive
    // edges.
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

QRect ComparePagePane::ChangeBox(int change, int side) const {
    const ComparePageResult* page = CurrentResult();
    const Column& column = columns_[side == 0 ? 0 : 1];
    // A scale of 0 marks a column that has not been drawn; without an origin and scale no box can
    // be placed.
    if (!page || change < 0 || change >= static_cast<int>(page->changes.size()) || column.scale <= 0)
        return {};
    const CompareChange& c = page->changes[static_cast<size_t>(change)];
    if (!KindFilterShows(kindFilter_, c.kind))
        return {};
    // Side by side, the old column leaves out additions and the new column leaves out deletions.
    // With one page shown, every kind passing the filter is placed on that side.
    if (viewMode_ == kSideBySide ? (side == 0 ? c.kind == kChangeAdded : c.kind == kChangeDeleted)
                                 : side != SingleSide())
        return {};
    return BoxOf(c, column);
}

void ComparePagePane::DrawChangeBoxes(QPainter& painter, int side, const Column& column) {
    const ComparePageResult* page = CurrentResult();
    if (!page)
        return;
    int number = 0;
    for (int i = 0; i < static_cast<int>(page->changes.size()); ++i) {
        const QRect box = ChangeBox(i, side);
        // Hidden changes are skipped before the counter moves, so the numbers on screen run 1, 2,
        // 3 without gaps and can differ from the index in the list.
        if (box.isEmpty())
            continue;
        const CompareChange& change = page->changes[static_cast<size_t>(i)];
        QColor color = QColor::fromRgb(ChangeKindColor(change.kind));
        painter.setRenderHint(QPainter::Antialiasing, false);
        QColor fill = color;
        fill.setAlpha(0x38);
        painter.fillRect(box, fill);
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (page->pageIndex == selectedPage_ && i == selectedChange_) {
            painter.setPen(QPen(compare_look::Slot(compare_look::kAccent), 2));
            painter.drawRect(box.adjusted(-1, -1, 1, 1));
        }
        if (viewMode_ == kRegions) {
            ++number;
            // Centres the badge on the box's top right corner; right() is the last column inside
            // the box, so 1 is added.
            const QPoint centre(box.right() + 1, box.top());
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(centre, 9, 9);
            painter.setPen(Qt::white);
            painter.drawText(QRect(centre.x() - 9, centre.y() - 9, 18, 18), Qt::AlignCenter, QString::number(number));
        }
    }
}

void ComparePagePane::DrawPage(QPainter& painter, int side, const QPoint& origin) {
    IPDF_Document* document = side == 0 ? oldDocument_.get() : newDocument_.get();
    const QImage& image = side == 0 ? oldImage_ : newImage_;
    float w = 0;
    float h = 0;
    Column& column = columns_[side];
    // Cleared before the checks, so a page that cannot be drawn leaves no old placement for
    // ChangeBox to use.
    column = Column{};
    if (!PageSize(document, currentPage_, w, h) || image.isNull())
        return;
    column = Column{origin, static_cast<float>(image.width()) / w, h};
    painter.drawImage(origin, image);
    DrawChangeBoxes(painter, side, column);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    // The frame runs one pixel outside the image and uses the common height, so both columns are
    // framed equally tall even if their pages differ.
    painter.drawRect(QRect(origin.x() - 1, origin.y() - 1, image.width() + 1, pageHeight_ + 1));
}

void ComparePagePane::DrawRevisionText(QPainter& painter, const QRect& area, float scale) {
    if (!streams_ || currentPage_ < 0 || currentPage_ >= static_cast<int>(streams_->size()))
        return;
    // The page is paper in either theme: white under the frame, not the controls' colour.
    painter.fillRect(area, Qt::white);
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const int margin = 8 + static_cast<int>(36 * scale);
    const int left = area.left() + margin;
    const int right = area.right() - margin;
    int y = area.top() + margin;
    const RevisionStream& stream = (*streams_)[static_cast<size_t>(currentPage_)];
    size_t start = 0;
    while (start < stream.size() && y <= area.bottom()) {
        const float size0 = stream[start].fontSize > 0 ? stream[start].fontSize : 10;
        const float y0 = stream[start].baselineY;
        float lineSize = size0;
        size_t end = start + 1;
        // Characters belong to one line while their baseline stays close to that of its first
        // character: within 6 units at size 12, and never less than 0.6. Measuring from the first
        // one keeps small steps from adding up across lines.
        while (end < stream.size() && std::fabs(stream[end].baselineY - y0) <= std::max(0.5f * size0, 0.6f)) {
            lineSize = std::max(lineSize, stream[end].fontSize);
            ++end;
        }
        const int px = static_cast<int>(lineSize * scale + 0.5f);
        // Lines below 6 pixels are left out and take no height: size 10 at scale 0.5 gives 5.
        if (px >= 6) {
            const int lineHeight = static_cast<int>(px * 1.5);
            int x = left;
            for (size_t runStart = start; runStart < end;) {
                size_t runEnd = runStart + 1;
                // Neighbours of the same kind are drawn as one run, since they share font and
                // colour.
                while (runEnd < end && stream[runEnd].kind == stream[runStart].kind)
                    ++runEnd;
                QString text;
                for (size_t i = runStart; i < runEnd; ++i)
                    text += QChar(stream[i].code);
                QFont font = compare_look::Font(px);
                QColor color(61, 61, 61);
                if (stream[runStart].kind == kRevisionDeleted) {
                    font.setStrikeOut(true);
                    color = QColor(179, 38, 30);
                } else if (stream[runStart].kind == kRevisionInserted) {
                    font.setUnderline(true);
                    color = QColor(27, 94, 32);
                }
                painter.setFont(font);
                const int width = painter.fontMetrics().horizontalAdvance(text);
                // A run that does not fit moves to the next line as a whole, unless it already
                // starts at the left edge, where moving would gain nothing.
                if (x + width > right && x > left) {
                    x = left;
                    y += lineHeight;
                }
                painter.setPen(color);
                // drawText expects the baseline, so the ascent is added to keep y at the top of
                // the line.
                painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
                x += width;
                runStart = runEnd;
            }
            y += lineHeight;
        }
        start = end;
    }
    painter.setFont(font());
}

void ComparePagePane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), compare_look::Slot(compare_look::kViewBackground));
    painter.setFont(font());
    OpenDocuments();
    const int count = PageCount();
    // Emptied ahead of every early return, so ChangeBox cannot answer from an earlier paint.
    columns_[0] = columns_[1] = Column{};
    if (count == 0)
        return;
    // The return above guarantees at least one page, and so a valid range for the clamp.
    currentPage_ = std::clamp(currentPage_, 0, count - 1);
    const QString oldLabel = LoadLangString(strings::kCompareOldDocument);
    const int single = SingleSide();
    const QString singleLabel = single == 0 ? oldLabel : LoadLangString(strings::kCompareNewDocument);
    if (viewMode_ == kRevision) {
        float w = 0;
        float h = 0;
        if (!PageSize((single == 0 ? oldDocument_ : newDocument_).get(), currentPage_, w, h))
            return;
        const float scale = static_cast<float>(width() - 24) / w;
        // No image is rendered in this mode, so the height that ClampScroll needs comes straight
        // from the page size.
        pageHeight_ = static_cast<int>(scale * h + 0.5f);
        ClampScroll();
        const QRect area(kMargin, kTop - scroll_, width() - 2 * kMargin, pageHeight_);
        DrawLabel(painter, singleLabel, area.center().x(), false);
        DrawRevisionText(painter, area, scale);
        return;
    }
    // Side by side, 36 pixels go to the two margins and the gap, 12 each: a 1236 pixel widget gets
    // columns of 600, starting at 12 and 624.
    const int columnWidth = std::max(50, viewMode_ == kSideBySide ? (width() - 36) / 2 : width() - 24);
    PrepareImages(columnWidth);
    if (oldImage_.isNull() && newImage_.isNull())
        return;
    // Has to follow PrepareImages, which may have changed the page height that limits the scroll.
    ClampScroll();
    const int y = kTop - scroll_;
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (viewMode_ == kSideBySide) {
        DrawLabel(painter, oldLabel, kMargin + columnWidth / 2, true);
        DrawLabel(painter, LoadLangString(strings::kCompareNewDocument), columnWidth + 24 + columnWidth / 2, true);
        DrawPage(painter, 0, QPoint(kMargin, y));
        DrawPage(painter, 1, QPoint(columnWidth + 24, y));
    } else {
        DrawLabel(painter, singleLabel, kMargin + columnWidth / 2, true);
        DrawPage(painter, single, QPoint(kMargin, y));
    }
}

void ComparePagePane::wheelEvent(QWheelEvent* event) {
    // A wheel notch counts 120, so a delta of 240 scrolls by 160 pixels.
    ScrollBy(event->angleDelta().y() / 120 * kWheelStep);
    event->accept();
}

void ComparePagePane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The column width depends on the widget's width, so the next paint renders the pages at the
    // new size.
    ReleasePageImages();
}
