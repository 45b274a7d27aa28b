/*
 * Steps through the hits of a text in the pages of a view. Step runs the engine's search on the
 * text of page_ and walks to the neighbouring page when that one has no further hit; restart_
 * tells it whether to begin a new search on the page or go on from the last hit. ShowHit displays
 * the hit, remembers its page and match index and sees that a count is started. UpdatePosition
 * turns these and the count's figures into lastHit_, after a hit and when the count reports
 * progress.
 */
#include "view/findbar/FindBarSearch.h"

#include <algorithm>

#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "view/PdfView.h"

FindBarSearch::FindBarSearch(PdfView& view)
    : view_(view), count_(view.Document(), [this] {
          // The position is brought up to date first, so that a callback asking LastHit() sees the
          // new figures.
          UpdatePosition();
          if (countChanged_)
              countChanged_();
      }) {}

void FindBarSearch::SetText(std::u16string text) {
    text_ = std::move(text);
    StartAfresh();
    lastHit_ = {};
    // With no hit shown, UpdatePosition returns at once, so a report of the count cannot fill in a
    // place for the old text.
    shownHit_ = false;
}

void FindBarSearch::SetMatchCase(bool on) {
    if (on != matchCase_)
        StartAfresh();
    matchCase_ = on;
}

void FindBarSearch::SetWholeWord(bool on) {
    if (on != wholeWord_)
        StartAfresh();
    wholeWord_ = on;
}

void FindBarSearch::StartAfresh() { Restart(); }

IPDF_PageText* FindBarSearch::PageText(int index) {
    if (index < 0 || index >= view_.PageItemCount())
        return nullptr;
    PageViewItem* item = view_.GetPageItem(index);
    if (!item)
        return nullptr;
    if (IPDF_Page* page = item->GetPage(); page && !page->IsParsed())
        page->ParseContent();
    IPDF_PageText* text = item->GetPageText();
    if (text && !text->IsLoaded())
        text->Load();
    return text;
}

bool FindBarSearch::MoveOn(bool forward) {
    const int next = page_ + (forward ? 1 : -1);
    if (next < 0 || next >= view_.PageItemCount())
        return false;
    page_ = next;
    return true;
}

FindBarSearch::Result FindBarSearch::Step(bool forward) {
    if (page_ < 0)
        page_ = 0;
    IPDF_PageText* text = PageText(page_);
    if (!text || text_.empty())
        return Result::kNothing;
    const int flags = (matchCase_ ? kFindMatchCase : 0) | (wholeWord_ ? kFindWholeWord : 0);
    const int startIndex = forward ? 0 : -1;
    for (;;) {
        // After a hit the flag is false and the search goes on from there. Otherwise a new one is
        // started, and pages where FindStart gives less than 1 are passed over.
        if (restart_) {
            while (text->FindStart(text_.c_str(), flags, startIndex) < 1) {
                if (!MoveOn(forward))
                    return Result::kEnd;
                if (!(text = PageText(page_)))
                    return Result::kNothing;
            }
        }
        if ((forward ? text->FindNext() : text->FindPrev()) > 0) {
            restart_ = false;
            ShowHit(*text);
            return Result::kHit;
        }
        // Set before MoveOn, so it also holds at the last page: page_ stays there and the next
        // step searches it anew.
        restart_ = true;
        if (!MoveOn(forward))
            return Result::kEnd;
        if (!(text = PageText(page_)))
            return Result::kNothing;
    }
}

void FindBarSearch::ShowHit(IPDF_PageText& text) {
    std::vector<PageRect> rects(static_cast<size_t>(std::max(text.CountMatchRects(), 0)), PageRect{0, 0, 0, 0});
    for (size_t i = 0; i < rects.size(); ++i)
        text.GetMatchRect(static_cast<int>(i), &rects[i]);
    if (!rects.empty())
        view_.ShowSearchHit(page_, FirstLineOfMatch(rects));
    shownHit_ = true;
    shownPage_ = page_;
    shownMatchIndex_ = text.GetMatchIndex();
    // The hit is on screen: the document's hits are counted behind it, unless a count of
    // the document as it is now runs or ran already.
    if (!count_.IsCurrent())
        count_.Start(FindQuery{text_, matchCase_, wholeWord_});
    UpdatePosition();
}

void FindBarSearch::UpdatePosition() {
    if (!shownHit_)
        return;
    lastHit_ = {};
    lastHit_.page = shownPage_;
    if (!count_.IsCurrent())
        return;
    lastHit_.count = count_.Total();
    lastHit_.counted = count_.IsComplete() ? HitPosition::Count::kComplete : HitPosition::Count::kCounting;
    if (shownPage_ >= count_.PagesCounted())
        return;
    const std::vector<int>& onPage = count_.HitsOnPage(shownPage_);
    const auto at = std::find(onPage.begin(), onPage.end(), shownMatchIndex_);
    // With 7 hits before the page and onPage {4, 30, 95}, a match index of 30 gives 7 + 1 + 1 = 9.
    // An index not in the list leaves the number 0.
    if (at != onPage.end())
        lastHit_.number = count_.HitsBefore(shownPage_) + static_cast<int>(at - onPage.begin()) + 1;
}

FloatRect FirstLineOfMatch(const std::vector<PageRect>& rects) {
    if (rects.empty())
        return FloatRect{0, 0, 0, 0};
    FloatRect line{rects[0].left, rects[0].bottom, rects[0].right, rects[0].top};
    for (size_t i = 1; i < rects.size(); ++i) {
        const PageRect& next = rects[i];
        const float middle = (next.top + next.bottom) / 2;
        // A union from 10 to 50 across and 100 to 112 up takes in a rectangle that starts at 52
        // with its middle at 104; one with its middle at 90 ends the line.
        if (middle < line.bottom || next.left < line.right)
            break;
        line.left = std::min(line.left, next.left);
        line.bottom = std::min(line.bottom, next.bottom);
        line.right = std::max(line.right, next.right);
        line.top = std::max(line.top, next.top);
    }
    return line;
}
