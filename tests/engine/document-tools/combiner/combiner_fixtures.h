// Inputs for the combiner: image files written here, and PDFs with outlines.
#pragma once

#include <filesystem>
#include <string>

namespace combiner_test {

namespace fs = std::filesystem;

// A grey JPEG of width x height pixels.
fs::path WriteJpeg(const fs::path& path, int width, int height);
// An RGB PNG of width x height pixels.
fs::path WritePng(const fs::path& path, int width, int height);

// Three pages (612 x 792) with the outline A (children A1, A2, A3, leading to pages 0, 1
// and 2) and B (page 2).
std::string ThreePagesWithOutline();
// Five pages (300 x 400) whose outline uses every kind of destination: "FitR" [page 2
// /FitR 10 20 300 400] with the child "Child" [page 4 /Fit]; "XYZ" [0 /XYZ 72 720 0] by page
// number; "FitB" [1 /FitB]; "Keep" [page 0 /XYZ null null null]; "Remote" (a GoToR action);
// "Web" (a URI action); "Named" (the named destination "chapter": [page 3 /FitH 500]).
std::string FivePagesWithEveryDestination();

}  // namespace combiner_test
