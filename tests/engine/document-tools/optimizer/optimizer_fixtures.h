// Small PDFs written by hand, each showing what one optimizer measure works on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace optimizer_test {

// An image XObject: its dictionary entries besides Width, Height and Length, and its data.
struct TestImageStream {
    int width = 0;
    int height = 0;
    std::string entries;  // "/ColorSpace /DeviceRGB /BitsPerComponent 8" and the like
    std::string data;
};

// RGB pixels in a smooth pattern that JPEG compresses well.
TestImageStream RgbImage(int width, int height);
// DeviceGray 8-bit pixels.
TestImageStream GreyImage(int width, int height);
// 1-bit DeviceGray pixels: dark blocks on white, as a scanned page of text.
TestImageStream ScanImage(int width, int height);
// The same bits with a two-colour palette: dark red where the scan is black, light blue
// elsewhere.
TestImageStream PaletteScanImage(int width, int height);

// A file of pages that draw images: page i draws each listed image j with the matrix given
// ("w 0 0 h x y"). Images are shared objects, so one image may be drawn on several pages.
// Their data is Flate-compressed unless deflate is false (the engine's writer compresses
// unfiltered images itself when it saves: a file to save keeps them compressed).
struct DrawnImage {
    int image = 0;
    std::string matrix;
};
std::string ImagePagesPdf(const std::vector<TestImageStream>& images, const std::vector<std::vector<DrawnImage>>& pages,
                          bool deflate = true);

// One page whose content is an unfiltered stream of length bytes of repeated drawing
// operators, and a second unfiltered stream that cannot be compressed.
std::string UnfilteredStreamsPdf(int length);
// One page whose content is LZW-compressed with the PNG Up predictor in DecodeParms, and a
// second content stream filtered by [/LZWDecode]; contentText is the first stream's text.
std::string LzwStreamsPdf(const std::string& contentText);

// The PDF LZWDecode encoding (early change 1) of data.
std::string LzwEncode(const std::string& data);

// A page with four simple fonts and a composite one, each with a program stream of its own:
// "NonSymbolic" (TrueType, Flags 32, 3000 bytes), "Symbolic" (TrueType, Flags 4),
// "Type3Font", "NoFlags" (Type1, no Flags, FontFile 2000 bytes) and "Composite" (Type0 over a
// CIDFontType2 with Flags 32 and FontFile2). Object 20 is an unreferenced stream of 5000
// bytes; object 21 an unreferenced dictionary; the catalog refers to itself.
std::string FontsAndOrphansPdf();

// A document with every item of the discarding pass: XMP metadata of 4000 bytes, Info with
// Title and Author, outlines, PageMode UseThumbs, an output intent (a dictionary, with a
// profile stream inside), JavaScript and embedded files in Names, PieceInfo on catalog and
// page, a page thumbnail stream of 700 bytes, an AcroForm and an XRef entry.
std::string DiscardablesPdf();

// Three pages with an outline, links and named destinations, some of them leading nowhere:
// outline: "Fine" [2 /Fit]; "Beyond" [5 /Fit] with children "Kid1" [0 /Fit] and "Kid2"
// [1 /Fit]; "Web" (URI action); "Unnamed" (Dest naming a destination that exists nowhere);
// "Named" (Dest "good"); "Loop" [0 /Fit] whose Next is itself. Page 1 has links at Annots
// indexes 0 to 3: 0 to page 2, 1 to [7 /Fit], 2 with a URI, 3 to the name "missing".
// Names/Dests: "bad" [99 /Fit], "boxed" << /D [99 /Fit] >>, "good" [1 /Fit].
std::string InvalidTargetsPdf();
// An outline whose items lead back to earlier ones: "A" -> "B" -> "C" -> "A" by Next, and
// "C"'s First is "A"; "B" leads nowhere.
std::string CyclicOutlinePdf();

// Annotation dictionary entries for a page of the flattening fixture; each becomes an
// indirect object. appearance is the normal appearance stream's extra entries and content,
// empty for none.
struct TestAnnot {
    std::string entries;    // "/Subtype /Square /Rect [...]" and the rest, without /AP
    std::string apEntries;  // "/BBox [...] /Matrix [...]"
    std::string apContent;  // the appearance's drawing; empty for no appearance
    bool apStates = false;  // N is a dictionary of /On and /Off states instead of a stream
    bool inGroup = false;   // a field: a kid of the field "Group" rather than a top-level field
    int popupFor = -1;      // a Popup: the index of the annotation it belongs to
};
// A page 400 x 400 drawing a grey square, with the annotations in Annots order. The page has
// no Resources of its own: it inherits them (a font F1) from the page tree, and its content
// uses them and leaves a translation in the graphics state behind. Fields lists every
// annotation whose entries hold "/FT" (those inGroup through the field "Group").
std::string AnnotatedPagePdf(const std::vector<TestAnnot>& annots, bool compressedContent = false);

}  // namespace optimizer_test
