#include "image_files.h"

#include <turbojpeg.h>

#include <vector>

#include "core/mupdf_guard.h"

namespace writer_test {

namespace {

std::vector<unsigned char> Pixels(int width, int height, int rgb) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(static_cast<unsigned char>(rgb >> 16));
        pixels.push_back(static_cast<unsigned char>(rgb >> 8));
        pixels.push_back(static_cast<unsigned char>(rgb));
    }
    return pixels;
}

}  // namespace

std::string JpegBytes(int width, int height, int rgb) {
    std::vector<unsigned char> pixels = Pixels(width, height, rgb);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::string bytes;
    if (tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0) == 0)
        bytes.assign(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

std::string PngBytes(int width, int height, int rgb) {
    fz_context* ctx = pdsdk::Ctx();
    fz_pixmap* pixmap = nullptr;
    fz_buffer* buffer = nullptr;
    std::vector<unsigned char> pixels = Pixels(width, height, rgb);
    pdsdk::TryMu(ctx, [&] {
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, nullptr, 0, width * 3, pixels.data());
        buffer = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
    });
    std::string bytes;
    if (buffer) {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        bytes.assign(reinterpret_cast<const char*>(data), size);
    }
    fz_drop_buffer(ctx, buffer);
    fz_drop_pixmap(ctx, pixmap);
    return bytes;
}

}  // namespace writer_test
