// The settings every page mark keeps: the page range (MarkSettings), and the alignment and
// source records that backgrounds and watermarks share.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <string>

#include "core/mupdf_guard.h"
#include "core/objects/mu_ref.h"

class PdfFont;

namespace pdsdk {
using PixmapRef = MuRef<fz_pixmap, fz_keep_pixmap, fz_drop_pixmap>;
}  // namespace pdsdk

// The page a preview shows: its dictionary, its index and the page count of its document.
struct PreviewPage {
    pdf_obj* dict = nullptr;
    int index = 0;
    int count = 0;
};

class MarkSettings {
public:
    virtual ~MarkSettings() = default;

    // Reads a settings text; 1 when it was accepted.
    virtual int FromXml(const char* data, size_t length) = 0;
    // The settings text, UTF-8, one line.
    virtual std::string ToXml() const = 0;
    // Back to the values of a new object.
    virtual void Reset() = 0;
    virtual int IsEqual(const MarkSettings& other) const = 0;
    virtual int IsEmpty() const { return 0; }
    virtual std::unique_ptr<MarkSettings> Clone() const = 0;
    // The page as it will look with this mark, drawn into a width by height picture (B G R A,
    // on white), the page placed as DisplayMatrix places it (rotation in quarter turns). The
    // mark is built on a scratch copy of the page: neither the page nor its document changes.
    // The picture is kept as previewBitmap until the next preview; null when the page cannot
    // be read or the size is empty.
    virtual fz_pixmap* RenderPreview(const PreviewPage& page, int x, int y, int width, int height, int rotation) = 0;
    // Which page number and page count previews show; only texts with page macros use them.
    virtual void SetPreviewContext(int /*pageIndex*/, int /*pageCount*/) {}

    void CopyPageRange(const MarkSettings& other);
    // Reads a "PageRange" element; other elements are left alone.
    void ReadPageRangeXml(fz_xml* element);
    std::string WritePageRangeXml() const;
    bool SamePageRange(const MarkSettings& other) const;

    int rangeStart = -1;  // 0-based first page; -1 from the first
    int rangeEnd = -1;    // 0-based last page; -1 to the last
    int even = 1;
    int odd = 1;
    pdsdk::PixmapRef previewBitmap;
};

// A new copy of settings whose type copies its values with CopyFrom.
template <class Settings>
std::unique_ptr<MarkSettings> CloneSettings(const Settings& settings) {
    auto copy = std::make_unique<Settings>();
    copy->CopyFrom(settings);
    return copy;
}

// Where a background or watermark sits on the page.
struct MarkAlignment {
    enum { kNear = 0, kCentre = 1, kFar = 2 };  // left or top, centre, right or bottom

    int unit = 0;  // 1: offsets are fractions of the page size; otherwise points
    int horizontal = kCentre;
    int vertical = kCentre;
    float horizontalOffset = 0;  // inward from the aligned edge
    float verticalOffset = 0;

    std::string WriteXml() const;
    void ReadXml(fz_xml* element);
    // Moves m so that box mapped by m lands at the aligned place of pageBox.
    void ApplyToMatrix(fz_matrix& m, const fz_rect& box, const fz_rect& pageBox) const;
    bool operator==(const MarkAlignment&) const = default;
};

// The file a background or watermark shows.
struct MarkSource {
    enum Kind { kNone = -1, kColourOrText = 0, kImage = 1, kPdf = 2 };

    // The name stored in a document's settings: the base name, a label only.
    static std::u16string LabelOf(const std::u16string& path);
    // The kind a name stands for: PDF when it ends in ".pdf" in any letter case.
    static int KindOfName(const std::u16string& name);

    std::u16string path;
    std::string password;
    int pageIndex = -1;
    int kind = kNone;
    // Set when the path came from a document's settings text: such a path names nothing
    // to open; the user picks the file again.
    bool labelOnly = false;
    // With a label-only path: the form through which a mark of the document draws the
    // source (its object number in formDocument, which the designer keeps open), so a
    // mark made again draws the same content; 0 and null for none.
    int documentForm = 0;
    pdf_document* formDocument = nullptr;

    // The "SourceFile" element, empty for an empty path.
    std::string WriteXml() const;
    // Reads a "SourceFile" element: its name, a label only, and the kind the name stands for.
    void ReadXml(fz_xml* element);
    // The content of the PDF page as a picture with alpha, one pixel per point (less for a
    // very large page), unrotated, the page's box (crop box within media box) filling it;
    // pageBox receives that box. Null when the file, its password or the page is wrong.
    pdsdk::FzPixmapPtr RenderPage(fz_rect* pageBox) const;
    bool SameAs(const MarkSource& other) const {
        return path == other.path && password == other.password && pageIndex == other.pageIndex && kind == other.kind;
    }
};

// The "Color" element: blue, red and green as fractions of 255. Reading rounds each
// component to the nearest byte and clamps it, so a written colour reads back unchanged.
std::string WriteColourXml(uint32_t colour);
uint32_t ReadColourXml(fz_xml* element);
