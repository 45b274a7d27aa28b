// Decoding a complete JPEG held in memory, at full size or scaled by 1/2, 1/4 or 1/8,
// and reading a JPEG's header.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pdf-extensions/jpeg_provider.h"
#include "pdf-extensions/jpeg_trap.h"

using pdsdk::jpeg::ErrorTrap;

// State of one decoder. cinfo.err points at trap and libjpeg reads straight from source, so the
// struct must stay at one address while the decompressor exists. It has no destructor that frees
// cinfo: a path that gives it up has to call DestroyDecompressor first.
struct FX_JpegDecoder {
    jpeg_decompress_struct cinfo{};
    ErrorTrap trap{};
    std::vector<uint8_t> source;  // the caller's bytes from the start-of-image marker on
    uint32_t skipped = 0;         // bytes before the start-of-image marker
    int imageWidth = 0;
    int imageHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    int ratio = 1;
    unsigned defaultDenominator = 1;
    bool colorTransform = false;
    int components = 0;
    int pitch = 0;
    std::vector<uint8_t> scanline;
    // created means that cinfo has to be destroyed; started means that decoding has begun, so
    // another pass needs a new decompressor.
    bool created = false;
    bool started = false;
};

namespace {

// Rounds a row up to a multiple of four bytes: 3 components at width 5 make 15 bytes, and (15 + 3)
// / 4 * 4 gives 16.
int RowPitch(int components, int width) { return (components * width + 3) / 4 * 4; }

void DestroyDecompressor(FX_JpegDecoder* d) {
    if (d->created)
        jpeg_destroy_decompress(&d->cinfo);
    d->created = false;
    d->started = false;
}

// Creates the decompressor over the decoder's bytes and reads the header. libjpeg errors
// long-jump to the trap the caller has set.
void OpenDecompressor(FX_JpegDecoder* d) {
    // The trap goes in first because jpeg_create_decompress can itself fail, and reports that
    // through err.
    d->cinfo.err = pdsdk::jpeg::InstallTrap(&d->trap);
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    jpeg_mem_src(&d->cinfo, d->source.data(), static_cast<unsigned long>(d->source.size()));
    if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK)
        pdsdk::jpeg::Fail(reinterpret_cast<j_common_ptr>(&d->cinfo), JERR_NO_IMAGE);
    // An Adobe marker overrides a false colorTransform from the caller. The flag stays set, so a
    // reopened decompressor picks the same output colours.
    if (d->cinfo.saw_Adobe_marker)
        d->colorTransform = true;
    // Three components stored without a colour transform are RGB already.
    if (d->cinfo.num_components == 3 && !d->colorTransform)
        d->cinfo.out_color_space = d->cinfo.jpeg_color_space;
}

// Opens the decompressor and keeps it only when the file has at least the requested
// components and width; fills the decoder's sizes at ratio 1.
bool OpenAndCheck(FX_JpegDecoder* d, int components, int width) {
    if (setjmp(d->trap.jump)) {
        DestroyDecompressor(d);
        return false;
    }
    OpenDecompressor(d);
    if (d->cinfo.num_components < components || static_cast<int>(d->cinfo.image_width) < width) {
        DestroyDecompressor(d);
        return false;
    }
    d->imageWidth = static_cast<int>(d->cinfo.image_width);
    d->imageHeight = static_cast<int>(d->cinfo.image_height);
    d->outputWidth = d->imageWidth;
    d->outputHeight = d->imageHeight;
    d->components = d->cinfo.num_components;
    d->defaultDenominator = d->cinfo.scale_denom;
    d->pitch = RowPitch(d->components, d->outputWidth);
    return true;
}

}  // namespace

FX_JpegDecoder* CFX_JpegTurboProvider::CreateDecoder(const uint8_t* data, uint32_t size, int width, int height,
                                                     int components, bool colorTransform) {
    if (!data || size == 0)
        return nullptr;
    auto d = std::make_unique<FX_JpegDecoder>();
    d->skipped = pdsdk::jpeg::StartOfImage(data, size);
    // The bytes are copied because libjpeg goes on reading them after this call returns, and
    // because the tail may be patched below, before the decompressor is opened.
    d->source.assign(data + d->skipped, data + size);
    // A stream cut short still decodes: its last two bytes become the end-of-image marker.
    if (d->source.size() >= 2 && !(d->source[d->source.size() - 2] == 0xFF && d->source.back() == 0xD9)) {
        d->source[d->source.size() - 2] = 0xFF;
        d->source.back() = 0xD9;
    }
    d->imageWidth = width;
    d->imageHeight = height;
    d->colorTransform = colorTransform;
    // On success the header's sizes have replaced the caller's. On failure OpenAndCheck has
    // already destroyed the decompressor, so only the struct is left to free.
    if (!OpenAndCheck(d.get(), components, width))
        return nullptr;
    return d.release();
}

void CFX_JpegTurboProvider::DestroyDecoder(FX_JpegDecoder* decoder) {
    if (!decoder)
        return;
    DestroyDecompressor(decoder);
    delete decoder;
}

