// Copies objects of one document into another, as a page-mark form filled from another
// file's page and a preview's scratch copy of a page need them.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <map>
#include <utility>
#include <vector>

namespace pdsdk {

// One import into a target document: every indirect object is copied once, so shared
// objects stay shared and reference cycles end; references to pages, the page tree and
// signatures become null, and so does what lies deeper than kMaxDepth objects below the
// one copied (chains of actions or beads, which drawing never needs, end there). Objects
// of several source documents may go through one import.
class ObjectImport {
public:
    explicit ObjectImport(pdf_document* target) : target_(target) {}
    ~ObjectImport();
    ObjectImport(const ObjectImport&) = delete;
    ObjectImport& operator=(const ObjectImport&) = delete;

    // A copy of obj in the target document; the caller owns the reference. Runs inside
    // TryMu (MuPDF may throw) and holds nothing with a destructor.
    pdf_obj* Copy(pdf_obj* obj) { return CopyAt(obj, 0); }
    // Keeps a buffer until the import ends; answers it.
    fz_buffer* Hold(fz_buffer* buffer);

    static constexpr int kMaxDepth = 1000;

private:
    pdf_obj* CopyAt(pdf_obj* obj, int depth);

    pdf_document* target_;
    // (source document, object number) to the copy's number; 0 when it may not be copied.
    std::map<std::pair<pdf_document*, int>, int> copied_;
    std::vector<fz_buffer*> buffers_;
};

}  // namespace pdsdk
