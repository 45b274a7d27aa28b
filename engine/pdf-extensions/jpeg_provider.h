// The engine's JPEG codec: decoding with scaled output, header and ICC profile reading,
// incremental decoding of data that arrives in pieces, and encoding at a chosen quality,
// all over libjpeg-turbo.
//
// Every libjpeg error inside an operation becomes that operation's failure value (null,
// false, 0 bytes, or 1 from ReadHeader); nothing aborts or exits, and a context stays
// destroyable after a failure. A null context makes every operation fail.
//
// Use the engine's one provider: pdsdk::EngineJpegProvider(). It holds no state of its
// own, so it may be used from any thread; each context belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

// One decoding of a complete JPEG held in memory (CreateDecoder ... DestroyDecoder).
struct FX_JpegDecoder;
// One decoding of JPEG data supplied piece by piece (Start ... Finish).
struct FX_JpegProgressive;

// What the header of a JPEG says.
struct FX_JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;
    int bitsPerComponent = 0;
    bool colorTransform = false;      // YCbCr or YCCK data
    std::vector<uint8_t> iccProfile;  // assembled from the APP2 "ICC_PROFILE" chunks when asked for
};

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

    // A decoder over size bytes of a complete JPEG (garbage before the start-of-image marker
    // is skipped, a missing end-of-image marker supplied). Null unless the file has at least
    // the requested components and width. The caller's bytes are copied and never changed.
    virtual FX_JpegDecoder* CreateDecoder(const uint8_t* data, uint32_t size, int width, int height, int components,
                                          bool colorTransform) = 0;
    virtual void DestroyDecoder(FX_JpegDecoder* decoder) = 0;
    // Chooses the largest ratio of 1, 2, 4 or 8 that keeps the output at least the
    // destination size; takes effect at the next Rewind.
    virtual void DownScale(FX_JpegDecoder* decoder, int destWidth, int destHeight) = 0;
    // (Re)starts decoding at the chosen ratio.
    virtual bool Rewind(FX_JpegDecoder* decoder) = 0;
    // The next output row, valid until the next call; null at the end or on error.
    virtual const uint8_t* GetNextLine(FX_JpegDecoder* decoder) = 0;
    // How many source bytes the decoder has consumed.
    virtual uint32_t GetSrcOffset(FX_JpegDecoder* decoder) = 0;
    // The output size and row pitch at the chosen ratio.
    virtual void GetOutputSize(FX_JpegDecoder* decoder, int* width, int* height, int* pitch) = 0;

    // Reads only the header; the ICC profile only when wantIcc is set.
    virtual bool LoadInfo(const uint8_t* data, uint32_t size, FX_JpegInfo* info, bool wantIcc) = 0;

    // Encodes the pixels at quality 0-100 into out, embedding the ICC profile when given.
    // Refuses images under 8 bits per pixel and palette images.
    virtual bool Encode(const FX_JpegSource& source, std::vector<uint8_t>* out, int quality, const uint8_t* icc,
                        uint32_t iccLength) = 0;

    virtual FX_JpegProgressive* Start() = 0;
    virtual void Finish(FX_JpegProgressive* context) = 0;
    // Supplies (more) input; the bytes must stay valid until they are consumed.
    virtual void Input(FX_JpegProgressive* context, const uint8_t* data, uint32_t size) = 0;
    // 0 done, 2 more input needed, 1 error.
    virtual int ReadHeader(FX_JpegProgressive* context, int* width, int* height, int* components) = 0;
    virtual bool StartScanline(FX_JpegProgressive* context, int scaleDenominator) = 0;
    // True when one row was read into row.
    virtual bool ReadScanline(FX_JpegProgressive* context, uint8_t* row) = 0;
    // Bytes of the last input not consumed yet; next is set only when some are left.
    virtual uint32_t GetAvailInput(FX_JpegProgressive* context, const uint8_t** next) = 0;

    virtual ~IFX_JpegProvider() = default;
};

class CFX_JpegTurboProvider : public IFX_JpegProvider {
public:
    void Release() override { delete this; }
    FX_JpegDecoder* CreateDecoder(const uint8_t* data, uint32_t size, int width, int height, int components,
                                  bool colorTransform) override;
    void DestroyDecoder(FX_JpegDecoder* decoder) override;
    void DownScale(FX_JpegDecoder* decoder, int destWidth, int destHeight) override;
    bool Rewind(FX_JpegDecoder* decoder) override;
    const uint8_t* GetNextLine(FX_JpegDecoder* decoder) override;
    uint32_t GetSrcOffset(FX_JpegDecoder* decoder) override;
    void GetOutputSize(FX_JpegDecoder* decoder, int* width, int* height, int* pitch) override;
    bool LoadInfo(const uint8_t* data, uint32_t size, FX_JpegInfo* info, bool wantIcc) override;
    bool Encode(const FX_JpegSource& source, std::vector<uint8_t>* out, int quality, const uint8_t* icc,
                uint32_t iccLength) override;
    FX_JpegProgressive* Start() override;
    void Finish(FX_JpegProgressive* context) override;
    void Input(FX_JpegProgressive* context, const uint8_t* data, uint32_t size) override;
    int ReadHeader(FX_JpegProgressive* context, int* width, int* height, int* components) override;
    bool StartScanline(FX_JpegProgressive* context, int scaleDenominator) override;
    bool ReadScanline(FX_JpegProgressive* context, uint8_t* row) override;
    uint32_t GetAvailInput(FX_JpegProgressive* context, const uint8_t** next) override;
};

namespace pdsdk {

// The provider every JPEG operation of the engine goes through; the engine owns it for its
// whole run, so callers never Release it.
IFX_JpegProvider* EngineJpegProvider();

}  // namespace pdsdk
