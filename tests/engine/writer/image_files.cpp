/*
 * Builds small JPEG and PNG files in memory for tests. Both one-colour makers fill a pixel buffer
 * first; JPEG then goes through TurboJPEG and PNG through a MuPDF pixmap. A failed encoding gives
 * an empty string instead of an exception, so callers see it only by the missing bytes.
 */
#include "image_files.h"

#include <turbojpeg.h>

#include <vector>

#include "core/mupdf_guard.h"

namespace writer_test {

namespace {

// R, G, B (premultiplied by alpha, as MuPDF's pixmaps hold colour) and alpha when it is not -1.
std::vector<unsigned char> Pixels(int width, int height, int rgb, int alpha = -1) {
    std::vector<unsigned char> pixels;
    const int scale = alpha < 0 ? 255 : alpha;
    for (int i = 0; i < width * height; ++i) {
        // Integer division rounds down: 0xFF8000 with alpha 128 gives 128, 64, 0 and then the
        // alpha byte 128. Without alpha the scale is 255 and the colour stays as it is.
        for (const int shift : {16, 8, 0})
            pixels.push_back(static_cast<unsigned char>(((rgb >> shift) & 0xFF) * scale / 255));
        if (alpha >= 0)
            pixels.push_back(static_cast<unsigned char>(alpha));
    }
    return pixels;
}

}  // namespace

std::string JpegFromRgb(const std::vector<unsigned char>& rgb, int width, int height) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::string bytes;
    // A pitch of 0 means rows of width * 3 bytes without padding. TurboJPEG allocates the output
    // itself because jpeg starts as null, so it has to be released with tjFree. Full chroma
    // sampling and quality 95 keep the colours close to the input.
    if (tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0) == 0)
        bytes.assign(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

std::string JpegBytes(int width, int height, int rgb) { return JpegFromRgb(Pixels(width, height, rgb), width, height); }

std::string PngBytes(int width, int height, int rgb, int alpha) {
    fz_context* ctx = pdsdk::Ctx();
    fz_pixmap* pixmap = nullptr;
    fz_buffer* buffer = nullptr;
    // An alpha of 255 makes a plain three-channel PNG with no alpha channel at all.
    const bool withAlpha = alpha < 255;
    std::vector<unsigned char> pixels = Pixels(width, height, rgb, withAlpha ? alpha : -1);
    const int n = withAlpha ? 4 : 3;
    pdsdk::TryMu(ctx, [&] {
        // The pixmap uses the vector's memory without copying it, so pixels has to outlive the
        // pixmap.
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, nullptr, withAlpha ? 1 : 0, width * n,
                                         pixels.data());
        buffer = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
    });
    std::string bytes;
    if (buffer) {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        bytes.assign(reinterpret_cast<const char*>(data), size);
    }
    // Both drops accept null, so this also cleans up when either step above threw.
    fz_drop_buffer(ctx, buffer);
    fz_drop_pixmap(ctx, pixmap);
    return bytes;
}

}  // namespace writer_test
