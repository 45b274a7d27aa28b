/*
 * Lays out, draws and hit-tests a two-level list of search results. Relayout gives the rows
 * rectangles in content coordinates, measured from the top of the whole list; painting subtracts
 * the scroll bar's value from them, and the mouse handlers add it to the pointer position before
 * HitTest. A change to the visible rows or the viewport size therefore has to go through Relayout
 * before the next paint or click. The handlers mark hover and press through SetState, and hot_
 * keeps the index of the hovered row so that its mark can be taken off again.
 */
#include "panels/search/SearchResultTree.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "panels/search/PanelPaint.h"
#include "panels/search/SearchPanelIds.h"
#include "ui/ThemeManager.h"

using namespace search_panel;

namespace {

QFont TreeFont(int pixels) {
    QFont font(ThemeManager::GetInstance()->FaceName());
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

// Row heights are measured with the 18 pixel font while the text is drawn at 15 pixels, which
// leaves some air around each line without a separate padding value.
SearchResultTree::SearchResultTree(QWidget* parent)
    : QAbstractScrollArea(parent), paintFont_(TreeFont(kPaintPixels)), measureFont_(TreeFont(kMeasurePixels)) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    fileImage_ = theme->RenderPdfFileIcon(kFileIconWidth, kFileIconHeight);
    expandedArrow_ = theme->RenderExpandChevron(true, kArrowSize, kArrowSize);
    collapsedArrow_ = theme->RenderExpandChevron(false, kArrowSize, kArrowSize);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar shown at all times the viewport keeps its width when rows expand or collapse,
    // so the row widths stay right; Relayout disables the bar when there is nothing to scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(kLineStep);
    viewport()->setMouseTracking(true);
}

void SearchResultTree::AddDocument(const QString& path) {
    documents_.push_back(SearchResultDocEntry{path, {}, false, {}, 0});
    Relayout();
}

void SearchResultTree::AddMatch(SearchResultEntry entry) {
    if (documents_.empty())
        return;
    documents_.back().matches.push_back(std::move(entry));
    if (documents_.back().expanded)
        Relayout();
}

void SearchResultTree::Clear() {
    documents_.clear();
    // The hovered row is forgotten with the rows, or its index would name a row of the next result
    // list.
    hot_ = Hit{};
    Relayout();
}

void SearchResultTree::Relayout() {
    const QFontMetrics metrics(measureFont_);
    const int right = viewport()->width();
    const int indent = (expandedArrow_.isNull() ? 0 : expandedArrow_.width()) + kEntryGap + fileImage_.width();
    int y = kTop;
    for (SearchResultDocEntry& document : documents_) {
        const int height = std::max(metrics.height(), fileImage_.height());
        // QRect counts its second corner as inside, so a row of height 24 at y 4 covers 4 to 28;
        // the next starts at 4 + 24 + 8 = 36, with 7 free pixels between them.
        document.rect = QRect(QPoint(kDocumentLeft, y), QPoint(right, y + height));
        y += height + kEntryGap;
        if (!document.expanded)
            continue;
        for (SearchResultEntry& match : document.matches) {
            const int matchHeight = metrics.height();
            match.rect = QRect(QPoint(indent, y), QPoint(right, y + matchHeight));
            y += matchHeight + kEntryGap;
        }
    }
    contentHeight_ = y;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content of 500 in a viewport of 300 gives the range 0 to 200, shorter content 0 to 0. Qt
    // pulls the current value into the new range, so collapsing a row cannot leave the view past
    // the end.
    bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
    bar->setEnabled(contentHeight_ > viewport()->height());
    viewport()->update();
}

QRect SearchResultTree::ViewRect(int document, int match) const {
    const SearchResultDocEntry& entry = documents_.at(static_cast<size_t>(document));
    if (match >= 0 && !entry.expanded)
        return {};
    const QRect rect = match < 0 ? entry.rect : entry.matches.at(static_cast<size_t>(match)).rect;
    return rect.translated(0, -verticalScrollBar()->value());
}

SearchResultTree::Hit SearchResultTree::HitTest(QPoint content) const {
    for (size_t d = 0; d < documents_.size(); ++d) {
        const SearchResultDocEntry& document = documents_[d];
        if (document.rect.contains(content))
            return Hit{static_cast<int>(d), -1};
        // Matches of a collapsed document may still hold the rectangles of its last expansion,
        // which can overlap the rows now below it, so they must not be tested.
        if (!document.expanded)
            continue;
        for (size_t m = 0; m < document.matches.size(); ++m) {
            if (document.matches[m].rect.contains(content))
                return Hit{static_cast<int>(d), static_cast<int>(m)};
        }
    }
    return Hit{};
}

// An index out of range changes nothing, so callers can pass an empty Hit, such as hot_ before the
// first hover, without checking.
void SearchResultTree::SetState(const Hit& hit, int state) {
    if (hit.document < 0 || hit.document >= DocumentCount())
        return;
    SearchResultDocEntry& document = documents_[static_cast<size_t>(hit.document)];
    if (hit.match < 0)
        document.state = state;
    else if (hit.match < static_cast<int>(document.matches.size()))
        document.matches[static_cast<size_t>(hit.match)].state = state;
}

void SearchResultTree::mousePressEvent(QMouseEvent* event) {
    const QPoint content = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
    const Hit hit = HitTest(content);
    if (hit.document < 0)
        return;
    SetState(hit, 2);
    SearchResultDocEntry& document = documents_[static_cast<size_t>(hit.document)];
    const int arrowWidth = expandedArrow_.isNull() ? kArrowSize : expandedArrow_.width();
    // With the row at x 8 and an arrow 24 wide, x 8 to 31 toggles. Toggling changes no index, so
    // hit still names the same row below.
    if (hit.match < 0 && content.x() < document.rect.left() + arrowWidth) {
        document.expanded = !document.expanded;
        Relayout();
    }
    viewport()->update();
    const SearchResultEntry* match = hit.match >= 0             ? &document.matches[static_cast<size_t>(hit.match)]
                                     : document.matches.empty() ? nullptr
                                                                : &document.matches.front();
    if (match)
        emit MatchChosen(document.path, match->page, match->rects);
}

void SearchResultTree::mouseMoveEvent(QMouseEvent* event) {
    const Hit hit = HitTest(event->position().toPoint() + QPoint(0, verticalScrollBar()->value()));
    // Moving within the hovered row stops here, so a press on it keeps state 2 until the pointer
    // reaches another place or leaves.
    if (hit == hot_)
        return;
    SetState(hot_, 0);
    SetState(hit, 1);
    hot_ = hit;
    viewport()->update();
}

void SearchResultTree::leaveEvent(QEvent*) {
    SetState(hot_, 0);
    hot_ = Hit{};
    viewport()->update();
}

void SearchResultTree::wheelEvent(QWheelEvent* event) {
    if (documents_.empty())
        return;
    QScrollBar* bar = verticalScrollBar();
    // A usual wheel notch reports 120, so it scrolls 120 pixels, five times kLineStep; a positive
    // delta moves towards the top.
    bar->setValue(std::clamp(bar->value() - event->angleDelta().y(), bar->minimum(), bar->maximum()));
}

void SearchResultTree::scrollContentsBy(int, int) { viewport()->update(); }

void SearchResultTree::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() > 0 && viewport()->height() > 0)
        Relayout();
}

