// The engine's JPEG encoder over libjpeg-turbo: pixels of a bitmap written as a baseline JPEG
// at a chosen quality, with an ICC profile when one is given.
//
// JPEG data the engine reads (images of pages, image files) is decoded by MuPDF's own JPEG
// filter, so the provider has no decoding half.
//
// A libjpeg error inside an operation becomes its failure value; nothing aborts or exits.
// Use the engine's one provider: pdsdk::EngineJpegProvider(). It holds no state of its own,
// so it may be used from any thread.
#pragma once

#include <cstdint>
#include <vector>

// Pixels to encode, rows from the top: 8 bits per pixel grey, 24 or 32 bits per pixel in
// B G R (x) byte order, or 32 bits per pixel CMYK.
struct FX_JpegSource {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int bitsPerPixel = 0;
    bool cmyk = false;
    bool hasPalette = false;
};

class IFX_JpegProvider {
public:
    virtual void Release() = 0;

    // Encodes the pixels at quality 0-100 into out, embedding the ICC profile when given.
    // Refuses images under 8 bits per pixel and palette images.
    virtual bool Encode(const FX_JpegSource& source, std::vector<uint8_t>* out, int quality, const uint8_t* icc,
                        uint32_t iccLength) = 0;

    virtual ~IFX_JpegProvider() = default;
};

class JpegTurboProvider : public IFX_JpegProvider {
public:
    void Release() override { delete this; }
    bool Encode(const FX_JpegSource& source, std::vector<uint8_t>* out, int quality, const uint8_t* icc,
                uint32_t iccLength) override;
};

namespace pdsdk {

// The provider every JPEG the engine writes goes through; the engine owns it for its whole
// run, so callers never Release it.
IFX_JpegProvider* EngineJpegProvider();

}  // namespace pdsdk
