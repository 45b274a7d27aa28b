// Shared by the rendering tests: engine documents, bitmaps and MuPDF's own rendering.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "support/engine_handles.h"

namespace render_test {

using pelcaro_test::DocumentPtr;
template <typename T>
using Owned = pelcaro_test::Released<T>;

DocumentPtr OpenDocument(const std::filesystem::path& path, const std::string& password = {});

// The matrix and bitmap size `mutool draw` uses for a page at a resolution: the exact
// scale, the page's top-left corner at the origin, the size rounded outwards.
struct PagePlacement {
    Owned<IPDF_Matrix> matrix;
    int width = 0;
    int height = 0;
};
PagePlacement PlaceLikeMutool(IPDF_Page* page, int dpi);

// 24-bit pixels in R G B order, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Page pageIndex as `mutool draw` renders it at the resolution.
RgbImage MutoolDraw(const std::filesystem::path& pdf, int pageIndex, int dpi, const std::string& password = {});
RgbImage FromBitmap(const IPDF_DIBitmap& bitmap);

// How far two renderings of the same size are apart.
struct Difference {
    double meanAbsolute = 0;    // mean of the per-channel differences
    double strongFraction = 0;  // the fraction of pixels with a channel off by more than 64
};
Difference Compare(const RgbImage& a, const RgbImage& b);

// A PDF of the given objects, numbered from 1 (object 1 is the catalog), with its
// cross-reference table: for pages the builder cannot make.
std::string HandWrittenPdf(const std::vector<std::string>& objects);

// Every PDF of the shared corpus with its open password (empty when it has none).
struct CorpusFile {
    std::filesystem::path path;
    std::string password;
};
std::vector<CorpusFile> CorpusFiles();

}  // namespace render_test
