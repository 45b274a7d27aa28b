// Running the document tools as their callers do (load, run, save through a creator) and
// reading what they wrote with independent tools: qpdf's JSON, pdfimages, pdffonts, pdfinfo
// and pdftoppm.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "IPDF_Optimizer.h"

namespace tools_test {

namespace fs = std::filesystem;

// Every measure off.
PdfOptimizeOptions NoMeasures();

struct OptimizeRun {
    int code = -99;
    PdfOptimizeResult result{};
};

// Loads in (with the password, when one is given), runs Audit (apply false) or Optimize with
// the options and, when out is given, saves the document there (without object streams, so
// that every object can be read).
OptimizeRun RunOptimizer(const fs::path& in, const PdfOptimizeOptions& options, bool apply, const fs::path& out = {},
                         const std::string& password = "");

// Writes bytes to a new file named name in a fresh folder; its path.
fs::path WriteFixture(const std::string& name, const std::string& bytes);
// A path for an output file named name in a fresh folder.
fs::path OutputPath(const std::string& name);

// The objects of a file as qpdf gives them (qpdf --json=2): object "N 0 R" is the value of an
// object or the dictionary of a stream; "trailer" is the trailer.
class QpdfObjects {
public:
    explicit QpdfObjects(const fs::path& path);
    Json::Value Object(const std::string& ref) const;
    // Follows a reference value ("N 0 R") to its object; other values stand for themselves.
    Json::Value Resolve(const Json::Value& value) const;
    // The catalog's value at the key, resolved.
    Json::Value Catalog(const std::string& key = "") const;
    // The page dictionaries in order (qpdf's page list).
    std::vector<Json::Value> Pages() const;
    // The object number of each page, in order.
    std::vector<std::string> PageRefs() const;

private:
    Json::Value root_;
};

// One row of `pdfimages -list`.
struct ImageRow {
    int page = 0;
    int width = 0;
    int height = 0;
    std::string color;
    int bitsPerComponent = 0;
    std::string encoding;
};
std::vector<ImageRow> ListImages(const fs::path& path);

// One row of `pdffonts`: the font name and whether it is embedded.
struct FontRow {
    std::string name;
    std::string type;
    bool embedded = false;
};
std::vector<FontRow> ListFonts(const fs::path& path);

// A value of `pdfinfo` ("Pages", "Page size" ...), for page (1-based) when given.
std::string PdfInfo(const fs::path& path, const std::string& key, int page = 0);

// A page (1-based) rendered by pdftoppm at dpi, RGB.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};
Raster RenderPage(const fs::path& path, int page, int dpi);
// The mean difference of the samples of two rasters of one size (255 when the sizes differ).
double MeanDifference(const Raster& a, const Raster& b);

}  // namespace tools_test
