// A document of three hundred pages of three shapes, so that no size the first page gives fits
// them all: Letter, Letter turned on its side every fifth page and a small page every seventh.
#pragma once

#include <filesystem>
#include <vector>

namespace pelcaro_test {

struct MixedPages {
    struct Size {
        int width;  // points
        int height;
    };
    std::filesystem::path file;
    std::vector<Size> sizes;  // of each page
};

// Made once per run.
const MixedPages& ThreeHundredMixedPages();

}  // namespace pelcaro_test
