// A full rewrite in one pass, straight from the objects MuPDF holds: the objects a reader can
// reach (or every object, when asked), streams without a filter compressed, objects packed
// into compressed object streams when asked, and a compressed cross-reference stream
// (PDF 1.5). With a security handler, strings and streams are encrypted as they are written.
#pragma once

#include <cstdio>
#include <functional>

#include <mupdf/pdf.h>

#include "pdf-extensions/qpdf_pass.h"

struct OnePassOptions {
    bool objectStreams = true;
    bool keepUnreferenced = false;  // also writes the objects nothing refers to
    // New security: the handler that encrypts, the encryption dictionary written with it and
    // the trailer's ID. All null for a file without encryption.
    pdf_crypt* crypt = nullptr;
    pdf_obj* encryption = nullptr;
    pdf_obj* id = nullptr;
    int minimumVersion = 0;  // as pdf_version() gives it
};

// Writes doc, whose encryption (if any) is only read, to output. step is asked between objects
// and cancels the write by answering false.
pdfext::PassResult WriteInOnePass(pdf_document* doc, FILE* output, const OnePassOptions& options,
                                  const std::function<bool()>& step);