void SearchResultTree::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), SlotColor(kSlotPage));
    painter.setFont(paintFont_);
    const int dy = -verticalScrollBar()->value();
    for (const SearchResultDocEntry& document : documents_) {
        PaintDocument(painter, document, dy);
        if (document.expanded) {
            for (const SearchResultEntry& match : document.matches)
                PaintMatch(painter, match, dy);
        }
    }
}

void SearchResultTree::PaintDocument(QPainter& painter, const SearchResultDocEntry& document, int dy) const {
    const QRect rect = document.rect.translated(0, dy);
    if (document.state != 0)
        FillRoundSquare(painter, rect, kSlotEntryHot);
    int x = rect.left();
    const QImage& arrow = document.expanded && !expandedArrow_.isNull() ? expandedArrow_ : collapsedArrow_;
    for (const QImage* image : {&arrow, &fileImage_}) {
        if (image->isNull())
            continue;
        painter.drawImage(QPoint(x, rect.top() + (rect.height() - image->height()) / 2), *image);
        x += image->width() + kImageGap;
    }
    painter.setPen(SlotColor(kSlotTitleText));
    const QRect textRect(QPoint(x, rect.top()), rect.bottomRight());
    const QString shown = painter.fontMetrics().elidedText(document.path, Qt::ElideMiddle, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

QString SearchResultTree::ShownLine(const QString& line, const QString& searchText, const QFontMetrics& metrics,
                                    int width) {
    const qsizetype at = searchText.isEmpty() ? -1 : line.indexOf(searchText);
    const qsizetype end = at + searchText.size();
    // Cutting on the right is enough when the search text is not found (the comparison is
    // case-sensitive) or when the line up to the end of the match fits.
    if (at < 0 || metrics.horizontalAdvance(line.left(end)) <= width)
        return metrics.elidedText(line, Qt::ElideRight, width);
    // The match stays in the first two thirds of the row, after as much of what comes before
    // it as fits there.
    const QString ellipsis(QChar(0x2026));
    qsizetype start = at;
    // At 10 pixels a character, a row of 300 allows 200 up to the match's end: the ellipsis and 19
    // characters. A 5 character match at 40 ends at 45, so start moves back to 26 and 14
    // characters come before it. A match too wide for that limit leaves start at the match itself.
    while (start > 0 && metrics.horizontalAdvance(ellipsis + line.mid(start - 1, end - start + 1)) <= width * 2 / 3)
        --start;
    return metrics.elidedText(ellipsis + line.mid(start), Qt::ElideRight, width);
}

void SearchResultTree::PaintMatch(QPainter& painter, const SearchResultEntry& match, int dy) const {
    const QRect rect = match.rect.translated(0, dy);
    if (match.state != 0)
        FillRoundSquare(painter, rect, kSlotEntryHot);
    // An empty search text has to stop here: the loop below would step by 0 and find it at the
    // same place without end.
    if (match.text.isEmpty() || searchText_.isEmpty())
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    const QString shown = ShownLine(match.text, searchText_, metrics, rect.width());
    const int markWidth = metrics.horizontalAdvance(searchText_);
    QRegion marks;
    // Finds do not overlap, as the step is the length of the search text: "aa" in "aaaa" is marked
    // at 0 and 2.
    for (qsizetype at = shown.indexOf(searchText_); at >= 0; at = shown.indexOf(searchText_, at + searchText_.size())) {
        const int left = rect.left() + metrics.horizontalAdvance(shown.left(at));
        marks += QRect(left, rect.top(), markWidth, rect.height());
    }
    // The text in the page's text colour, and dark where it lies on the light mark.
    painter.setPen(SlotColor(kSlotTitleText));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // The saved state brings back the painter without the clip, which would otherwise cut off the
    // rows drawn after this one.
    painter.save();
    painter.setClipRegion(marks);
    painter.fillRect(rect, QColor::fromRgba(kMarkColor));
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}
