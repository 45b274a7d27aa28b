// The pixels a drawing device draws on, and MuPDF pixmaps over parts of them.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>
#include <vector>

class EngineBitmap;

namespace pdsdk {

// Pixels owned elsewhere: rows from the top in one of the IPDF_DIBitmap types.
struct PixelTarget {
    uint8_t* buffer = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int type = -1;
    uint8_t* alphaMask = nullptr;  // the separate mask of an RGBA bitmap, width bytes a row

    static PixelTarget Of(const EngineBitmap& bitmap);
    // The rectangle's pixels as a target of their own, sharing this one's rows; invalid when
    // the rectangle does not lie wholly inside or the pixels have a separate mask.
    PixelTarget Part(const fz_irect& rect) const;
    bool IsValid() const;
    fz_irect Bounds() const { return fz_make_irect(0, 0, width, height); }
};

// A MuPDF pixmap (B G R, or B G R A with premultiplied alpha) over a rectangle of a target,
// for MuPDF to draw on. Where the target's format differs, the window converts the pixels on
// the way in and writes the drawing back in the target's own format when it goes.
class TargetWindow {
public:
    TargetWindow(const PixelTarget& target, const fz_irect& rect);
    ~TargetWindow();
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;

    // Null when the rectangle is empty or MuPDF could not make the pixmap.
    fz_pixmap* Pixmap() const { return pixmap_; }

private:
    void ConvertIn();
    void WriteBack();

    PixelTarget target_;
    fz_irect rect_;
    fz_pixmap* pixmap_ = nullptr;
    std::vector<uint8_t> scratch_;  // the B G R A copy of an RGBA bitmap with a mask
};

// True when the format gives every pixel full alpha: no alpha byte and no mask.
bool IsOpaque(const PixelTarget& source);

// Copies the rectangle `from` of an opaque source onto the target with its top-left corner at
// (left, top), in the target's format (opaque there too). The caller clips both rectangles.
void CopyOpaquePixels(const PixelTarget& target, int left, int top, const PixelTarget& source, const fz_irect& from);

// A premultiplied B G R (A) copy of a bitmap, for MuPDF to draw; null when it is empty.
fz_pixmap* NewPixmapOf(fz_context* ctx, const EngineBitmap& bitmap);

}  // namespace pdsdk
