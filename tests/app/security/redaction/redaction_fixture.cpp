#include "redaction_fixture.h"

#include <fstream>

#include "support/raw_pdf.h"

namespace redaction_test {

namespace {

std::string PhotoBytes() {
    std::string bytes;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const unsigned rgb = PhotoPixel(column, row);
            bytes += static_cast<char>((rgb >> 16) & 0xFF);
            bytes += static_cast<char>((rgb >> 8) & 0xFF);
            bytes += static_cast<char>(rgb & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

int Count(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

unsigned PhotoPixel(int column, int row) {
    return (static_cast<unsigned>(40 + column * 25) << 16) | (static_cast<unsigned>(30 + row * 25) << 8) | 0x80u;
}

std::string RedactionFixturePdf(const std::string& mediaBox, const std::string& cropBox, int rotate) {
    using pelcaro_test::RawPdf;
    using pelcaro_test::RawStream;
    const std::string content =
        "BT /F1 14 Tf 72 700 Td (HIDDENALPHA visible KEEPBETA) Tj ET\n"
        "BT /F1 14 Tf 72 600 Td (HIDDENALPHA again) Tj ET\n"
        "q 200 0 0 200 300 400 cm /Im1 Do Q\n"
        "q 1 0 0 RG 4 w 72 300 m 272 300 l S Q\n"
        "q 1 0 0 1 72 150 cm /Fm1 Do Q\n";
    const std::string form = "BT /F1 12 Tf 0 10 Td (FORMSECRET FORMKEEP) Tj ET\n";
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "]";
    if (!cropBox.empty())
        page += " /CropBox [" + cropBox + "]";
    if (rotate != 0)
        page += " /Rotate " + std::to_string(rotate);
    page += " /Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> >>"
            " /Contents 4 0 R /Annots [8 0 R] >>";
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        page,
        RawStream(content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        RawStream(PhotoBytes(), "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                                "/BitsPerComponent 8"),
        RawStream(form, "/Type /XObject /Subtype /Form /BBox [0 0 300 50] /Resources << /Font << /F1 5 0 R >> >>"),
        "<< /Type /Annot /Subtype /Square /Rect [60 690 200 720] /C [0 0 1] /Contents (ANNOTSECRET) >>",
    });
}

std::filesystem::path RedactionTest::OpenFixture(const std::string& pdf) {
    const std::filesystem::path source = pelcaro_test::NewTempFolder("redaction-source") / "a.pdf";
    std::ofstream(source, std::ios::binary) << pdf;
    folder_ = pelcaro_test::NewTempFolder("redaction");
    const std::filesystem::path path = folder_ / "a.pdf";
    pelcaro_test::CopyWritable(source, path);
    OpenFile(path);
    return path;
}

std::string RedactionTest::Output(const std::string& command) {
    std::string output;
    EXPECT_EQ(pelcaro_test::RunCommand(command, &output), 0) << command;
    return output;
}

}  // namespace redaction_test