void CFX_JpegTurboProvider::DownScale(FX_JpegDecoder* d, int destWidth, int destHeight) {
    if (!d)
        return;
    // The smaller quotient, taken down to 8, 4, 2 or 1, keeps both sides at least as large as
    // asked: 1000x800 for 300x200 gives min(3, 4) = 3, so ratio 2 and 500x400. A target larger
    // than the image gives 0 and leaves ratio 1. libjpeg gets the ratio at the next Rewind.
    const int r = std::min(d->imageWidth / std::max(destWidth, 1), d->imageHeight / std::max(destHeight, 1));
    d->ratio = r >= 8 ? 8 : r >= 4 ? 4 : r >= 2 ? 2 : 1;
    // Rounded up, as libjpeg rounds its scaled sizes: 1001 at ratio 2 gives 501.
    d->outputWidth = (d->imageWidth + d->ratio - 1) / d->ratio;
    d->outputHeight = (d->imageHeight + d->ratio - 1) / d->ratio;
    d->pitch = RowPitch(d->components, d->outputWidth);
}

bool CFX_JpegTurboProvider::Rewind(FX_JpegDecoder* d) {
    if (!d)
        return false;
    if (setjmp(d->trap.jump)) {
        DestroyDecompressor(d);
        return false;
    }
    // A decompressor that has only read its header is used as it stands. One that has started
    // cannot go back to the first row, and one lost to an error is gone, so both are opened anew
    // over the same source.
    if (d->started || !d->created) {
        DestroyDecompressor(d);
        OpenDecompressor(d);
    }
    d->cinfo.scale_num = 1;
    d->cinfo.scale_denom = d->defaultDenominator * static_cast<unsigned>(d->ratio);
    if (!jpeg_start_decompress(&d->cinfo))
        return false;
    d->started = true;
    const size_t rowBytes = static_cast<size_t>(d->cinfo.output_width) * d->cinfo.output_components;
    // The buffer holds the larger of libjpeg's row and the pitch, so libjpeg cannot write past it
    // and pitch bytes can be read from it.
    if (d->scanline.size() < std::max(rowBytes, static_cast<size_t>(d->pitch)))
        d->scanline.resize(std::max(rowBytes, static_cast<size_t>(d->pitch)));
    return static_cast<int>(d->cinfo.output_width) <= d->imageWidth;
}

// Rows share one buffer, so a row must be used or copied before the next call. Null comes back
// before a successful Rewind, after the last row and on a libjpeg error.
const uint8_t* CFX_JpegTurboProvider::GetNextLine(FX_JpegDecoder* d) {
    if (!d || !d->started)
        return nullptr;
    if (setjmp(d->trap.jump))
        return nullptr;
    JSAMPROW row = d->scanline.data();
    if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1)
        return nullptr;
    return d->scanline.data();
}

uint32_t CFX_JpegTurboProvider::GetSrcOffset(FX_JpegDecoder* d) {
    if (!d || !d->created || !d->cinfo.src)
        return 0;
    // With 10 bytes skipped, 100 in source and 30 unread, the offset is 10 + 70 = 80. The min
    // keeps the subtraction from wrapping below zero.
    const size_t unread = std::min(d->cinfo.src->bytes_in_buffer, d->source.size());
    return d->skipped + static_cast<uint32_t>(d->source.size() - unread);
}

void CFX_JpegTurboProvider::GetOutputSize(FX_JpegDecoder* d, int* width, int* height, int* pitch) {
    if (width)
        *width = d ? d->outputWidth : 0;
    if (height)
        *height = d ? d->outputHeight : 0;
    if (pitch)
        *pitch = d ? d->pitch : 0;
}

namespace {

// Lives on the heap in LoadInfo, outside the function that long-jumps, so its destructor still
// frees the decompressor and the profile after an error.
struct HeaderRead {
    jpeg_decompress_struct cinfo{};
    ErrorTrap trap{};
    bool created = false;
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;

    ~HeaderRead() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
        std::free(icc);
    }
};

bool ReadHeaderOnly(HeaderRead* r, const uint8_t* data, uint32_t size, bool wantIcc) {
    if (setjmp(r->trap.jump))
        return false;
    r->cinfo.err = pdsdk::jpeg::InstallTrap(&r->trap);
    jpeg_create_decompress(&r->cinfo);
    r->created = true;
    jpeg_mem_src(&r->cinfo, data, size);
    // libjpeg discards APP2 markers, which carry the ICC profile, unless told to keep them before
    // the header is read.
    if (wantIcc)
        jpeg_save_markers(&r->cinfo, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&r->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // A missing or unusable profile is no failure: the header still counts and the profile stays
    // empty.
    if (wantIcc && !jpeg_read_icc_profile(&r->cinfo, &r->icc, &r->iccLength)) {
        r->icc = nullptr;
        r->iccLength = 0;
    }
    return true;
}

}  // namespace

bool CFX_JpegTurboProvider::LoadInfo(const uint8_t* data, uint32_t size, FX_JpegInfo* info, bool wantIcc) {
    if (!data || size == 0 || !info)
        return false;
    const uint32_t skip = pdsdk::jpeg::StartOfImage(data, size);
    auto read = std::make_unique<HeaderRead>();
    if (!ReadHeaderOnly(read.get(), data + skip, size - skip, wantIcc))
        return false;
    const jpeg_decompress_struct& cinfo = read->cinfo;
    info->width = static_cast<int>(cinfo.image_width);
    info->height = static_cast<int>(cinfo.image_height);
    info->components = cinfo.num_components;
    info->bitsPerComponent = cinfo.data_precision;
    info->colorTransform = cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_YCCK;
    info->iccProfile.assign(read->icc, read->icc + read->iccLength);
    return true;
}
