/*
 * Runs a text search on a worker and lists its hits as cards. StartSearch ends the previous
 * search, empties the list and starts a FindSearch, whose callbacks post AddResult, PageSearched
 * and Finished back to the view. Both AddResult and Finished go through PageSearched first, so an
 * edit of the document stops them. Cards are stored in list coordinates; painting and hit testing
 * shift them by the scroll bar's value through CardRect.
 */
#include "view/find/FindResultView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/find/FindSearch.h"

namespace {

// Theme palette slots of the list.
constexpr int kBackgroundSlot = 366;
constexpr int kTopLineSlot = 364;
constexpr int kCardBorderSlot = 391;
constexpr int kCardSlot = 392;
constexpr int kHoveredCardSlot = 393;
constexpr int kTextSlot = 200;
constexpr int kMatchSlot = 390;
constexpr int kPageLineSlot = 206;
constexpr int kPageLinePixels = 12;
constexpr int kPageLineGap = 6;
constexpr qreal kCardCorner = 6.0;
constexpr int kLineStep = 80;

QColor Palette(int slot) { return theme_color::ToQColor(ThemeManager::GetInstance()->Color(slot)); }

// Both ends are inclusive: 3 to 5 gives three characters. An end before the start gives an empty
// string, which paintEvent relies on for a match at the start of a line.
QString Part(const std::u16string& text, int first, int last) {
    if (last < first)
        return {};
    return QString::fromStdU16String(text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)));
}

std::u16string Trimmed(const QString& text) { return text.trimmed().toStdU16String(); }

}  // namespace

FindResultView::FindResultView(DocumentInterface* document, PdfView* pageView, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), pageView_(pageView) {
    font_.setFamily(ThemeManager::GetInstance()->FaceName());
    font_.setPixelSize(kFontPixels);
    pageFont_.setFamily(font_.family());
    pageFont_.setPixelSize(kPageLinePixels);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kLineStep);
    // Without tracking, moves arrive only while a button is held, and hovering would not be
    // noticed.
    viewport()->setMouseTracking(true);
}

// The callbacks use members such as cards_ that are destroyed before search_, so the worker has to
// end before member destruction begins.
FindResultView::~FindResultView() { StopSearch(); }

// Emits no signal; a caller that wants SearchFinished emits it itself, as PageSearched does.
void FindResultView::StopSearch() {
    // Joins the worker; hits it posted before it ended are dropped with it.
    search_.reset();
    searching_ = false;
}

// With blank text, no document or no search source, the list ends up empty, no search runs and
// SearchFinished is not emitted.
void FindResultView::StartSearch(const QString& text, bool matchCase, bool wholeWord) {
    StopSearch();
    stoppedByEdit_ = false;
    ClearResults();
    query_ = FindQuery{Trimmed(text), matchCase, wholeWord};
    if (query_.text.empty() || !document_)
        return;
    const std::optional<SearchSource> source = copy_.SourceFor(*document_);
    if (!source)
        return;
    searching_ = true;
    // PageSearched compares against this count, so it is set before the worker starts.
    editCount_ = document_->GetEditCount();
    search_ = std::make_unique<FindSearch>(
        *source, query_, this,
        [this](FindHit hit, const BackgroundJob::Control& control) {
            // The lambda is mutable so that the hit can be moved on into AddResult instead of
            // copied.
            control.Post([this, hit = std::move(hit)]() mutable { AddResult(std::move(hit)); });
        },
        [this](const BackgroundJob::Control& control) { control.Post([this] { Finished(); }); },
        [this](int, const BackgroundJob::Control& control) { control.Post([this] { PageSearched(); }); });
}

bool FindResultView::PageSearched() {
    // The worker reads the document as it was when the search started: an edit since then
    // ends the search, and the hits found before stay listed.
    if (document_ && document_->GetEditCount() != editCount_) {
        StopSearch();
        stoppedByEdit_ = true;
        emit SearchFinished();
        return false;
    }
    return true;
}

void FindResultView::Finished() {
    // When an edit ended the search, PageSearched has already emitted SearchFinished; returning
    // here keeps it from being sent twice.
    if (!PageSearched())
        return;
    searching_ = false;
    emit SearchFinished();
}

