// Calling MuPDF from a bench, and drawing one page at a resolution through it directly, as `mutool draw` does, the same
// way in every bench that compares it with the engine inside its process: fz_run_page into a draw device over a white
// RGB pixmap.
#pragma once

#include <mupdf/fitz.h>

#include <memory>
#include <string>

namespace bench {

// Runs body under fz_try; false when MuPDF threw. MuPDF unwinds by longjmp: the body holds
// only MuPDF handles and plain values, captured by reference from the caller.
template <typename Body>
bool MuPdfTry(fz_context* ctx, Body&& body) {
    bool ok = true;
    fz_try(ctx) { body(); }
    fz_catch(ctx) { ok = false; }
    return ok;
}

// A document MuPDF keeps open on a context of its own, as a viewer holds it; the context and
// the document are null when MuPDF could not open the file.
class MuPdfOpenDocument {
public:
    explicit MuPdfOpenDocument(const std::string& path);
    ~MuPdfOpenDocument();
    MuPdfOpenDocument(const MuPdfOpenDocument&) = delete;
    MuPdfOpenDocument& operator=(const MuPdfOpenDocument&) = delete;

    fz_context* Context() const { return ctx_; }
    fz_document* Document() const { return document_; }
    int PageCount() const { return pages_; }
    // The resolution at which the first page is the given number of pixels wide; 0 when the
    // document did not open.
    float DpiForWidth(int pixels) const;

private:
    fz_context* ctx_;
    fz_document* document_ = nullptr;
    int pages_ = 0;
    float firstPageWidth_ = 0;
};

// Draws the page of the document on the context; false when MuPDF threw.
bool MuPdfDrawPage(fz_context* ctx, fz_document* document, int index, float dpi);

struct DisplayListDropper {
    fz_context* ctx = nullptr;
    void operator()(fz_display_list* list) const { fz_drop_display_list(ctx, list); }
};
using MuPdfDisplayList = std::unique_ptr<fz_display_list, DisplayListDropper>;

// The page's content, annotations and widgets recorded into a display list once, as a viewer
// keeps it to draw the page again; empty when MuPDF threw.
MuPdfDisplayList MuPdfRecordPage(fz_context* ctx, fz_document* document, int index);

// Draws a recorded page the same way MuPdfDrawPage draws it afresh; false when MuPDF threw.
bool MuPdfDrawList(fz_context* ctx, fz_display_list* list, float dpi);

}  // namespace bench
