// FindResultView: the hits of a search as a scrolling list of rounded cards, each
// with the page it is on over the text around the hit, the search word marked. The search runs page by page on a
// worker with its own copy of the document; each hit arrives the moment it is found, tagged
// with the search it belongs to, so a new search never shows an older one's hits. A click on
// a card shows the hit in the page view. An edit of the document ends a running search: the
// worker reads the document as it was when the search started.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

#include "view/find/FindHit.h"
#include "view/find/ResultLayout.h"
#include "base/engine/SearchCopy.h"

class PdfView;
class FindSearch;
class DocumentInterface;

class FindResultView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Space around and between the cards, in pixels.
    static constexpr int kListMargin = 12;
    static constexpr int kCardGap = 24;
    static constexpr int kCardLeft = 16;
    static constexpr int kCardRightMargin = 4;
    static constexpr int kCardTopOffset = 4;
    static constexpr int kCardMinHeight = 84;
    static constexpr int kTextInset = 8;
    static constexpr int kLineGap = 12;
    static constexpr int kFontPixels = 16;

    // The document must outlive the view; the page view may go at any time.
    FindResultView(DocumentInterface* document, PdfView* pageView, QWidget* parent = nullptr);
    ~FindResultView() override;

    // Stops the running search, forgets its hits and starts a new one for the trimmed text.
    void StartSearch(const QString& text, bool matchCase, bool wholeWord);
    void StopSearch();
    bool IsSearching() const { return searching_; }
    // The last search ended because the document changed before every page was searched.
    bool StoppedByEdit() const { return stoppedByEdit_; }
    int ResultCount() const { return static_cast<int>(cards_.size()); }
    const FindHit& ResultAt(int index) const { return cards_.at(static_cast<size_t>(index)).hit; }
    // The card's rectangle in viewport pixels as it is shown now.
    QRect CardRect(int index) const;
    // The text of one line of a card.
    QString LineText(int card, int line) const;
    int LineCount(int card) const;
    // The page line over a card's text.
    QString PageLabel(int card) const;

signals:
    // A hit was added, or the list emptied for a new search.
    void ResultsChanged();
    // The running search went through every page, or an edit ended it.
    void SearchFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Card {
        FindHit hit;
        std::vector<ResultLine> lines;
        QRect rect;  // list coordinates
        int textHeight = 0;
    };

    void AddResult(FindHit hit);
    void Finished();
    // Whether what the running search's worker sent still counts: the document has not changed
    // since the search started (else the search ends here).
    bool PageSearched();
    void ClearResults();
    // Lays the card out below the previous one at the current width.
    void LayoutCard(Card& card, int top);
    void RelayoutCards();
    void UpdateScrollBars();
    // -1 when the point lies on no card.
    int HitTestResult(QPoint point) const;
    void ShowHit(const FindHit& hit);
    int LineHeight() const;
    // The height of the page line and the gap under it.
    int PageLineHeight() const;

    DocumentInterface* document_;
    QPointer<PdfView> pageView_;
    SearchCopy copy_;
    std::unique_ptr<FindSearch> search_;
    bool searching_ = false;
    bool stoppedByEdit_ = false;
    uint64_t editCount_ = 0;
    FindQuery query_;
    std::vector<Card> cards_;
    int hovered_ = -1;
    int pressed_ = -1;
    QFont font_;
    QFont pageFont_;
};
