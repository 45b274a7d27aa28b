/*
 * Builds small PDFs as in-memory strings, byte patterns and object bodies written out by hand.
 * Each builder collects its object bodies in a vector or list and passes them to RawPdf, and the
 * references in them count from one: the body at index n is object n + 1. So the order of the
 * bodies is part of the file's meaning, and an object inserted in the middle shifts every later
 * number. The helpers in the unnamed namespace supply stream data that is the same on every run,
 * since no random source or shared state is used.
 */
#include "engine/document-tools/optimizer/optimizer_fixtures.h"

#include <zlib.h>

#include <map>

#include "support/raw_pdf.h"

using pelcaro_test::RawPdf;
using pelcaro_test::RawStream;

namespace optimizer_test {

namespace {

// Object numbers start at one, so Ref(objects.size()) right after a push_back names the object
// just added.
std::string Ref(size_t number) { return std::to_string(number) + " 0 R"; }

// Packs data in the zlib format that FlateDecode reads. The buffer starts at the worst-case size
// from compressBound; compress2 then overwrites length with the size really used, and the string
// is cut to it.
std::string Deflated(const std::string& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string packed(length, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    packed.resize(length);
    return packed;
}

// The same file with the trailer naming an Info dictionary (the cross-reference table before
// it stays as it is).
std::string WithInfo(std::string pdf, size_t infoNumber) {
    // The search runs from the end to hit the trailer. It relies on RawPdf writing exactly this
    // text there; the added entry comes after the objects, so their byte offsets do not move.
    const std::string root = "/Root 1 0 R >>";
    pdf.replace(pdf.rfind(root), root.size(), "/Root 1 0 R /Info " + Ref(infoNumber) + " >>");
    return pdf;
}

// Cycles through 26 successive byte values from first: 'a' gives a to z and starts again. A later
// start leaves the letters, as 'q' (113) runs up to 138, so the result is plain bytes and not
// always text.
std::string Filler(size_t length, char first) {
    std::string bytes(length, ' ');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(first + i % 26);
    return bytes;
}

// Bytes that no compressor makes smaller.
std::string Noise(size_t length) {
    std::string bytes(length, '\0');
    // A xorshift generator with a fixed seed, so each run yields the same bytes. The seed must not
    // be zero, because shifts and xors would then keep the state at zero for good.
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

// Mixes two numbers into one that looks random but is the same on every run. Unsigned arithmetic
// wraps on overflow, which the multiplications count on.
uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

// Tells whether the pixel holds ink; both scan images draw from this one pattern.
bool ScanBit(int x, int y) {
    // Lines of "words" of uneven length, 7 px high every 14 px, with glyph gaps inside them.
    const int line = y / 14;
    const int word = x / 48;
    // The remainder is 0 to 29, so a word is 12 to 41 px long in its cell of 48 and at least 7 px
    // stay blank before the next one. Column 6 of every 7 in a cell is the gap between glyphs.
    const int length = 12 + static_cast<int>(Hash(line, word) % 30);
    return (x % 48) < length && (x % 48) % 7 != 6 && y % 14 < 7;
}

// Packs the scan into rows of whole bytes, leftmost pixel in the highest bit, as PDF image data
// requires. At width 10 a row takes 2 bytes, and pixel 9 is bit 0x40 of the second. With
// blackIsZero the set bits are the white pixels, otherwise the ink; the padding bits at a row's
// end stay 0.
std::string ScanBits(int width, int height, bool blackIsZero) {
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    std::string bits(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ScanBit(x, y) != blackIsZero)
                bits[y * rowBytes + x / 8] = static_cast<char>(bits[y * rowBytes + x / 8] | (0x80 >> (x % 8)));
    return bits;
}

}  // namespace

// Red grows to the right, green grows downwards and blue fades along the diagonal. There are no
// sharp edges, and the rows are stored from the top without padding.
TestImageStream RgbImage(int width, int height) {
    TestImageStream image{width, height, "/ColorSpace /DeviceRGB /BitsPerComponent 8", ""};
    image.data.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* p = &image.data[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<char>(x * 255 / width);
            p[1] = static_cast<char>(y * 255 / height);
            // x + y stays below width + height, so the quotient is at most 254 and blue never
            // drops under 1.
            p[2] = static_cast<char>(255 - (x + y) * 255 / (width + height));
        }
    return image;
}

// A ramp that climbs twice as fast downwards as to the right. x + 2y stays below the divisor, so
// the values keep within 0 to 254.
TestImageStream GreyImage(int width, int height) {
    TestImageStream image{width, height, "/ColorSpace /DeviceGray /BitsPerComponent 8", ""};
    image.data.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.data[static_cast<size_t>(y) * width + x] =
                static_cast<char>((x + 2 * y) * 255 / (width + 2 * height));
    return image;
}

TestImageStream ScanImage(int width, int height) {
    // DeviceGray 1-bit: 0 is black.
    return {width, height, "/ColorSpace /DeviceGray /BitsPerComponent 1", ScanBits(width, height, true)};
}

// blackIsZero is false here, so a set bit marks ink and serves directly as the palette index.
TestImageStream PaletteScanImage(int width, int height) {
    // Index 1 (dark red) where the scan is black, index 0 (light blue) elsewhere.
    return {width, height, "/ColorSpace [/Indexed /DeviceRGB 1 <A0C8FF 800000>] /BitsPerComponent 1",
            ScanBits(width, height, false)};
}

// Numbers run catalog 1, page tree 2, then the images from 3, then a content stream and a page
// object for each page. Two images and one page give images 3 and 4, content 5 and page 6. With
// deflate on, an image's entries must not bring a Filter of their own, since one is added here.
std::string ImagePagesPdf(const std::vector<TestImageStream>& images, const std::vector<std::vector<DrawnImage>>& pages,
                          bool deflate) {
    // Slots for the catalog and the page tree, which must be objects 1 and 2 but can only be
    // filled in once the pages are numbered.
    std::vector<std::string> objects(2);
    std::string xobjects;
    for (size_t i = 0; i < images.size(); ++i) {
        const TestImageStream& image = images[i];
        objects.push_back(RawStream(deflate ? Deflated(image.data) : image.data,
                                    "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                                        " /Height " + std::to_string(image.height) + " " + image.entries +
                                        (deflate ? " /Filter /FlateDecode" : "")));
        // Each page's Resources later take this whole list, so a page also refers to images it
        // does not draw, and an image counts as referenced even when no page draws it.
        xobjects += "/Im" + std::to_string(i) + " " + Ref(objects.size()) + " ";
    }
    std::string kids;
    for (const std::vector<DrawnImage>& page : pages) {
        std::string content;
        // The q and Q around each image keep its matrix from carrying over to the next one.
        // drawn.image must be an index into images, or the name is missing from the Resources.
        for (const DrawnImage& drawn : page)
            content += "q " + drawn.matrix + " cm /Im" + std::to_string(drawn.image) + " Do Q\n";
        objects.push_back(RawStream(content));
        const size_t contentNumber = objects.size();
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << " + xobjects +
                          ">> >> /Contents " + Ref(contentNumber) + " >>");
        kids += Ref(objects.size()) + " ";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    return RawPdf(objects);
}

// The content is cut at exactly length bytes, which may split the last operator: the repeated line
// has 23 bytes, so 100 bytes are four full lines and the first 8 bytes of a fifth. length must not
// be negative.
std::string UnfilteredStreamsPdf(int length) {
    std::string content;
    while (static_cast<int>(content.size()) < length)
        content += "0.5 g 10 10 20 20 re f\n";
    content.resize(static_cast<size_t>(length));
    // The catalog's Extra entry keeps the noise stream referenced, so it is not an orphan although
    // no page uses it.
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /Extra 5 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
        RawStream(content),
        RawStream(Noise(3000)),
    });
}

// Codes 0 to 255 are single bytes, 256 clears the table, 257 ends the data and new strings start
// at 258. "aaa" becomes 256, 97, 258, 257. The table is cleared only at the start, so data must be
// short enough to need no code above 4095, the largest that 12 bits hold.
std::string LzwEncode(const std::string& data) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    int width = 9;
    // Appends a code at the current width, highest bit first, and writes out each full byte. At
    // most 7 bits wait between calls; older bits still in buffer are masked off or shifted out.
    const auto emit = [&](int code) {
        buffer = (buffer << width) | static_cast<uint32_t>(code);
        bits += width;
        while (bits >= 8) {
            out += static_cast<char>((buffer >> (bits - 8)) & 0xFF);
            bits -= 8;
        }
    };
    std::map<std::string, int> table;
    for (int i = 0; i < 256; ++i)
        table[std::string(1, static_cast<char>(i))] = i;
    int next = 258;
    emit(256);
    std::string current;
    for (const char c : data) {
        // current is always a string the table knows, so it grows until one more byte makes it
        // unknown. Then its code goes out, the longer string gets the next number and the search
        // starts again from the last byte.
        std::string extended = current + c;
        if (table.count(extended)) {
            current = std::move(extended);
            continue;
        }
        // With early change, a reader widens its codes one entry before the table fills.
        if (next >= (1 << width) && width < 12)
            ++width;
        emit(table[current]);
        table[extended] = next++;
        current = std::string(1, c);
    }
    if (next >= (1 << width) && width < 12)
        ++width;
    emit(table[current]);
    // The reader adds an entry after the last data code too, so the counter has to follow before
    // the end code's width is chosen. If next was 511, the data code takes 9 bits, next becomes
    // 512 and the end code takes 10.
    ++next;
    if (next >= (1 << width) && width < 12)
        ++width;
    emit(257);
    // The last bits move to the top of a final byte, with zeros below them.
    if (bits > 0)
        out += static_cast<char>((buffer << (8 - bits)) & 0xFF);
    return out;
}

