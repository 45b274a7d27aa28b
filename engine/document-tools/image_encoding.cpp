/*
 * Turns a decoded image into bytes for an image stream in separate steps. Drawing gives a pixmap
 * of the wanted size, which then goes either straight to the JPEG encoder or through a 1-bit
 * packing step to the fax encoder. The packing step and the fax encoder share one row layout, so
 * width and height must be the same in both calls. Failures come back as a null pixmap or an empty
 * vector, not as MuPDF exceptions from the guarded calls.
 */
#include "document-tools/image_encoding.h"

#include "pdf-extensions/jpeg_provider.h"

using namespace pdsdk;

namespace doctools {

namespace {

// Rounds up to whole bytes: 8 pixels take 1 byte, 9 take 2. The cast comes first so that adding 7
// cannot overflow an int.
size_t BitRowBytes(int width) { return (static_cast<size_t>(width) + 7) / 8; }

// Rows of one bit per pixel, each bit chosen by sampleBit from the pixel's components.
template <typename SampleBit>
std::vector<uint8_t> PackBits(fz_context* ctx, fz_pixmap* pixmap, SampleBit sampleBit) {
    const int width = fz_pixmap_width(ctx, pixmap);
    const int height = fz_pixmap_height(ctx, pixmap);
    const int n = fz_pixmap_components(ctx, pixmap);
    const ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const size_t rowBytes = BitRowBytes(width);
    // Starts at zero because the loop only sets bits; the padding at the end of each row stays 0.
    std::vector<uint8_t> bits(rowBytes * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Source rows are found by the stride, which may be larger than width times components;
        // output rows have no gap between them.
        const unsigned char* pixel = samples + y * stride;
        uint8_t* row = bits.data() + static_cast<size_t>(y) * rowBytes;
        // The leftmost pixel takes the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of the
        // row.
        for (int x = 0; x < width; ++x, pixel += n)
            if (sampleBit(pixel))
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return bits;
}

// Leaves out the square root, since only the order of two distances matters. The largest sum, 3 *
// 255 * 255 = 195075, fits an int.
int SquaredDistance(const unsigned char* rgb, const uint8_t (&colour)[3]) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int d = rgb[c] - colour[c];
        sum += d * d;
    }
    return sum;
}

}  // namespace

FzPixmapPtr DrawImageAt(fz_context* ctx, fz_image* image, int width, int height, fz_colorspace* colorspace) {
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    const bool drawn = TryMu(ctx, [&] {
        pixmap = fz_new_pixmap(ctx, colorspace, width, height, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pixmap, 255);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        // The image's unit square over the whole pixmap; the library puts the first row at
        // the top of the device.
        const fz_matrix ctm = fz_make_matrix(static_cast<float>(width), 0, 0, static_cast<float>(height), 0, 0);
        fz_fill_image(ctx, device, image, ctm, 1.0f, fz_default_color_params);
        // Closing ends the drawing and can throw, so it stays inside the guard; dropping the
        // device happens outside, on success and failure alike.
        fz_close_device(ctx, device);
    });
    fz_drop_device(ctx, device);
    // Owns the pixmap before the outcome is looked at, so a half-drawn one is freed by the reset.
    FzPixmapPtr result(pixmap);
    if (!drawn)
        result.reset();
    return result;
}

std::vector<uint8_t> EncodeJpeg(fz_context* ctx, fz_pixmap* pixmap, int quality) {
    const int width = fz_pixmap_width(ctx, pixmap);
    const int height = fz_pixmap_height(ctx, pixmap);
    const int n = fz_pixmap_components(ctx, pixmap);
    // The component count includes alpha, so the count alone would let two colorants plus alpha
    // pass as 3. CMYK, with 4, is refused here too.
    if ((n != 1 && n != 3) || fz_pixmap_alpha(ctx, pixmap))
        return {};
    FX_JpegSource source;
    source.width = width;
    source.height = height;
    // Declared outside the branch because source.pixels points into it until Encode has run.
    std::vector<uint8_t> bgr;
    if (n == 1) {
        // Grey samples are handed over without a copy, so the pitch is the pixmap's own stride.
        source.pixels = fz_pixmap_samples(ctx, pixmap);
        source.pitch = static_cast<int>(fz_pixmap_stride(ctx, pixmap));
        source.bitsPerPixel = 8;
    } else {
        // The encoder takes colour pixels in B G R order.
        const ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
        const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
        bgr.resize(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            const unsigned char* in = samples + y * stride;
            uint8_t* out = bgr.data() + static_cast<size_t>(y) * width * 3;
            for (int x = 0; x < width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        source.pixels = bgr.data();
        source.pitch = width * 3;
        source.bitsPerPixel = 24;
    }
    std::vector<uint8_t> jpeg;
    if (!EngineJpegProvider()->Encode(source, &jpeg, quality, nullptr, 0))
        jpeg.clear();
    return jpeg;
}

std::vector<uint8_t> GreyBits(fz_context* ctx, fz_pixmap* pixmap) {
    // The threshold is inclusive: 128 gives 1 and 127 gives 0.
    return PackBits(ctx, pixmap, [](const unsigned char* pixel) { return pixel[0] >= 128; });
}

std::vector<uint8_t> PaletteBits(fz_context* ctx, fz_pixmap* pixmap, const uint8_t (&palette)[2][3]) {
    return PackBits(ctx, pixmap, [&palette](const unsigned char* pixel) {
        // The comparison is strict, so a pixel equally far from both colours gets index 0, as does
        // every pixel when the two colours are equal.
        return SquaredDistance(pixel, palette[1]) < SquaredDistance(pixel, palette[0]);
    });
}

std::vector<uint8_t> EncodeFaxG4(fz_context* ctx, const std::vector<uint8_t>& bits, int width, int height) {
    // The compressor gets a bare pointer and reads whole rows, so the size is checked first: 9 x 2
    // pixels need 4 bytes. The sign tests come before the casts to size_t.
    if (width < 1 || height < 1 || bits.size() < BitRowBytes(width) * static_cast<size_t>(height))
        return {};
    fz_buffer* fax = nullptr;
    // The guard's result is not needed: fax stays null when compression throws.
    TryMu(ctx, [&] { fax = fz_compress_ccitt_fax_g4(ctx, bits.data(), width, height); });
    std::vector<uint8_t> out;
    if (fax) {
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, fax, &data);
        // Copied before the drop, because data points into the buffer's own storage.
        out.assign(data, data + length);
        fz_drop_buffer(ctx, fax);
    }
    return out;
}

}  // namespace doctools
