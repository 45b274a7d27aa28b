// The text of one page: characters and their boxes, hit testing, range rectangles, text in
// a rectangle, word and sentence ranges, and search. Made by IPDF_Page::CreatePageText; the
// caller releases it before the page.
//
// Character indexes count the page's characters in reading order, UTF-16 code units, with a
// generated CR LF after every line. Coordinates are page space (points, y upwards).
// Returned strings belong to the page text and stay valid until the next call that refills
// the same cache (wide or UTF-8), or until it is released.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

// The character flag of PageCharInfo.
enum PDSDK_PageCharFlag : uint32_t {
    kPageCharNormal = 0,
    kPageCharGenerated = 1,  // a line break the page text inserts; it has no box
    // A space the page text puts in a gap between glyphs where the page draws none; told
    // apart only once LoadMarkingInventedSpaces has read the page (until then such spaces
    // are normal).
    kPageCharInvented = 2,
};

struct PageCharInfo {
    uint16_t unicode;
    float originX;
    float originY;
    float left;
    float top;
    float right;
    float bottom;
    float fontSize;
    uint32_t flag;
};

// Flags of FindStart.
enum PDSDK_FindFlags : int {
    kFindMatchCase = 1,
    kFindWholeWord = 2,
};

class IPDF_PageText {
public:
    virtual void Release() = 0;
    // The page's text, every line followed by CR LF, as UTF-8 bytes. With a null buffer, a
    // null length or a length of -1 answers the full length; otherwise copies at most
    // *length bytes, without terminator, and answers the count copied.
    virtual int GetPageTextA(char* buffer, int* length) = 0;
    // The same in UTF-16 code units; positions equal the character indexes.
    virtual int GetPageTextW(char16_t* buffer, int* length) = 0;
    // Builds the character list; 1, or 0 when the page has no loaded PDF page.
    virtual int Load() = 0;
    // Load, with the invented spaces marked (reads the page twice); 1 or 0 as Load.
    virtual int LoadMarkingInventedSpaces() = 0;
    virtual int IsLoaded() = 0;
    virtual int CountChars() = 0;
    // The character at the point, or the nearest one within the tolerances; -1 when none.
    virtual int GetCharIndexAtPos(float x, float y, float xTolerance, float yTolerance) = 0;
    // Writes (min x, max y) and (max x, min y); 0 when the character has no box.
    virtual int GetCharBox(int index, FloatPoint* topLeft, FloatPoint* bottomRight) = 0;
    // Direction -1 and 1: previous and next character; -2 and 2: the line above and below.
    virtual int GetCharIndexByDirection(int index, int direction) = 0;
    // The characters from min(a, b) to max(a, b) inclusive.
    virtual const char16_t* GetRangeText(int a, int b) = 0;
    virtual const char* GetRangeTextUtf8(int a, int b) = 0;
    // Rectangles covering the range, one per line; they become the current rectangles.
    virtual int CountRects(int a, int b) = 0;
    virtual int GetRect(int index, PageRect* rect) = 0;
    virtual const char16_t* GetTextInRect(const PageRect* rect) = 0;
    virtual const char* GetTextInRectUtf8(const PageRect* rect) = 0;
    // Direction -1: the index just before the word holding index (-1 at the page start);
    // direction 1: the index just after it (the count at the page end).
    virtual int GetWordBreak(int index, int direction) = 0;
    // Fills the record; an index outside the page leaves it all zero.
    virtual void GetCharInfo(int index, PageCharInfo* info) = 0;
    // Prepares a search from startIndex (-1: from the end, for FindPrev); 1 when a match
    // lies in reach. FindNext and FindPrev then step through the matches.
    virtual int FindStart(const char16_t* text, int flags, int startIndex) = 0;
    virtual int FindNext() = 0;
    virtual int FindPrev() = 0;
    virtual int GetMatchIndex() = 0;
    virtual int GetMatchLength() = 0;
    virtual int CountMatchRects() = 0;
    // An index outside the list leaves the record unchanged.
    virtual void GetMatchRect(int index, PageRect* rect) = 0;
    virtual const char* GetTextAroundUtf8(int index, int reach) = 0;
    // The text around a character, at most reach characters each way, cut at separators.
    virtual const char16_t* GetTextAround(int index, int reach) = 0;
    // The run of text around index, up to the separators before and after it; null for an
    // index outside the page.
    virtual const char16_t* GetSentenceAt(int index, int* start, int* end) = 0;
    virtual ~IPDF_PageText() = default;
};