void FindResultView::ClearResults() {
    cards_.clear();
    // Both are indexes into cards_ and mean nothing once it is emptied.
    hovered_ = -1;
    pressed_ = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    emit ResultsChanged();
}

int FindResultView::LineHeight() const { return QFontMetrics(font_).height(); }

int FindResultView::PageLineHeight() const { return QFontMetrics(pageFont_).height() + kPageLineGap; }

QString FindResultView::PageLabel(int card) const {
    return LoadLangString(strings::kSearchPage).arg(cards_.at(static_cast<size_t>(card)).hit.page + 1);
}

// Wraps the hit's text to the current width and derives the card's rectangle from the line count.
// In a viewport 300 wide the right edge is 296 and the text gets 296 - 16 - 16 = 264 pixels.
void FindResultView::LayoutCard(Card& card, int top) {
    const int right = viewport()->width() - kCardRightMargin;
    // The text keeps its inset from both edges of the card.
    const int textWidth = std::max(right - kCardLeft - 2 * kTextInset, 1);
    const QFontMetrics metrics(font_);
    card.lines = WrapResultText(card.hit.text, query_.text, textWidth, [&metrics](std::u16string_view piece) {
        // fromRawData wraps the characters without copying them; the string is used only while the
        // piece is alive.
        return metrics.horizontalAdvance(
            QString::fromRawData(reinterpret_cast<const QChar*>(piece.data()), static_cast<qsizetype>(piece.size())));
    });
    const int lines = static_cast<int>(card.lines.size());
    card.textHeight = PageLineHeight() + lines * LineHeight() + std::max(lines - 1, 0) * kLineGap;
    // QRect takes both corners as inside. With top 12 and a text height of 60, the card runs from
    // y 16 to 96, which is 81 pixels high.
    card.rect = QRect(QPoint(kCardLeft, top + kCardTopOffset),
                      QPoint(right, top + std::max(kCardMinHeight, card.textHeight + kTextInset)));
}

// Line breaks depend on the viewport's width, so a resize lays out every card again. The spacing
// has to match the one AddResult uses for a single new card.
void FindResultView::RelayoutCards() {
    int top = kListMargin;
    for (Card& card : cards_) {
        LayoutCard(card, top);
        top = card.rect.bottom() + kCardGap;
    }
    UpdateScrollBars();
}

void FindResultView::AddResult(FindHit hit) {
    if (!PageSearched())
        return;
    const int top = cards_.empty() ? kListMargin : cards_.back().rect.bottom() + kCardGap;
    Card card;
    card.hit = std::move(hit);
    LayoutCard(card, top);
    // The card joins the list before the range is updated: a scroll bar that appears can narrow
    // the viewport, and the resize then lays out this card too.
    cards_.push_back(std::move(card));
    UpdateScrollBars();
    viewport()->update();
    emit ResultsChanged();
}

void FindResultView::UpdateScrollBars() {
    const int content = cards_.empty() ? 0 : cards_.back().rect.bottom() + kListMargin;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // A last card ending at 500 in a viewport 400 high gives 512 - 400 = 112. Content that fits
    // gives 0, which hides the bar.
    bar->setRange(0, std::max(content - viewport()->height(), 0));
}

QRect FindResultView::CardRect(int index) const {
    return cards_.at(static_cast<size_t>(index)).rect.translated(0, -verticalScrollBar()->value());
}

int FindResultView::LineCount(int card) const {
    return static_cast<int>(cards_.at(static_cast<size_t>(card)).lines.size());
}

QString FindResultView::LineText(int card, int line) const {
    const Card& c = cards_.at(static_cast<size_t>(card));
    const ResultLine& l = c.lines.at(static_cast<size_t>(line));
    return Part(c.hit.text, l.first, l.last);
}

int FindResultView::HitTestResult(QPoint point) const {
    for (int index = 0; index < ResultCount(); ++index) {
        if (CardRect(index).contains(point))
            return index;
    }
    return -1;
}