std::string LzwStreamsPdf(const std::string& contentText) {
    // The PNG Up predictor over rows of ten bytes, each row led by its predictor byte 2.
    constexpr size_t kColumns = 10;
    std::string text = contentText;
    // Pads with spaces to whole rows, since the predictor works on full ones: 23 characters become
    // 30. Spaces between operators do not change the drawing.
    text.resize((text.size() + kColumns - 1) / kColumns * kColumns, ' ');
    std::string predicted;
    for (size_t row = 0; row < text.size() / kColumns; ++row) {
        predicted += '\2';
        for (size_t x = 0; x < kColumns; ++x) {
            // Up stores the difference from the byte above modulo 256, and the first row counts
            // zeros above it. 'A' (65) under 'C' (67) is stored as 254; the reader adds 67 and
            // gets 321, which wraps back to 65.
            const unsigned char above = row > 0 ? static_cast<unsigned char>(text[(row - 1) * kColumns + x]) : 0;
            predicted += static_cast<char>(static_cast<unsigned char>(text[row * kColumns + x]) - above);
        }
    }
    // The two streams name the filter in both forms PDF allows, a plain name and an array. Both
    // rely on EarlyChange defaulting to 1, which is how LzwEncode widens its codes.
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R 5 0 R] >>",
        RawStream(LzwEncode(predicted), "/Filter /LZWDecode /DecodeParms << /Predictor 12 /Columns 10 >>"),
        RawStream(LzwEncode("\n0 0 1 rg 150 150 20 20 re f\n"), "/Filter [/LZWDecode]"),
    });
}

