// What the key MuPDF settled on while opening a document says about the empty password.
#pragma once

#include <mupdf/pdf.h>

#include <optional>

namespace pdfext {

// MuPDF tries the empty password while it opens an encrypted document and keeps the key
// that try computed. For AES-256 (revisions 5 and 6) the file's /Perms entry, encrypted
// with the file key, tells at the cost of one AES block whether that key is the file's:
// this returns true when it is not, so the empty password need not be tried again through
// its hardened hashes. It returns false whenever it cannot tell (other revisions, a /Perms
// entry missing or short), leaving the answer to a real authentication.
bool EmptyPasswordRefusedAtOpen(fz_context* ctx, pdf_document* doc);

// How MuPDF's own try of the empty password while opening ended, in the answers of
// pdf_authenticate_password: 0 when it opens nothing, 2 as user, 6 as user and owner (an
// empty owner password alone opens nothing). For AES-256 this takes one hardened hash where
// trying the empty password again takes four, two more only when it opens as user. MuPDF
// kept the key of that try, which is the file's whenever the answer is not 0. Nothing when
// it cannot tell (other revisions, entries too short): a real authentication answers then.
std::optional<int> EmptyPasswordAuthenticationAtOpen(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
