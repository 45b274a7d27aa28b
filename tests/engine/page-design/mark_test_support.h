// Shared by the page-mark tests: an owning designer handle and a picture for image marks.
#pragma once

#include <filesystem>
#include <memory>

#include "IPDF_PageDesigner.h"

namespace mark_test {

struct DesignerDeleter {
    void operator()(IPDF_PageDesigner* designer) const {
        if (designer)
            designer->Destroy();
    }
};
using DesignerPtr = std::unique_ptr<IPDF_PageDesigner, DesignerDeleter>;

// A small opaque PNG of 40 by 30 pixels: a red square with a blue bar.
std::filesystem::path WritePicture();

}  // namespace mark_test
