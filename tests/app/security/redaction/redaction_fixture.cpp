/*
 * Builds the small PDFs that the redaction tests work on and opens them for the test class. The
 * builders put together numbered objects as text, sharing one page content, font, photo and form,
 * so a word or pixel can be looked for in the same place in each variant. Objects refer to each
 * other by number, and a number is the object's place in the list given to RawPdf, so the order of
 * each list matters. OpenFixture writes such a text to disk and opens a copy, while the scan
 * helpers wait for the search dialog to finish.
 */
#include "redaction_fixture.h"

#include <QCoreApplication>
#include <QTest>

#include <fstream>

#include "security/redaction/RedactionSearchDialog.h"
#include "support/raw_pdf.h"

namespace redaction_test {

namespace {

// Three bytes per pixel in red, green, blue order, row by row, which is the layout that the 8 by 8
// DeviceRGB image at 8 bits declares: 192 bytes in all.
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

// The photo covers (300, 400) to (500, 600), and the 4-unit line at y 300 covers y 298 to 302.
// HIDDENALPHA occurs twice, once sharing a string with words that can be told apart from it. A
// page that uses this content needs F1, Im1 and Fm1 in its resources.
constexpr const char* kPageContent =
    "BT /F1 14 Tf 72 700 Td (HIDDENALPHA visible KEEPBETA) Tj ET\n"
    "BT /F1 14 Tf 72 600 Td (HIDDENALPHA again) Tj ET\n"
    "q 200 0 0 200 300 400 cm /Im1 Do Q\n"
    "q 1 0 0 RG 4 w 72 300 m 272 300 l S Q\n"
    "q 1 0 0 1 72 150 cm /Fm1 Do Q\n";
constexpr const char* kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
// The rectangle lies over the start of the first text line, which is drawn from (72, 700), so a
// mark there meets both text and annotation.
constexpr const char* kAnnot =
    "<< /Type /Annot /Subtype /Square /Rect [60 690 200 720] /C [0 0 1] /Contents (ANNOTSECRET) >>";

std::string PhotoStream() {
    return pelcaro_test::RawStream(PhotoBytes(),
                                   "/Type /XObject /Subtype /Image /Width 8 /Height 8 "
                                   "/ColorSpace /DeviceRGB /BitsPerComponent 8");
}

// The page draws this form moved by (72, 150), so its text starts at (72, 160) on the page. The
// font is named as object 5, which is why the font stays fifth in every fixture list.
std::string FormStream() {
    return pelcaro_test::RawStream("BT /F1 12 Tf 0 10 Td (FORMSECRET FORMKEEP) Tj ET\n",
                                   "/Type /XObject /Subtype /Form /BBox [0 0 300 50] "
                                   "/Resources << /Font << /F1 5 0 R >> >>");
}

}  // namespace

// The search moves on by one character after each hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// Red follows the column and green the row, so no two pixels of the photo are alike and a moved or
// altered one can be noticed. Column 2, row 1 gives red 90, green 55, blue 128, or 0x5A3780. For
// indexes 0 to 7 the largest values are 215 and 205, so neither spills into the next byte.
unsigned PhotoPixel(int column, int row) {
    return (static_cast<unsigned>(40 + column * 25) << 16) | (static_cast<unsigned>(30 + row * 25) << 8) | 0x80u;
}

// The boxes are the four numbers as text, without brackets. An empty crop box or a rotation of 0
// leaves its key out of the page altogether.
std::string RedactionFixturePdf(const std::string& mediaBox, const std::string& cropBox, int rotate) {
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "]";
    if (!cropBox.empty())
        page += " /CropBox [" + cropBox + "]";
    if (rotate != 0)
        page += " /Rotate " + std::to_string(rotate);
    page +=
        " /Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> >>"
        " /Contents 4 0 R /Annots [8 0 R] >>";
    return pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        page,
        pelcaro_test::RawStream(kPageContent),
        kFont,
        PhotoStream(),
        FormStream(),
        kAnnot,
    });
}

// Both pages use object 10 for their resources, either by naming it themselves or, for kInherited,
// by taking it from the Pages node. What varies otherwise is whether the second page draws the
// photo, directly or through Fm2; for kInherited it shows just its text.
std::string SharedResourcesFixturePdf(ResourceSharing sharing) {
    const bool inherited = sharing == ResourceSharing::kInherited;
    const std::string resources = inherited ? "" : " /Resources 10 0 R";
    std::string secondContent = "BT /F1 14 Tf 72 700 Td (SECONDPAGE) Tj ET\n";
    if (sharing == ResourceSharing::kSecondPageDrawsPhoto)
        secondContent += "q 200 0 0 200 300 400 cm /Im1 Do Q\n";
    // Fm2 is object 12 and has no resources of its own, so Im1 is found through those of the page.
    // Moved by (300, 400), it puts the photo where the direct drawing would.
    if (sharing == ResourceSharing::kSecondPageFormDrawsPhoto)
        secondContent += "q 1 0 0 1 300 400 cm /Fm2 Do Q\n";
    return pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        std::string("<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2") + (inherited ? " /Resources 10 0 R" : "") + " >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" + resources + " /Contents 4 0 R /Annots [8 0 R] >>",
        pelcaro_test::RawStream(kPageContent),
        kFont,
        PhotoStream(),
        FormStream(),
        kAnnot,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" + resources + " /Contents 11 0 R >>",
        "<< /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R /Fm2 12 0 R >> >>",
        pelcaro_test::RawStream(secondContent),
        pelcaro_test::RawStream("q 200 0 0 200 0 0 cm /Im1 Do Q\n",
                                "/Type /XObject /Subtype /Form /BBox [0 0 200 200]"),
    });
}

