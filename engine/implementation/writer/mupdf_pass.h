// The first writing pass: MuPDF writes the document, in full or as an update appended to
// a copy of the file it was read from.
#pragma once

#include <cstdio>

#include <mupdf/pdf.h>

#include "pdf-extensions/qpdf_pass.h"

class SaveSteps;

struct MuPdfPassOptions {
    bool incremental = false;
    bool keepEncryption = true;     // false writes every object decrypted
    bool keepUnreferenced = false;  // a full rewrite also writes the objects nothing refers to
};

// Before any full rewrite: every stream's length a sound direct number, filter lists a writer
// can keep, and what cannot be read null (pdf-extensions/stream_lengths.h, stream_filters.h,
// unreadable_objects.h).
void PrepareFullRewrite(pdf_document* doc);

pdfext::PassResult WriteWithMuPdf(pdf_document* doc, FILE* output, const MuPdfPassOptions& options, SaveSteps& steps);
