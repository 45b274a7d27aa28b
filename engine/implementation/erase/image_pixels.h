// Clearing the pixels of an image that lie under rectangles, for erasing what they cover.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <vector>

class PdfImage;
class PageImageObject;

namespace pdsdk {

enum class PixelErase {
    kUntouched,  // no pixel lies under a rectangle
    kChanged,    // image holds the pixels that remain, the others transparent
    kAllGone,    // every visible pixel lay under a rectangle
    kFailed,     // the image cannot be decoded
};

// The image object's pixels outside the rectangles (in the object's list space) as a new
// image XObject of doc, with the cleared pixels transparent and their colour removed: they
// hold the colour of blank paper, so that a viewer that smooths the image while scaling it
// draws no dark seam along what was cleared. An image mask comes back as an image in the
// colour it was painted with.
PixelErase ErasePixels(pdf_document* doc, const PageImageObject& object, const std::vector<fz_rect>& rects,
                       std::shared_ptr<PdfImage>* image);

}  // namespace pdsdk
