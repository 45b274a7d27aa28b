// Appearances made of a bitmap: the poster frame of rich media and the image of an
// AnnotationKit square, with the producer's data kept beside it.
#pragma once

#include <mupdf/pdf.h>

#include <cstdint>
#include <string>

namespace pdsdk::annot {

// The pixels of a bitmap: rows of pitch bytes, each pixel blue, green, red (and one byte
// more at 32 bits a pixel).
struct BitmapPixels {
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bytesPerPixel = 0;
    uint8_t* data = nullptr;

    bool Valid() const {
        return data && width > 0 && height > 0 && bytesPerPixel >= 3 && pitch >= width * bytesPerPixel;
    }
};

// /AP /N becomes a new form that draws the bitmap stretched over /Rect; false (nothing
// changed) without a usable /Rect or bitmap.
bool BuildPosterAppearance(pdf_document* doc, pdf_obj* dict, const BitmapPixels& bitmap);

// The AnnotationKit square: /Rect [x y x+w y+h], the bitmap (made linear in place, its dark
// pixels opaque and white ones transparent) as the appearance, and data kept under
// "AAPL:AKExtras".
void WriteKitSquare(pdf_document* doc, pdf_obj* dict, BitmapPixels& bitmap, const std::string& data, float x, float y,
                    float w, float h);
// The kept data: its length with a null buffer (or capacity -1), else the bytes copied (at
// most capacity) and the full length; 0 without "AAPL:AKExtras".
int ReadKitData(pdf_obj* dict, uint8_t* buffer, int capacity);

}  // namespace pdsdk::annot
