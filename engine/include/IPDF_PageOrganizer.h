// Page-level changes on one document.
#pragma once

#include "pdsdk_types.h"

class IPDF_Document;
class IPDF_Progress;

// Page dictionaries held as they are while they are out of the page tree, so that the very
// same pages can go back: outline entries, links and form fields that refer to a page lead
// to it again. Made by IPDF_PageOrganizer::HoldPages, released by its caller.
class IPDF_HeldPages {
public:
    virtual void Release() = 0;
    virtual int GetCount() = 0;

protected:
    virtual ~IPDF_HeldPages() = default;
};

class IPDF_PageOrganizer {
public:
    virtual void Release() = 0;
    // A page at index whose MediaBox and CropBox are [0 0 width height].
    virtual void InsertBlankPage(int index, float width, float height) = 0;
    // Copies the listed source pages so that the k-th lands at destination + k.
    virtual void ImportPages(int destination, IPDF_Document* source, const int* indexes, int count) = 0;
    virtual void DeletePages(int start, int count) = 0;
    // Page start + i takes the content of source page indexes[i], for i below both counts.
    virtual void ReplacePages(int start, int count, IPDF_Document* source, const int* indexes, int indexCount) = 0;
    // Exchanges the positions of two pages.
    virtual void MovePage(int first, int second) = 0;
    // Appends copies of the listed pages to the receiver and gives it fresh document information.
    virtual void ExtractPages(const int* indexes, int count, IPDF_Document* receiver) = 0;
    // Moves the listed pages, keeping their order, to the place before the page at position.
    virtual void MovePages(int position, const int* indexes, int count) = 0;
    virtual void SetPageRotation(int index, int quarterTurns) = 0;
    virtual void SetPageMediaBox(int index, PageRect box) = 0;
    virtual void SetPageCropBox(int index, PageRect box) = 0;
    // Holds the pages start .. start + count - 1; null when one of them is outside.
    virtual IPDF_HeldPages* HoldPages(int start, int count) = 0;
    // 1 when the held pages can go back into the document as it is now. Once the document
    // was read again from the file it was saved to, each held page is looked up where that
    // file refers to it; a page nothing referred to was left out of the file, and then 0.
    virtual int FollowHeldPages(IPDF_HeldPages* pages) = 0;
    // Puts the held pages back, in their order, from index; 1 when done, 0 (nothing changed)
    // when FollowHeldPages answers 0 or index is outside 0 .. the page count.
    virtual int RestorePages(int index, IPDF_HeldPages* pages) = 0;
    // Page indexes[k] takes what source page k draws: its content, resources, group and piece
    // dictionary, and the page-mark annotations of the source in place of its own. Its other
    // annotations stay the very same objects. Pages outside either document are skipped.
    virtual void RestorePageDrawing(const int* indexes, int count, IPDF_Document* source) = 0;
    // Copies the listed source pages in one operation, the k-th going in at places[k] (a place
    // counts the pages there are once the ones before it went in), so that links among them
    // lead to the copies as with ImportPages. progress (may be null) is asked before each page
    // is copied and then told how many are under way; once it cancels, no further page is
    // copied and the document is only fit to be released.
    virtual void ImportPagesAt(const int* places, IPDF_Document* source, const int* indexes, int count,
                               IPDF_Progress* progress) = 0;
    virtual ~IPDF_PageOrganizer() = default;
};