std::string FontsAndOrphansPdf() {
    // Entries common to all the descriptors. The trailing space matters, as each font appends its
    // own FontName, Flags and font file directly.
    const std::string descriptor =
        "/Type /FontDescriptor /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
        "/Descent -200 /CapHeight 700 /StemV 80 ";
    // The font files hold filler letters, not real font programs, with a different size for each
    // so that a removed one can be told by its bytes. In Flags, 32 marks a nonsymbolic font and 4
    // a symbolic one. Only F1 is used by the page's content; the other fonts are merely listed in
    // its Resources.
    return RawPdf({
        /* 1 */ "<< /Type /Catalog /Pages 2 0 R /Self 1 0 R >>",
        /* 2 */ "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        /* 3 */
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /Font << "
        "/F1 5 0 R /F2 7 0 R /F3 9 0 R /F4 11 0 R /F5 13 0 R >> >> >>",
        /* 4 */ RawStream("BT /F1 12 Tf 10 250 Td (NonSymbolic) Tj ET"),
        /* 5 */
        "<< /Type /Font /Subtype /TrueType /BaseFont /NonSymbolic /FirstChar 32 /LastChar 126 "
        "/FontDescriptor 6 0 R /Encoding /WinAnsiEncoding >>",
        /* 6 */ "<< " + descriptor + "/FontName /NonSymbolic /Flags 32 /FontFile2 16 0 R >>",
        /* 7 */ "<< /Type /Font /Subtype /TrueType /BaseFont /Symbolic /FontDescriptor 8 0 R >>",
        /* 8 */ "<< " + descriptor + "/FontName /Symbolic /Flags 4 /FontFile2 17 0 R >>",
        /* 9 */
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << >> /Encoding << /Type /Encoding /Differences [] >> /FirstChar 0 /LastChar 0 "
        "/Widths [0] /Resources << >> /FontDescriptor 10 0 R >>",
        /* 10 */ "<< " + descriptor + "/FontName /Type3Font /Flags 32 /FontFile3 18 0 R >>",
        /* 11 */ "<< /Type /Font /Subtype /Type1 /BaseFont /NoFlags /FontDescriptor 12 0 R >>",
        /* 12 */ "<< " + descriptor + "/FontName /NoFlags /FontFile 19 0 R >>",
        /* 13 */
        "<< /Type /Font /Subtype /Type0 /BaseFont /Composite /Encoding /Identity-H "
        "/DescendantFonts [14 0 R] >>",
        /* 14 */
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Composite /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 15 0 R /CIDToGIDMap /Identity >>",
        /* 15 */ "<< " + descriptor + "/FontName /Composite /Flags 32 /FontFile2 22 0 R >>",
        /* 16 */ RawStream(Filler(3000, 'a'), "/Length1 3000"),
        /* 17 */ RawStream(Filler(1000, 'b'), "/Length1 1000"),
        /* 18 */ RawStream(Filler(800, 'c'), "/Subtype /Type1C"),
        /* 19 */ RawStream(Filler(2000, 'd'), "/Length1 2000 /Length2 0 /Length3 0"),
        /* 20 */ RawStream(Filler(5000, 'e')),
        /* 21 */ "<< /Orphan true >>",
        /* 22 */ RawStream(Filler(2500, 'f'), "/Length1 2500"),
    });
}

