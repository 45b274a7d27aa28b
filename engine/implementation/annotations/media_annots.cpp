/*
 * Gives annotations that show an icon or an image their appearance, and turns engine bitmaps into
 * the pixel description that the image builders take. The icon types redraw on each
 * GenerateAppearance call, while rich media draws its icon only as long as no normal appearance
 * exists. The image square takes picture, data and rectangle together in one call.
 */
#include "implementation/annotations/media_annots.h"

#include "IPDF_Annot.h"
#include "IPDF_DIBitmap.h"
#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/icon_appearance.h"

using namespace pdsdk::annot;

BitmapPixels PixelsOf(IPDF_DIBitmap* bitmap) {
    BitmapPixels pixels;
    if (!bitmap)
        return pixels;
    pixels.width = bitmap->GetWidth();
    pixels.height = bitmap->GetHeight();
    pixels.pitch = bitmap->GetPitch();
    // GetBpp counts bits, so 32 becomes 4 bytes per pixel.
    pixels.bytesPerPixel = bitmap->GetBpp() / 8;
    pixels.data = bitmap->GetBuffer();
    return pixels;
}

void FileAttachmentAnnot::GenerateAppearance() { BuildIconAppearance(Doc(), Dict(), kPaperclipIcon); }
void SoundAnnot::GenerateAppearance() { BuildIconAppearance(Doc(), Dict(), kSpeakerIcon); }
void MovieAnnot::GenerateAppearance() { BuildIconAppearance(Doc(), Dict(), kFilmIcon); }

int RichMediaAnnot::GetType() { return kAnnotRichMedia; }

void RichMediaAnnot::Move(float dx, float dy) {
    if (!Dict())
        return;
    const Box r = ReadRectRaw(Dict());
    WriteRect(Dict(), Box{r.left + dx, r.bottom + dy, r.right + dx, r.top + dy});
    GenerateAppearance();
}

void RichMediaAnnot::GenerateAppearance() {
    // A poster set earlier counts as a normal appearance, so Move can call this without replacing
    // it.
    if (Dict() && !NormalAppearance(Dict()))
        BuildIconAppearance(Doc(), Dict(), kFilmIcon);
}

void ImageSquareAnnot::SetAKExtras(IPDF_DIBitmap* bitmap, const uint8_t* data, int length, float x, float y,
                                   float width, float height) {
    BitmapPixels pixels = PixelsOf(bitmap);
    if (!Dict() || !Doc() || !pixels.Valid())
        return;
    // Null data or a length of 0 or less is passed on as empty bytes; the image is still written.
    const std::string bytes = data && length > 0 ? std::string(reinterpret_cast<const char*>(data), length) : "";
    WriteKitSquare(Doc(), Dict(), pixels, bytes, x, y, width, height);
}

int ImageSquareAnnot::GetAKExtras(uint8_t* buffer, int capacity) { return ReadKitData(Dict(), buffer, capacity); }
