/*
 * Makes the picture that page-mark tests use for image marks: it fills a pixel buffer through
 * MuPDF inside one guarded call, saves it as a PNG in a new temporary folder and returns the path.
 */
#include "engine/page-design/mark_test_support.h"

#include <string>

#include "core/mupdf_guard.h"
#include "support/test_env.h"

namespace mark_test {

std::filesystem::path WritePicture() {
    const std::filesystem::path path = pelcaro_test::NewTempFolder("picture") / "stamp.png";
    fz_context* ctx = pdsdk::Ctx();
    // Declared outside the guarded call so that it can be dropped afterwards even if saving
    // failed; MuPDF accepts a null pixmap there.
    fz_pixmap* pixmap = nullptr;
    const std::string target = path.string();
    pdsdk::TryMu(ctx, [&] {
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), 40, 30, nullptr, 0);
        unsigned char* p = fz_pixmap_samples(ctx, pixmap);
        // Three bytes a pixel without alpha, and rows of 40 * 3 = 120 bytes without padding, so
        // one running pointer covers the picture. Rows 0 to 9 are blue, 10 to 29 red.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x, p += 3) {
                p[0] = y < 10 ? 0 : 220;
                p[1] = 30;
                p[2] = y < 10 ? 200 : 40;
            }
        fz_save_pixmap_as_png(ctx, pixmap, target.c_str());
    });
    fz_drop_pixmap(ctx, pixmap);
    return path;
}

}  // namespace mark_test