// The private stream, object 12, hangs on the PieceInfo of both the catalog and the page, so it
// stays referenced until both entries are gone.
std::string DiscardablesPdf() {
    // The number after the list must stay the position of the Info dictionary, 13; nothing but the
    // trailer refers to it.
    return WithInfo(
        RawPdf({
            /* 1 */ "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R /Outlines 5 0 R /PageMode /UseThumbs "
                    "/OutputIntents [7 0 R] /Names 9 0 R /PieceInfo << /App << /Private 12 0 R >> >> "
                    "/AcroForm << /Fields [] >> /XRef << /Kind /Test >> >>",
            /* 2 */ "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            /* 3 */
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Thumb 14 0 R "
            "/PieceInfo << /App << /Private 12 0 R >> >> >>",
            /* 4 */ RawStream(Filler(4000, 'm'), "/Type /Metadata /Subtype /XML"),
            /* 5 */ "<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >>",
            /* 6 */ "<< /Title (One) /Parent 5 0 R /Dest [3 0 R /Fit] >>",
            /* 7 */
            "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) /DestOutputProfile 8 0 R >>",
            /* 8 */ RawStream(Filler(1500, 'p'), "/N 3"),
            /* 9 */ "<< /JavaScript 10 0 R /EmbeddedFiles 11 0 R >>",
            /* 10 */ "<< /Names [(a) << /S /JavaScript /JS (app.alert\\(1\\)) >>] >>",
            /* 11 */ "<< /Names [(f.txt) << /Type /Filespec /F (f.txt) /EF << /F 15 0 R >> >>] >>",
            /* 12 */ RawStream(Filler(300, 'q')),
            /* 13 */ "<< /Title (Discardables) /Author (Tester) >>",
            /* 14 */
            RawStream(std::string(700, '\x7f'), "/Width 10 /Height 10 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
            /* 15 */ RawStream("attached text", "/Type /EmbeddedFile"),
        }),
        13);
}

std::string InvalidTargetsPdf() {
    // Destinations come in two forms: [5 0 R /Fit] names a page object, here the third page, while
    // [5 /Fit] holds a page index counted from zero, which is beyond the three pages. The null
    // objects are padding that lets the outline start at 10, the names at 30 and the links at 40.
    // The top-level items are chained 11, 12, 15, 16, 18, 17, so "Named" comes before "Loop"
    // despite its higher number.
    return RawPdf({
        /* 1 */ "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Names << /Dests 30 0 R >> >>",
        /* 2 */ "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        /* 3 */ "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [40 0 R 41 0 R 42 0 R 43 0 R] >>",
        /* 4 */ "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        /* 5 */ "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        /* 6 */ "null",
        "null",
        "null",
        "null",
        /* 10 */ "<< /Type /Outlines /First 11 0 R /Last 17 0 R /Count 7 >>",
        /* 11 */ "<< /Title (Fine) /Parent 10 0 R /Next 12 0 R /Dest [5 0 R /Fit] >>",
        /* 12 */
        "<< /Title (Beyond) /Parent 10 0 R /Prev 11 0 R /Next 15 0 R /Dest [5 /Fit] /First 13 0 R "
        "/Last 14 0 R /Count 2 >>",
        /* 13 */ "<< /Title (Kid1) /Parent 12 0 R /Next 14 0 R /Dest [0 /Fit] >>",
        /* 14 */ "<< /Title (Kid2) /Parent 12 0 R /Prev 13 0 R /Dest [1 /Fit] >>",
        /* 15 */
        "<< /Title (Web) /Parent 10 0 R /Prev 12 0 R /Next 16 0 R /A << /S /URI /URI (http://example.com/) >> >>",
        /* 16 */ "<< /Title (Unnamed) /Parent 10 0 R /Prev 15 0 R /Next 18 0 R /Dest (nowhere) >>",
        /* 17 */ "<< /Title (Loop) /Parent 10 0 R /Prev 18 0 R /Next 17 0 R /Dest [0 /Fit] >>",
        /* 18 */ "<< /Title (Named) /Parent 10 0 R /Prev 16 0 R /Next 17 0 R /Dest (good) >>",
        /* 19 */ "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        /* 30 */ "<< /Names [(bad) [99 /Fit] (boxed) << /D [99 /Fit] >> (good) [4 0 R /Fit]] >>",
        /* 31 */ "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        "null",
        /* 40 */ "<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] /Border [0 0 0] /Dest [4 0 R /Fit] >>",
        /* 41 */ "<< /Type /Annot /Subtype /Link /Rect [10 40 50 60] /Border [0 0 0] /Dest [7 /Fit] >>",
        /* 42 */
        "<< /Type /Annot /Subtype /Link /Rect [10 70 50 90] /Border [0 0 0] "
        "/A << /S /URI /URI (http://example.com/) >> >>",
        /* 43 */
        "<< /Type /Annot /Subtype /Link /Rect [10 100 50 120] /Border [0 0 0] "
        "/A << /S /GoTo /D (missing) >> >>",
    });
}

// Next leads from object 5 to 6 to 7 and back to 5, and 7 also takes 5 as its child. A walk ends
// only if it remembers the items it has visited, and checking for an item that is its own Next
// would not be enough. With a single page, index 0 is valid and 9 is not.
std::string CyclicOutlinePdf() {
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 3 >>",
        "<< /Title (A) /Parent 4 0 R /Next 6 0 R /Dest [0 /Fit] >>",
        "<< /Title (B) /Parent 4 0 R /Prev 5 0 R /Next 7 0 R /Dest [9 /Fit] >>",
        "<< /Title (C) /Parent 4 0 R /Prev 6 0 R /Next 5 0 R /First 5 0 R /Last 5 0 R /Dest [0 /Fit] >>",
    });
}

