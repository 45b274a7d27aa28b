// The photo book: image files laid out on the pages of a new document in a grid of cells, one
// image per cell, each fitted into its cell and clipped to the cell's rounded rectangle.
#pragma once

#include "pdsdk_types.h"

class IPDF_Document;
class IPDF_Progress;

// The grid on every page of a photo book; lengths in points.
struct PDSDK_PhotoBookLayout {
    float pageWidth;
    float pageHeight;
    int columns;
    int rows;
    float marginX;
    float marginY;
    float spacingX;
    float spacingY;
    // Width over height of an image whose size is unknown.
    float defaultAspect;
};

class IPDF_PhotoBookCreator {
public:
    virtual void Release() = 0;
    virtual void SetLayout(const PDSDK_PhotoBookLayout& layout) = 0;
    // A path in UTF-8 and the image's size in pixels (0 when unknown).
    virtual void AddImageUtf8(const char* path, int width, int height) = 0;
    virtual void AddImage(const char16_t* path, int width, int height) = 0;
    // Lays the images out in a new document (a second call makes a fresh one); nothing is made
    // without images or without cells. The progress object may cancel between images.
    virtual void Build(IPDF_Progress* progress) = 0;
    // The document built; with take nonzero the caller owns it (closing and releasing it),
    // else it stays with the creator. Null when none was built.
    virtual IPDF_Document* DetachDocument(int take) = 0;

protected:
    virtual ~IPDF_PhotoBookCreator() = default;
};
