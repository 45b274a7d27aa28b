#include "pdf-extensions/opening_key.h"

#include <cstring>

#include "core/mupdf_guard.h"

namespace pdfext {

namespace {

constexpr int kFirstAes256Revision = 5;
constexpr int kAesBlock = 16;
constexpr int kFileKeyBits = 256;
// Bytes 9 to 11 of the decrypted /Perms block read "adb" under the file's key.
constexpr int kPermsMarkerOffset = 9;
constexpr char kPermsMarker[] = "adb";

}  // namespace

bool EmptyPasswordRefusedAtOpen(fz_context* ctx, pdf_document* doc) {
    if (!doc || !doc->crypt)
        return false;
    bool refused = false;
    pdsdk::TryMu(ctx, [&] {
        pdf_crypt* crypt = doc->crypt;
        pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt));
        pdf_obj* perms = pdf_dict_get(ctx, encrypt, PDF_NAME(Perms));
        if (pdf_crypt_revision(ctx, crypt) >= kFirstAes256Revision && pdf_is_string(ctx, perms) &&
            pdf_to_str_len(ctx, perms) >= kAesBlock) {
            const unsigned char* key = pdf_crypt_key(ctx, crypt);
            const auto* stored = reinterpret_cast<const unsigned char*>(pdf_to_str_buf(ctx, perms));
            unsigned char iv[kAesBlock] = {};
            unsigned char block[kAesBlock];
            fz_aes aes;
            if (key && fz_aes_setkey_dec(&aes, key, kFileKeyBits) == 0) {
                fz_aes_crypt_cbc(&aes, FZ_AES_DECRYPT, kAesBlock, iv, stored, block);
                refused = std::memcmp(block + kPermsMarkerOffset, kPermsMarker, 3) != 0;
            }
        }
    });
    return refused;
}

}  // namespace pdfext
