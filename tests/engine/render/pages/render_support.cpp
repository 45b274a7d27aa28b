/*
 * Gives the rendering tests two pictures of one page as packed R G B pixels and measures how far
 * apart they are. PlaceLikeMutool supplies the matrix and size for drawing with the engine, and
 * FromBitmap unpacks the result. MutoolDraw runs the external program and parses the image it
 * writes. A failed run or an unexpected format gives an empty image, which Compare scores as the
 * largest difference, not as a match. The remaining functions open, list or write the documents to
 * draw.
 */
#include "render_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pdsdk.h"
#include "implementation/page.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace render_test {

DocumentPtr OpenDocument(const std::filesystem::path& path, const std::string& password) {
    DocumentPtr document(PDSDK_NewDocument());
    int result = document->LoadFromFile(path.string().c_str(), 0);
    // The password is set only after a load has asked for one, and then the whole load is
    // repeated. With an empty password the first result stands and the caller gets null.
    if (result == kLoadPassword && !password.empty()) {
        document->SetPassword(password.c_str());
        result = document->LoadFromFile(path.string().c_str(), 0);
    }
    return result == kLoadSuccess ? std::move(document) : nullptr;
}

PagePlacement PlaceLikeMutool(IPDF_Page* page, int dpi) {
    const float scale = dpi / 72.0f;
    const pdsdk::PageGeometry geometry = dynamic_cast<PageImpl*>(page)->Geometry();
    // Page space to the rotated page with y upwards, then to pixels with y downwards.
    const fz_matrix m = fz_concat(geometry.pageMatrix, fz_make_matrix(scale, 0, 0, -scale, 0, geometry.height * scale));
    PagePlacement placement;
    placement.matrix.reset(PDSDK_NewMatrix(m.a, m.b, m.c, m.d, m.e, m.f));
    // Taking off 0.001 keeps float noise from adding a pixel: 612 points at 96 dpi are 816 pixels,
    // and 816.0001 would otherwise become 817.
    placement.width = static_cast<int>(std::ceil(geometry.width * scale - 0.001f));
    placement.height = static_cast<int>(std::ceil(geometry.height * scale - 0.001f));
    return placement;
}

namespace {

// Reads a binary PNM (P6 colour or P5 grey) as R G B.
RgbImage ReadPnm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte ends the header. Skipping more could swallow pixel bytes that
    // happen to look like whitespace.
    in.get();
    RgbImage image;
    if ((magic != "P6" && magic != "P5") || maxValue != 255)
        return image;
    const int channels = magic == "P6" ? 3 : 1;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * channels);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    // A grey sample is repeated in all three channels, so P5 and P6 images compare alike.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
        for (int c = 0; c < 3; ++c)
            image.rgb[i * 3 + c] = raw[i * channels + (channels == 3 ? c : 0)];
    return image;
}

}  // namespace

RgbImage MutoolDraw(const std::filesystem::path& pdf, int pageIndex, int dpi, const std::string& password) {
    const std::filesystem::path out = pelcaro_test::NewTempFolder("mutool") / "page.pnm";
    std::vector<std::string> command = {"mutool", "draw",      "-q", "-c", "rgb", "-r", std::to_string(dpi),
                                        "-o",     out.string()};
    if (!password.empty())
        command.insert(command.end(), {"-p", password});
    // mutool counts pages from 1, so index 0 asks for page 1.
    command.insert(command.end(), {pdf.string(), std::to_string(pageIndex + 1)});
    if (pelcaro_test::RunTool(command) != 0)
        return {};
    return ReadPnm(pelcaro_test::ReadFile(out));
}

RgbImage FromBitmap(const IPDF_DIBitmap& bitmap) {
    RgbImage image;
    image.width = bitmap.GetWidth();
    image.height = bitmap.GetHeight();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    const int bytes = bitmap.GetBpp() / 8;
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by the pitch, which may be larger than the bytes the pixels fill.
        const uint8_t* row = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch();
        // The bitmap holds blue first, so red comes from byte 2 and blue from byte 0. A fourth
        // byte, if present, is ignored.
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<size_t>(y) * image.width + x) * 3 + c] = row[x * bytes + 2 - c];
    }
    return image;
}

Difference Compare(const RgbImage& a, const RgbImage& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
        d.meanAbsolute = 255;
        d.strongFraction = 1;
        return d;
    }
    uint64_t total = 0;
    size_t strong = 0;
    const size_t pixels = static_cast<size_t>(a.width) * a.height;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(a.rgb[i * 3 + c] - b.rgb[i * 3 + c]);
            total += delta;
            worst = std::max(worst, delta);
        }
        // A pixel counts once, by its worst channel: differences of 70, 80 and 0 add 150 to the
        // total but one to strong.
        if (worst > 64)
            ++strong;
    }
    // With two pixels and a single channel off by 90, the mean is 90 / 6 = 15 and the strong
    // fraction 0.5.
    d.meanAbsolute = static_cast<double>(total) / (pixels * 3);
    d.strongFraction = static_cast<double>(strong) / pixels;
    return d;
}

std::string HandWrittenPdf(const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (const std::string& object : objects) {
        // The offset is taken before the object is appended, so it points at the object's number.
        // The count after the push is that number.
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + object + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The size includes entry 0, the head of the free list, so four objects give 5.
    const std::string size = std::to_string(offsets.size() + 1);
    pdf += "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // A cross-reference entry is exactly 20 bytes, including the space and newline at its end.
        // The last byte holds the terminator.
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

std::vector<CorpusFile> CorpusFiles() {
    std::vector<CorpusFile> files;
    for (const std::filesystem::path& path : pelcaro_test::CorpusPdfs()) {
        const bool encrypted = path.filename().string().find("password") != std::string::npos;
        files.push_back({path, encrypted ? "openpassword" : ""});
    }
    return files;
}

}  // namespace render_test
