#include "engine/document-tools/tool_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "IPDF_Creator.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace tools_test {

PdfOptimizeOptions NoMeasures() { return PdfOptimizeOptions{}; }

OptimizeRun RunOptimizer(const fs::path& in, const PdfOptimizeOptions& options, bool apply, const fs::path& out,
                         const std::string& password) {
    OptimizeRun run;
    pelcaro_test::DocumentPtr document = save_test::Open(in, password);
    if (!document)
        return run;
    pelcaro_test::Released<IPDF_Optimizer> optimizer(PDSDK_NewOptimizer());
    run.code = apply ? optimizer->Optimize(document.get(), &options, &run.result, nullptr)
                     : optimizer->Audit(document.get(), &options, &run.result, nullptr);
    if (!out.empty()) {
        EXPECT_EQ(save_test::Save(document.get(), out, 0), kSaveDone) << out;
    }
    return run;
}

fs::path WriteFixture(const std::string& name, const std::string& bytes) {
    const fs::path path = pelcaro_test::NewTempFolder("fixture") / name;
    pelcaro_test::WriteFile(path, bytes);
    return path;
}

fs::path OutputPath(const std::string& name) { return pelcaro_test::NewTempFolder("output") / name; }

QpdfObjects::QpdfObjects(const fs::path& path) {
    std::string text;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", path.string()}, &text), 0) << path;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root_, &errors)) << errors;
}

Json::Value QpdfObjects::Object(const std::string& ref) const {
    for (const Json::Value& part : root_["qpdf"]) {
        const std::string key = ref == "trailer" ? ref : "obj:" + ref;
        if (!part.isMember(key))
            continue;
        const Json::Value& entry = part[key];
        if (entry.isMember("value"))
            return entry["value"];
        if (entry.isMember("stream"))
            return entry["stream"]["dict"];
    }
    return Json::Value();
}

Json::Value QpdfObjects::Resolve(const Json::Value& value) const {
    if (value.isString()) {
        const std::string text = value.asString();
        if (text.size() > 4 && text.compare(text.size() - 4, 4, " 0 R") == 0)
            return Object(text);
    }
    return value;
}

Json::Value QpdfObjects::Catalog(const std::string& key) const {
    const Json::Value catalog = Resolve(Object("trailer")["/Root"]);
    return key.empty() ? catalog : Resolve(catalog[key]);
}

std::vector<Json::Value> QpdfObjects::Pages() const {
    std::vector<Json::Value> pages;
    for (const std::string& ref : PageRefs())
        pages.push_back(Object(ref));
    return pages;
}

std::vector<std::string> QpdfObjects::PageRefs() const {
    std::vector<std::string> refs;
    for (const Json::Value& page : root_["pages"])
        refs.push_back(page["object"].asString());
    return refs;
}

namespace {

// The lines a listing command prints below its two header lines.
std::vector<std::string> TableLines(const std::vector<std::string>& command) {
    const std::string text = pelcaro_test::ToolOutput(command);
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    for (int index = 0; std::getline(in, line); ++index)
        if (index >= 2)
            lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<ImageRow> ListImages(const fs::path& path) {
    std::vector<ImageRow> rows;
    for (const std::string& line : TableLines({"pdfimages", "-list", path.string()})) {
        std::istringstream fields(line);
        ImageRow row;
        std::string num, type, components;
        if (fields >> row.page >> num >> type >> row.width >> row.height >> row.color >> components >>
            row.bitsPerComponent >> row.encoding)
            rows.push_back(row);
    }
    return rows;
}

std::vector<FontRow> ListFonts(const fs::path& path) {
    std::vector<FontRow> rows;
    // name, type (one or two words), encoding, then the yes/no columns emb, sub, uni.
    for (const std::string& line : TableLines({"pdffonts", path.string()})) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.size() < 7)
            continue;
        FontRow row;
        row.name = words[0];
        row.type = words[1];
        row.embedded = words[words.size() - 5] == "yes";
        rows.push_back(row);
    }
    return rows;
}

std::string PdfInfo(const fs::path& path, const std::string& key, int page) {
    std::vector<std::string> command = {"pdfinfo"};
    if (page > 0)
        command.insert(command.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    command.push_back(path.string());
    const std::string text = pelcaro_test::ToolOutput(command);
    // pdfinfo names the size of page n "Page    n size", the number right-aligned in four places.
    const std::string number = std::to_string(page);
    const std::string wanted =
        page > 0 && key == "Page size"
            ? "Page " + std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + " size"
            : key;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, wanted.size(), wanted) != 0 || line.size() <= wanted.size() || line[wanted.size()] != ':')
            continue;
        const size_t start = line.find_first_not_of(' ', wanted.size() + 1);
        return start == std::string::npos ? "" : line.substr(start);
    }
    return "";
}

Raster RenderPage(const fs::path& path, int page, int dpi) {
    const fs::path prefix = pelcaro_test::NewTempFolder("render") / "page";
    Raster raster;
    if (pelcaro_test::RunTool({"pdftoppm", "-f", std::to_string(page), "-l", std::to_string(page), "-r",
                               std::to_string(dpi), "-singlefile", path.string(), prefix.string()}) != 0)
        return raster;
    std::ifstream in(prefix.string() + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> raster.width >> raster.height >> maxValue;
    in.get();
    raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()), static_cast<std::streamsize>(raster.rgb.size()));
    return raster;
}

double MeanDifference(const Raster& a, const Raster& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

}  // namespace tools_test
