// Tells many objects' /Type without loading them, for a walk over a document's page tree.
//
// MuPDF loads an object held in an object stream by parsing every object of that stream;
// telling a page from an inner node needs only the /Type of its dictionary. The scanner
// reads each object stream's decoded data once and scans the dictionary where the stream's
// index places it, as objects of their own are scanned in the file. Whatever the scan cannot
// tell is answered unknown, and is to be loaded after all.
//
// Does not throw.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdf-extensions/dictionary_type_scan.h"
#include "core/mupdf_guard.h"

namespace pdfext {

class ObjectTypeScanner {
public:
    ObjectTypeScanner(fz_context* ctx, pdf_document* doc) : ctx_(ctx), doc_(doc) {}

    // What the dictionary of object num holds under /Type, for an object not loaded yet,
    // whether of its own in the file or held in an object stream. Unknown for anything else.
    ScannedType Scan(int num);
    // Whether object num, not loaded yet, is held in an object stream whose index lists it:
    // only that stream's dictionary and index are read, not the objects it holds.
    bool ListsUnread(int num);

private:
    // One object stream's decoded data and where its objects start in it.
    struct DecodedStream {
        pdsdk::FzBufferPtr data;  // null when the stream could not be read
        int64_t first = 0;
        // Object numbers and their offsets from first, ordered by number, each number's first
        // listing first.
        std::vector<std::pair<int, int64_t>> listings;
    };

    // Where an object not loaded yet stands: its cross-reference entry's type, and for one
    // held in an object stream, that stream's number. Type 0 and no stream for one loaded
    // already, or not in the file.
    struct Placement {
        char type = 0;
        int stream = 0;
    };

    Placement PlacementOf(int num) const;
    const DecodedStream& Decoded(int number);
    std::vector<int> ListedNumbers(int stream);
    bool ReadIndex(DecodedStream& stream, int count);

    fz_context* ctx_;
    pdf_document* doc_;
    std::unordered_map<int, DecodedStream> streams_;
    std::unordered_map<int, std::vector<int>> indexes_;  // the numbers each stream's index lists, in order
    size_t decodedBytes_ = 0;
};

}  // namespace pdfext
