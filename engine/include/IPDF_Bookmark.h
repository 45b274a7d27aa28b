// The document outline: a tree object that walks and edits it, and one item of it.
#pragma once

#include <cstdint>

class IPDF_Document;

// Fit types of PDSDK_Destination.
enum PDSDK_FitType : int32_t {
    kFitUnknown = 0,
    kFitXYZ = 1,
    kFitFit = 2,
    kFitH = 3,
    kFitV = 4,
    kFitR = 5,
    kFitB = 6,
    kFitBH = 7,
    kFitBV = 8,
};

struct PDSDK_Destination {
    int32_t pageIndex;
    int32_t fitType;    // PDSDK_FitType
    float coordinate1;  // XYZ, FitV, FitR: left; FitH: top
    float coordinate2;  // XYZ: top; FitR: bottom
    float coordinate3;  // XYZ: zoom; FitR: right
    float coordinate4;  // FitR: top
};

class IPDF_Bookmark {
public:
    virtual void Release() = 0;
    // Owned by the item; valid until the same call runs again or the item is released.
    virtual const char16_t* GetTitle() = 0;
    virtual const char* GetTitleUtf8() = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void SetTitleW(const char16_t* title) = 0;
    // Red in bits 0-7, green 8-15, blue 16-23.
    virtual uint32_t GetColor() = 0;
    // Red in bits 16-23, green 8-15, blue 0-7.
    virtual void SetColor(uint32_t rgb) = 0;
    // 1 italic, 2 bold.
    virtual int GetStyle() = 0;
    virtual void SetStyle(int flags) = 0;
    virtual void GetDest(PDSDK_Destination* dest, IPDF_Document* document) = 0;
    virtual void SetDest(const PDSDK_Destination* dest, IPDF_Document* document) = 0;
    virtual ~IPDF_Bookmark() = default;
};

// Every item answered is a new IPDF_Bookmark that the caller releases.
class IPDF_BookmarkTree {
public:
    virtual void Release() = 0;
    // The first child of parent, or of the outline root for null.
    virtual IPDF_Bookmark* GetFirstChild(IPDF_Bookmark* parent) = 0;
    virtual IPDF_Bookmark* GetNextSibling(IPDF_Bookmark* item) = 0;
    // Inserts under parent directly after `after` (first child when null); a given `after`
    // decides the parent.
    virtual IPDF_Bookmark* InsertBookmark(const char* title, IPDF_Bookmark* parent, IPDF_Bookmark* after) = 0;
    virtual IPDF_Bookmark* InsertBookmarkW(const char16_t* title, IPDF_Bookmark* parent, IPDF_Bookmark* after) = 0;
    // Nonzero when the item stands at its new place. Moving an item under itself or one of
    // its descendants changes nothing and answers 0.
    virtual int MoveBookmark(IPDF_Bookmark* item, IPDF_Bookmark* parent, IPDF_Bookmark* after) = 0;
    // Unlinks the item with its children; the item stays readable.
    virtual void RemoveBookmark(IPDF_Bookmark* item) = 0;
    virtual ~IPDF_BookmarkTree() = default;
};