void FindResultView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect client = viewport()->rect();
    painter.fillRect(client, Palette(kBackgroundSlot));
    painter.setPen(Palette(kTopLineSlot));
    painter.drawLine(client.left(), client.top() + 1, client.right(), client.top() + 1);
    painter.setFont(font_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics(font_);
    for (int index = 0; index < ResultCount(); ++index) {
        const QRect rect = CardRect(index);
        if (!rect.intersects(client))
            continue;
        const Card& card = cards_[static_cast<size_t>(index)];
        painter.setPen(QPen(Palette(kCardBorderSlot), 1.0));
        painter.setBrush(Palette(index == hovered_ ? kHoveredCardSlot : kCardSlot));
        // The half-pixel inset centres the one-pixel border on whole pixels, so antialiasing does
        // not blur its straight edges.
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kCardCorner, kCardCorner);
        // Centres the text block in a card taller than its text: 60 in a card of 81 starts 10
        // pixels down.
        int y = rect.top() + (card.textHeight < rect.height() ? (rect.height() - card.textHeight) / 2 : 0);
        const int x = rect.left() + kTextInset;
        painter.setFont(pageFont_);
        painter.setPen(Palette(kPageLineSlot));
        // drawText takes the baseline, so the ascent is added to the top of the line.
        painter.drawText(QPoint(x, y + QFontMetrics(pageFont_).ascent()), PageLabel(index));
        painter.setFont(font_);
        y += PageLineHeight();
        for (const ResultLine& line : card.lines) {
            painter.setPen(Palette(kTextSlot));
            painter.drawText(QPoint(x, y + metrics.ascent()), Part(card.hit.text, line.first, line.last));
            // The hovered card is filled with the colour of the marked words: they are
            // underlined in the text colour there instead.
            const bool hovered = index == hovered_;
            QFont matchFont = font_;
            matchFont.setUnderline(hovered);
            painter.setFont(matchFont);
            painter.setPen(Palette(hovered ? kTextSlot : kMatchSlot));
            for (const auto& [first, last] : line.highlights) {
                // Matches are drawn over the plain line, offset by the width of the text before
                // them. For a line starting at character 10 and a match at 14, characters 10 to 13
                // are measured.
                const int before = metrics.horizontalAdvance(Part(card.hit.text, line.first, first - 1));
                painter.drawText(QPoint(x + before, y + metrics.ascent()), Part(card.hit.text, first, last));
            }
            painter.setFont(font_);
            // This step has to agree with the text height computed in LayoutCard.
            y += metrics.height() + kLineGap;
        }
    }
}

void FindResultView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    RelayoutCards();
}

void FindResultView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = HitTestResult(event->position().toPoint());
}

void FindResultView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int released = HitTestResult(event->position().toPoint());
    // A click counts only when press and release hit the same card. Hits arriving in between are
    // appended, so the index still names that card; a new search resets it to -1.
    if (released >= 0 && released == pressed_)
        ShowHit(cards_[static_cast<size_t>(released)].hit);
    pressed_ = -1;
}

void FindResultView::ShowHit(const FindHit& hit) {
    // The pointer turns null when the page view is destroyed, and a hit without rectangles has no
    // place to show.
    if (pageView_ && !hit.rects.empty())
        pageView_->ShowSearchHit(hit.page, FirstLineOfHit(hit.rects));
}

void FindResultView::mouseMoveEvent(QMouseEvent* event) {
    const int hovered = HitTestResult(event->position().toPoint());
    if (hovered != hovered_) {
        hovered_ = hovered;
        viewport()->update();
    }
}

void FindResultView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    // No further move event comes once the pointer has left, so the highlight is removed here.
    if (hovered_ >= 0) {
        hovered_ = -1;
        viewport()->update();
    }
}

void FindResultView::wheelEvent(QWheelEvent* event) {
    // One notch of 120 moves the list by 120 pixels.
    QScrollBar* bar = verticalScrollBar();
    // A positive delta, the wheel turned away from the user, moves towards the top; setValue
    // clamps to the range.
    bar->setValue(bar->value() - event->angleDelta().y());
    event->accept();
}

// Painting reads the scroll value itself, so a repaint is enough and no pixels are shifted.
void FindResultView::scrollContentsBy(int, int) { viewport()->update(); }