// Two structure elements point at annotation 8: element 12 directly under the document element,
// and element 14 nested in section 13, where it is the only child. Annotation 16 with element 15
// lies away from the rest of the page content, for comparison. The ParentTree keys match the
// numbers on the objects: 0 for the page, 1 for annotation 8, 2 for annotation 16.
std::string TaggedFixturePdf() {
    return pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 9 0 R /MarkInfo << /Marked true >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /StructParents 0"
        " /Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> >>"
        " /Contents 4 0 R /Annots [8 0 R 16 0 R] >>",
        pelcaro_test::RawStream(kPageContent),
        kFont,
        PhotoStream(),
        FormStream(),
        "<< /Type /Annot /Subtype /Square /Rect [60 690 200 720] /C [0 0 1] /Contents (ANNOTSECRET)"
        " /StructParent 1 >>",
        "<< /Type /StructTreeRoot /K 10 0 R /ParentTree << /Nums [0 [11 0 R] 1 12 0 R 2 15 0 R] >> >>",
        "<< /Type /StructElem /S /Document /P 9 0 R /K [11 0 R 12 0 R 13 0 R 15 0 R] >>",
        "<< /Type /StructElem /S /P /P 10 0 R /Pg 3 0 R /K 0 >>",
        "<< /Type /StructElem /S /Annot /P 10 0 R /Pg 3 0 R /Alt (ANNOTALT)"
        " /K << /Type /OBJR /Obj 8 0 R /Pg 3 0 R >> >>",
        "<< /Type /StructElem /S /Sect /P 10 0 R /K [14 0 R] >>",
        "<< /Type /StructElem /S /Annot /P 13 0 R /Alt (NESTEDALT) /K [<< /Type /OBJR /Obj 8 0 R >>] >>",
        "<< /Type /StructElem /S /Annot /P 10 0 R /Pg 3 0 R /Alt (OTHERALT)"
        " /K << /Type /OBJR /Obj 16 0 R /Pg 3 0 R >> >>",
        "<< /Type /Annot /Subtype /Square /Rect [400 50 450 80] /C [0 1 0] /Contents (OTHERNOTE) /StructParent 2 >>",
    });
}

// Hides a different word in each of three places outside the page content: the XMP stream, the
// catalog's PieceInfo and the page's PieceInfo. A test can thus tell which of them was kept.
std::string MetadataFixturePdf() {
    return pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 9 0 R /PieceInfo << /Maker << /Private (PIECESECRET) >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /PieceInfo << /Maker << /Private (PAGEPIECE) >> >>"
        " /Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> >>"
        " /Contents 4 0 R /Annots [8 0 R] >>",
        pelcaro_test::RawStream(kPageContent),
        kFont,
        PhotoStream(),
        FormStream(),
        kAnnot,
        pelcaro_test::RawStream("<x:xmpmeta xmlns:x='adobe:ns:meta/'><dc:creator>XMPSECRET</dc:creator></x:xmpmeta>",
                                "/Type /Metadata /Subtype /XML"),
    });
}

std::filesystem::path RedactionTest::OpenFixture(const std::string& pdf) {
    const std::filesystem::path source = pelcaro_test::NewTempFolder("redaction-source") / "a.pdf";
    // Binary mode keeps line ends as they are, since a PDF finds its objects by byte offset. The
    // unnamed stream closes at the end of this statement, so the file is complete before it is
    // copied.
    std::ofstream(source, std::ios::binary) << pdf;
    folder_ = pelcaro_test::NewTempFolder("redaction");
    const std::filesystem::path path = folder_ / "a.pdf";
    pelcaro_test::CopyWritable(source, path);
    OpenFile(path);
    return path;
}

void ScanToTheEnd(RedactionSearchDialog& dialog) {
    dialog.Scan();
    WaitForScan(dialog);
}

// qWaitFor keeps handling events while it waits, and returns at once if no scan is running. On a
// timeout ASSERT_TRUE leaves this function but not the calling test, which goes on unless it
// checks for a fatal failure.
void WaitForScan(const RedactionSearchDialog& dialog) {
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.IsScanning(); }, kScanWaitMs))
        << "the search for places to redact never ended";
}

}  // namespace redaction_test
