#include "pdf-extensions/stored_password_entries.h"

#include <cstring>

#include "core/mupdf_guard.h"

namespace pdfext {

namespace {

constexpr int kFirstRevisionOfAes256 = 5;
// The size of the O and U entries before AES-256.
constexpr int kPasswordEntryBytes = 32;

// Called inside TryMu.
void PutIfDifferent(fz_context* ctx, pdf_obj* encrypt, pdf_obj* key, const unsigned char* stored, int size) {
    pdf_obj* value = pdf_dict_get(ctx, encrypt, key);
    const bool same = pdf_is_string(ctx, value) && static_cast<int>(pdf_to_str_len(ctx, value)) == size &&
                      std::memcmp(pdf_to_str_buf(ctx, value), stored, size) == 0;
    if (!same)
        pdf_dict_put_string(ctx, encrypt, key, reinterpret_cast<const char*>(stored), size);
}

}  // namespace

void RestoreStoredPasswordEntries(fz_context* ctx, pdf_document* doc) {
    if (!doc || !doc->crypt || !doc->repair_attempted)
        return;
    pdsdk::TryMu(ctx, [&] {
        pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt));
        if (!pdf_is_dict(ctx, encrypt) ||
            !pdf_name_eq(ctx, pdf_dict_get(ctx, encrypt, PDF_NAME(Filter)), PDF_NAME(Standard)))
            return;
        // AES-256 files keep what MuPDF writes for them: their entries are checked against
        // each other (/Perms against /P), and the save already writes them whole.
        pdf_crypt* crypt = doc->crypt;
        if (pdf_crypt_revision(ctx, crypt) >= kFirstRevisionOfAes256)
            return;
        PutIfDifferent(ctx, encrypt, PDF_NAME(O), pdf_crypt_owner_password(ctx, crypt), kPasswordEntryBytes);
        PutIfDifferent(ctx, encrypt, PDF_NAME(U), pdf_crypt_user_password(ctx, crypt), kPasswordEntryBytes);
    });
}

}  // namespace pdfext
