// Saving damaged documents: a save never takes the process down, and never puts a file
// without the document's pages in the target's place.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/save/saved_pdf.h"
#include "pdf-extensions/jpeg_provider.h"
#include "pdsdk.h"
#include "support/param_names.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

const std::string kContent = "BT /F1 24 Tf 10 40 Td (Kept) Tj ET";

// A one-page file whose content stream (object 4) has the given /Length entry; objects from
// 6 on are the extra ones.
std::string PageWithContentLength(const std::string& lengthEntry, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< " + lengthEntry + " >>\nstream\n" + kContent + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return RawPdf(objects);
}

struct LengthCase {
    const char* name;
    std::string pdf;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class HostileStreamLength : public ::testing::TestWithParam<LengthCase> {};

}  // namespace

TEST_P(HostileStreamLength, SavesWithTheStreamIntact) {
    const auto folder = NewTempFolder("length");
    const auto source = folder / "source.pdf";
    WriteFile(source, GetParam().pdf);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    for (const uint32_t flags : {0u, 12u}) {
        const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
        ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
        EXPECT_EQ(QpdfCheck(target), 0) << flags;
        EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"}) << flags;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostileStreamLength,
    ::testing::Values(LengthCase{"refers to its own stream", PageWithContentLength("/Length 4 0 R")},
                      LengthCase{"refers to a stream that refers back",
                                 PageWithContentLength("/Length 6 0 R", {"<< /Length 4 0 R >>\nstream\nx\nendstream"})},
                      LengthCase{"refers to a dictionary", PageWithContentLength("/Length 6 0 R", {"<< /Up 4 0 R >>"})},
                      LengthCase{"refers to a number", PageWithContentLength("/Length 6 0 R", {"34"})},
                      LengthCase{"negative", PageWithContentLength("/Length -5")}),
    CaseName());

namespace {

// A file whose trailer names no catalog and whose catalog is gone: nothing finds its page tree.
std::string WithoutRoot(std::string pdf) {
    const std::string root = " /Root 1 0 R";
    pdf.erase(pdf.rfind(root), root.size());
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    pdf.replace(pdf.find(catalog), catalog.size(), std::string(catalog.size(), ' '));
    return pdf;
}

// A file whose catalog names a page tree that is not there.
std::string WithLostTree(std::string pdf) {
    const std::string tree = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    pdf.replace(pdf.find(tree), tree.size(), std::string(tree.size(), ' '));
    return pdf;
}

// A file whose page object does not say it is one: nothing finds it by its type.
std::string WithoutPageType(std::string pdf) {
    const std::string type = "/Type /Page ";
    pdf.replace(pdf.find(type), type.size(), std::string(type.size(), ' '));
    return pdf;
}

// Whether the file still holds the page's content somewhere, read through qpdf with every
// object kept and every stream decoded.
bool HoldsKeptContent(const std::filesystem::path& file) {
    const auto decoded = file.string() + ".qdf";
    if (pelcaro_test::RunTool(
            {"qpdf", "--qdf", "--object-streams=disable", "--preserve-unreferenced", file.string(), decoded}) > 3)
        return false;
    return ReadFile(decoded).find(kContent) != std::string::npos;
}

}  // namespace

// A file that lost its page tree, and with it every page object that could be found, opens as
// a document without pages and saves as one: the written file is sound, and what the lost tree
// cut off is still in it for a repair tool.
TEST(SaveWithoutPageTree, WritesASoundEmptyDocumentKeepingWhatWasCutOff) {
    const struct {
        const char* name;
        std::string pdf;
    } cases[] = {
        {"no catalog", WithoutRoot(WithoutPageType(PageWithContentLength("/Length 34")))},
        {"no page tree", WithLostTree(WithoutPageType(PageWithContentLength("/Length 34")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("no-page-tree");
        const auto source = folder / "damaged.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), 0);
        for (const uint32_t flags : {0u, 1u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target), 0) << flags;
            EXPECT_TRUE(HoldsKeptContent(target)) << flags;
            DocumentPtr saved = Open(target);
            ASSERT_TRUE(saved) << flags;
            EXPECT_EQ(saved->GetPageCount(), 0) << flags;
        }
        // Saved over itself and again: still nothing lost.
        ASSERT_EQ(Save(document.get(), source), kSaveDone);
        ASSERT_EQ(Save(document.get(), source), kSaveDone);
        EXPECT_TRUE(HoldsKeptContent(source));
    }
}

// A metadata stream whose data cannot be decoded does not stop a save: the stream is kept
// as it is and the pages are written.
TEST(SaveDamagedMetadata, TheStreamIsKeptAndThePagesWritten) {
    const std::string pdf = RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        RawStream(kContent),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        RawStream("not deflated at all", "/Type /Metadata /Subtype /XML /Filter /FlateDecode"),
    });
    const auto folder = NewTempFolder("broken-metadata");
    const auto source = folder / "source.pdf";
    WriteFile(source, pdf);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    for (const uint32_t flags : {0u, 12u}) {
        const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
        ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
        EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"}) << flags;
    }
}

namespace {

// A page tree listing the given entry before the one page of PageWithContentLength, with a
// count of two; objects from 6 on are the extra ones.
std::string TreeWithUnreadableKid(const std::string& kid, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kid + " 3 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        RawStream(kContent),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return RawPdf(objects);
}

}  // namespace

// A page-tree entry that cannot be read is no page: the document opens with the pages that
// can be, and every save writes a tree that lists and counts only those.
TEST(SaveUnreadablePageEntry, IsLeftOutOfTheTreeAndTheCount) {
    const struct {
        const char* name;
        std::string pdf;
    } cases[] = {
        {"missing object", TreeWithUnreadableKid("9 0 R")},
        {"null", TreeWithUnreadableKid("null")},
        {"number", TreeWithUnreadableKid("7")},
        {"object holding a number", TreeWithUnreadableKid("6 0 R", {"42"})},
        {"inner node of unreadable kids",
         TreeWithUnreadableKid("6 0 R", {"<< /Type /Pages /Parent 2 0 R /Kids [null 9 0 R] /Count 2 >>"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("unreadable-kid");
        const auto source = folder / "source.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), 1);
        for (const uint32_t flags : {0u, 1u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target), 0) << flags;
            EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"}) << flags;
        }
    }
}

// An encrypted file with junk before its header, which MuPDF opens by repairing it, saves
// with its own security: the copy opens with the same password.
TEST(SaveRepairedEncryptedFile, KeepsItsSecurity) {
    const struct {
        const char* file;
        const char* password;
    } cases[] = {
        {"rc4-junk-before-header.pdf", ""},
        {"rc4-password-junk-before-header.pdf", "user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DocumentPtr document = Open(TestDataDir() / c.file, c.password);
        ASSERT_TRUE(document);
        const auto folder = NewTempFolder("repaired-encrypted");
        for (const uint32_t flags : {0u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target, c.password), 0) << flags;
            EXPECT_EQ(PageWords(target, c.password), std::vector<std::string>{"Kept"}) << flags;
            EXPECT_NE(ReadFile(target).find("/Encrypt"), std::string::npos) << flags;
        }
    }
}

// Objects that cannot be read read as nothing: a file whose objects are listed in an object
// stream that is not one (the compressed cross-reference stream itself) or in one cut short
// opens without them, and every save writes them as null where the writer would give up. (The
// stream cut short loses the catalog and page tree it holds, but not the page before the cut:
// that is found by its object.)
TEST(SaveUnreadableObjects, AreWrittenAsNull) {
    const struct {
        const char* file;
        int pages;
    } cases[] = {
        {"font-in-xref-stream.pdf", 1},
        {"xref-stream-listing-itself.pdf", 1},
        {"page-in-xref-stream.pdf", 0},
        {"object-stream-cut-short.pdf", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DocumentPtr document = Open(TestDataDir() / c.file);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetPageCount(), c.pages);
        const auto folder = NewTempFolder("unreadable-objects");
        for (const uint32_t flags : {0u, 12u}) {
            const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(target), 0) << flags;
            DocumentPtr saved = Open(target);
            ASSERT_TRUE(saved) << flags;
            EXPECT_EQ(saved->GetPageCount(), c.pages) << flags;
        }
    }
}

namespace {

// A file without a cross-reference table, which MuPDF opens by repairing it: the page's font
// (object 5) and one more object numbered 0 lie in the object stream 6.
std::string ObjectZeroInObjectStream() {
    return RawPdfWithoutXref({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
         "/Resources << /Font << /F1 5 0 R >> >> >>"},
        {4, RawStream(kContent)},
        {6, RawObjectStream({{5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}, {0, "<< /Stray true >>"}})},
    });
}

std::string Deflated(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(size);
    return out;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex + ">";
}

enum class JpegWrapping { kHex, kDeflated };

// A page filled with a dark grey JPEG image, its data wrapped in hex or deflated and written
// with the given filter entries, under the word "Kept".
std::string DarkImagePage(JpegWrapping wrapping, const std::string& filterEntries) {
    constexpr int kPixels = 16;
    const std::vector<uint8_t> pixels(kPixels * kPixels * 3, 40);
    std::vector<uint8_t> encoded;
    pdsdk::EngineJpegProvider()->Encode(FX_JpegSource{pixels.data(), kPixels, kPixels, kPixels * 3, 24}, &encoded, 90,
                                        nullptr, 0);
    const std::string jpeg(encoded.begin(), encoded.end());
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> /XObject << /Im0 6 0 R >> >> >>",
        RawStream("q 200 0 0 100 0 0 cm /Im0 Do Q " + kContent),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        RawStream(wrapping == JpegWrapping::kHex ? Hex(jpeg) : Deflated(jpeg),
                  "/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceRGB "
                  "/BitsPerComponent 8 " +
                      filterEntries),
    });
}

