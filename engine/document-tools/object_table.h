// Walking the objects of a document's cross-reference table, and the stored size of streams.
#pragma once

#include <mupdf/pdf.h>

#include <cstdint>
#include <vector>

namespace doctools {

// The numbers of the objects in use (in the file or created since), ascending. Never throws.
std::vector<int> ObjectsInUse(fz_context* ctx, pdf_document* doc);

// The length of the stream's data as stored (decrypted, its filters not undone); 0 for
// anything that is not a stream. A stream is known by its indirect reference: pass the
// reference, not the object it resolves to. May throw MuPDF errors.
int64_t StoredStreamLength(fz_context* ctx, pdf_obj* stream);

// True for the streams that hold the file's own structure (object and cross-reference
// streams), which the writer replaces anyway; object is an indirect reference. May throw
// MuPDF errors.
bool IsFileStructureStream(fz_context* ctx, pdf_obj* object);

}  // namespace doctools
