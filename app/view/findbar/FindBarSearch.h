// FindBarSearch: the quick search of the find bar, stepping through the hits of a page view
// one at a time, page by page, with the engine's page text of the view's own pages. Each hit
// is shown in the view (its first line highlighted and scrolled into view) at once; where it
// stands among the hits of the document fills in while a FindBarCount counts them in the
// background. A step that runs past the last page (or before the first) stops there and
// reports the end; the next step in that direction starts that page afresh.
//
// UI thread only: it reads the document the view shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pdsdk_types.h"
#include "view/findbar/FindBarCount.h"

class PdfView;
class IPDF_PageText;

class FindBarSearch {
public:
    enum class Result {
        kNothing,  // no text, or a page without text: the search ends silently
        kHit,      // a hit is shown
        kEnd,      // no further hit in this direction
    };

    // The view must outlive the search.
    explicit FindBarSearch(PdfView& view);
    // Runs whenever the place of the hit shown last changed because more pages were counted.
    void OnCountChanged(std::function<void()> changed) { countChanged_ = std::move(changed); }

    // A change of text or option makes the next step start its page afresh.
    void SetText(std::u16string text);
    void SetMatchCase(bool on);
    void SetWholeWord(bool on);
    // The page the next step starts on; -1 until a search starts.
    void SetCurrentPage(int index) { page_ = index; }
    int CurrentPage() const { return page_; }
    // The next step starts its page afresh; the hits are counted again from the next hit
    // shown, and a count that runs is stopped.
    void Restart() {
        restart_ = true;
        count_.Stop();
    }
    bool WillRestart() const { return restart_; }

    Result Next() { return Step(true); }
    Result Previous() { return Step(false); }

    // Where the hit shown last stands: its page, its 1-based number among the document's hits
    // (0 until the pages before it are counted) and the hits counted so far; all 0 before the
    // first hit.
    struct HitPosition {
        enum class Count {
            kNone,      // no count for the document as it is now
            kCounting,  // pages are still being counted
            kComplete,  // every page is counted
        };
        int page = 0;
        int number = 0;
        int count = 0;
        Count counted = Count::kNone;
    };
    HitPosition LastHit() const { return lastHit_; }
    const FindBarCount& Count() const { return count_; }

private:
    // The next step starts its page from the first hit, and the page's hits are counted again.
    void StartAfresh();
    Result Step(bool forward);
    // The page's text, parsed and loaded; null outside the view's pages.
    IPDF_PageText* PageText(int index);
    // The neighbouring page in the direction; false at the document's end.
    bool MoveOn(bool forward);
    void ShowHit(IPDF_PageText& text);
    // Places the hit shown last among the hits counted so far.
    void UpdatePosition();

    PdfView& view_;
    std::u16string text_;
    bool matchCase_ = false;
    bool wholeWord_ = false;
    bool restart_ = true;
    int page_ = -1;
    HitPosition lastHit_;
    bool shownHit_ = false;
    int shownPage_ = 0;
    int shownMatchIndex_ = -1;  // the first character of the hit shown last in its page text
    std::function<void()> countChanged_;
    FindBarCount count_;
};

// The part of a hit shown in the view: the union of its rectangles (page space, y up) up to
// the first one that lies on a following line: a rectangle whose middle lies below the
// union's bottom, or that starts left of the union's right edge.
FloatRect FirstLineOfMatch(const std::vector<PageRect>& rects);