// The grey level (0 black, 255 white) at the centre of the first page, as poppler draws it;
// -1 when it cannot be drawn.
int CentreGrey(const std::filesystem::path& file) {
    const auto drawn = file.string() + ".pgm";
    if (pelcaro_test::RunTool({"pdftoppm", "-q", "-gray", "-r", "18", "-f", "1", "-l", "1", "-singlefile",
                               file.string(), file.string()}) != 0)
        return -1;
    std::istringstream in(ReadFile(drawn));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t centre = static_cast<size_t>(height / 2) * width + width / 2;
    if (magic != "P5" || maximum != 255 || centre >= pixels.size())
        return -1;
    return static_cast<unsigned char>(pixels[centre]);
}

struct WriterRefusalCase {
    const char* name;
    std::string pdf;
    bool darkImage;  // the page shows the dark image
};

void PrintTo(const WriterRefusalCase& c, std::ostream* os) { *os << c.name; }

class SaveWhatTheWriterRefused : public ::testing::TestWithParam<WriterRefusalCase> {};

}  // namespace

// Files that open and draw, but whose objects MuPDF's writer would give up on, save whole:
// the copy passes qpdf's check and draws what the file drew.
TEST_P(SaveWhatTheWriterRefused, SavesAndDrawsAsBefore) {
    const auto folder = NewTempFolder("writer-refusal");
    const auto source = folder / "source.pdf";
    WriteFile(source, GetParam().pdf);
    DocumentPtr document = Open(source);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetPageCount(), 1);
    if (GetParam().darkImage) {
        ASSERT_LT(CentreGrey(source), 100);
    }
    for (const uint32_t flags : {0u, 1u, 12u}) {
        const auto target = folder / ("saved-" + std::to_string(flags) + ".pdf");
        ASSERT_EQ(Save(document.get(), target, flags), kSaveDone) << flags;
        EXPECT_EQ(QpdfCheck(target), 0) << flags;
        EXPECT_EQ(PageWords(target), std::vector<std::string>{"Kept"}) << flags;
        if (GetParam().darkImage) {
            const int grey = CentreGrey(target);
            EXPECT_TRUE(grey >= 0 && grey < 100) << flags << ": " << grey;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SaveWhatTheWriterRefused,
    ::testing::Values(
        WriterRefusalCase{"object zero in an object stream", ObjectZeroInObjectStream(), false},
        WriterRefusalCase{"no parameters for hex and JPEG",
                          DarkImagePage(JpegWrapping::kHex, "/Filter [/ASCIIHexDecode /DCTDecode] /DecodeParms []"),
                          true},
        WriterRefusalCase{"parameters for one of hex and JPEG",
                          DarkImagePage(JpegWrapping::kHex, "/Filter [/AHx /DCTDecode] /DecodeParms [null]"), true},
        WriterRefusalCase{
            "parameters for each of hex and JPEG",
            DarkImagePage(JpegWrapping::kHex, "/Filter [/ASCIIHexDecode /DCTDecode] /DecodeParms [null null]"), true},
        WriterRefusalCase{"hex and JPEG without parameters",
                          DarkImagePage(JpegWrapping::kHex, "/Filter [/ASCIIHexDecode /DCTDecode]"), true},
        WriterRefusalCase{
            "parameters for one of Flate and JPEG",
            DarkImagePage(JpegWrapping::kDeflated, "/Filter [/FlateDecode /DCTDecode] /DecodeParms [null]"), true}),
    CaseName());
