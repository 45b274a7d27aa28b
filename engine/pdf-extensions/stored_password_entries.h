// The password entries of a standard security handler as the file stores them.
#pragma once

#include <mupdf/pdf.h>

namespace pdfext {

// Puts the entries the security handler was made from (O and U, before AES-256) back into the
// encryption dictionary of a document MuPDF repaired, where they differ.
//
// When MuPDF has to repair a file, it reads the encryption dictionary again like any other
// object and decrypts its strings with the file's key. A copy written with the source's
// security from that dictionary opens with no password at all. The handler MuPDF made while
// opening the file kept the entries as stored.
void RestoreStoredPasswordEntries(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
