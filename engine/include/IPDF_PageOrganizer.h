// Page-level changes on one document.
#pragma once

#include "pdsdk_types.h"

class IPDF_Document;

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
    virtual ~IPDF_PageOrganizer() = default;
};