// Objects 1 to 6 are fixed: catalog, page tree, page, font, content and the field "Group". The
// appearances and annotations follow from 7.
std::string AnnotatedPagePdf(const std::vector<TestAnnot>& annots, bool compressedContent) {
    // The closing cm stands outside any q and Q, so it still applies to whatever is appended to
    // the content: a drawing meant for 100 100 would land at 140 125 unless the state is saved and
    // restored around the page's own part.
    const std::string text = "0.6 g 50 50 300 300 re f BT /F1 14 Tf 60 360 Td (Page text) Tj ET 1 0 0 1 40 25 cm\n";
    const std::string content = compressedContent ? Deflated(text) : text;
    const std::string filter = compressedContent ? "/Filter /FlateDecode" : "";
    std::vector<std::string> objects{
        "",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 4 0 R >> >> >>",
        "",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        RawStream(content, filter),
        "<< /FT /Tx /T (Group) /Kids [] >>",
    };
    // Must stay the number of the last fixed object above, as both the kids' Parent and the Fields
    // array use it.
    constexpr size_t kGroup = 6;
    // Each annotation takes its appearance's number (when it has one) and then its own.
    std::vector<size_t> numbers;
    // Numbers are worked out ahead because an annotation and its popup refer to each other, and
    // one of them is not written yet. With an appearance on the first of two annotations only, the
    // appearance is 7 and the annotations are 8 and 9. The loop below must add objects in this
    // same order.
    size_t next = objects.size() + 1;
    for (const TestAnnot& annot : annots) {
        next += annot.apContent.empty() ? 0 : 1;
        numbers.push_back(next++);
    }
    std::string annotRefs;
    std::string fields;
    std::string groupKids;
    for (size_t i = 0; i < annots.size(); ++i) {
        const TestAnnot& annot = annots[i];
        std::string extra;
        if (!annot.apContent.empty()) {
            objects.push_back(RawStream(annot.apContent, "/Type /XObject /Subtype /Form " + annot.apEntries));
            const std::string stream = Ref(objects.size());
            // Both states share one stream, and AS selects On, so the annotation looks the same as
            // with a plain stream.
            extra = annot.apStates ? " /AP << /N << /On " + stream + " /Off " + stream + " >> >> /AS /On"
                                   : " /AP << /N " + stream + " >>";
        }
        if (annot.inGroup)
            extra += " /Parent " + Ref(kGroup);
        // popupFor must be an index into annots. A popup should not be inGroup as well, or its
        // dictionary would get two Parent entries.
        if (annot.popupFor >= 0)
            extra += " /Parent " + Ref(numbers[static_cast<size_t>(annot.popupFor)]);
        // The link back: finds the popup that names this annotation, at any place in the list.
        for (size_t k = 0; k < annots.size(); ++k)
            if (annots[k].popupFor == static_cast<int>(i))
                extra += " /Popup " + Ref(numbers[k]);
        objects.push_back("<< /Type /Annot " + annot.entries + extra + " /P 3 0 R >>");
        const std::string ref = Ref(objects.size());
        annotRefs += ref + " ";
        // A kid of "Group" is reached through that field only, so it is not listed in Fields even
        // if its entries hold FT. Annotations with neither, such as links or squares, are no form
        // fields and appear in Annots alone.
        if (annot.inGroup)
            groupKids += ref + " ";
        else if (annot.entries.find("/FT") != std::string::npos)
            fields += ref + " ";
    }
    // Without kids the group keeps its empty Kids array and stays out of Fields, so nothing refers
    // to object 6.
    if (!groupKids.empty()) {
        objects[kGroup - 1] = "<< /FT /Tx /T (Group) /Kids [" + groupKids + "] >>";
        fields += Ref(kGroup);
    }
    // The form dictionary is written even when Fields is empty. Its Helv is the same font object
    // that the page tree offers as F1.
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                 "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >> >>";
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 5 0 R /Annots [" + annotRefs + "] >>";
    return RawPdf(objects);
}

}  // namespace optimizer_test
