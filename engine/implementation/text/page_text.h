// PageTextImpl: the text of one page, its rectangles, runs and search.
#pragma once

#include <string>
#include <vector>

#include "IPDF_PageText.h"
#include "implementation/text/text_char_list.h"
#include "implementation/text/text_finder.h"

class PageImpl;

class PageTextImpl : public IPDF_PageText {
public:
    explicit PageTextImpl(PageImpl* page) : page_(page) {}

    // The object must have been created with new, and strings it handed out die with it.
    void Release() override { delete this; }
    int GetPageTextA(char* buffer, int* length) override;
    int GetPageTextW(char16_t* buffer, int* length) override;
    int Load() override;
    int LoadMarkingInventedSpaces() override;
    int IsLoaded() override { return loaded_ ? 1 : 0; }
    int CountChars() override;
    int GetCharIndexAtPos(float x, float y, float xTolerance, float yTolerance) override;
    int GetCharBox(int index, FloatPoint* topLeft, FloatPoint* bottomRight) override;
    int GetCharIndexByDirection(int index, int direction) override;
    const char16_t* GetRangeText(int a, int b) override;
    const char* GetRangeTextUtf8(int a, int b) override;
    int CountRects(int a, int b) override;
    int GetRect(int index, PageRect* rect) override;
    const char16_t* GetTextInRect(const PageRect* rect) override;
    const char* GetTextInRectUtf8(const PageRect* rect) override;
    int GetWordBreak(int index, int direction) override;
    void GetCharInfo(int index, PageCharInfo* info) override;
    int FindStart(const char16_t* text, int flags, int startIndex) override;
    int FindNext() override;
    int FindPrev() override;
    int GetMatchIndex() override;
    int GetMatchLength() override;
    int CountMatchRects() override;
    void GetMatchRect(int index, PageRect* rect) override;
    const char* GetTextAroundUtf8(int index, int reach) override;
    const char16_t* GetTextAround(int index, int reach) override;
    const char16_t* GetSentenceAt(int index, int* start, int* end) override;

private:
    // The page's text: the loaded characters, or a fresh reading when nothing is loaded.
    bool WholeText(std::u16string* out) const;
    std::u16string RangeText(int a, int b) const;
    std::u16string TextAround(int index, int reach) const;
    // The index must be valid, as it is used without a check; callers test it first.
    bool BelongsToRun(int index) const;
    const char16_t* Wide(std::u16string text);
    const char* Utf8(const std::u16string& text);

    // Borrowed, not deleted here. It is used again by each build and by whole-text calls made
    // before loading, so the page must still exist then.
    PageImpl* page_;
    // Holds the outcome of the latest build of chars_; the index-based methods test it before they
    // read the list.
    bool loaded_ = false;
    // Tells whether chars_ was built with invented spaces marked, so that repeated marking calls
    // do not read the page again.
    bool inventedMarked_ = false;
    pdsdk::text::CharList chars_;
    // Its matches are positions in the text of chars_, which is why their rectangles can be taken
    // from that list.
    pdsdk::text::TextFinder finder_;
    // Filled by CountRects and kept until the next call of it, whatever searches run in between.
    std::vector<fz_rect> rects_;
    std::u16string wideCache_;
    std::string utf8Cache_;
};
