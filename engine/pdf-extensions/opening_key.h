// What the key MuPDF settled on while opening a document says about the empty password.
#pragma once

#include <mupdf/pdf.h>

namespace pdfext {

// MuPDF tries the empty password while it opens an encrypted document and keeps the key
// that try computed. For AES-256 (revisions 5 and 6) the file's /Perms entry, encrypted
// with the file key, tells at the cost of one AES block whether that key is the file's:
// this returns true when it is not, so the empty password need not be tried again through
// its hardened hashes. It returns false whenever it cannot tell (other revisions, a /Perms
// entry missing or short), leaving the answer to a real authentication.
bool EmptyPasswordRefusedAtOpen(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
