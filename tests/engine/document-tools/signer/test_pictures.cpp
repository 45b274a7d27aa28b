#include "test_pictures.h"

#include <vector>

#include "engine/writer/image_files.h"

namespace signer_test {

std::string SignatureJpeg(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3, 255);
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 8; x < width * 7 / 8; ++x) {
            unsigned char* pixel = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = pixel[1] = 20;
            pixel[2] = 60;
        }
    return writer_test::JpegFromRgb(rgb, width, height);
}

}  // namespace signer_test
