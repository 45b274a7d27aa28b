/*
 * Tells whether the empty password opens an AES-256 encrypted document from what the open left
 * behind, without calling MuPDF's authentication again. One function decrypts a block of /Perms
 * with the key held in doc->crypt and looks for its marker; the other checks the empty password
 * against /U and then /O. Both work inside TryMu and set their result last, so a MuPDF error
 * leaves the answer that means "cannot tell".
 */
#include "pdf-extensions/opening_key.h"

#include <cstring>
#include <string>

#include "core/mupdf_guard.h"
#include "pdf-extensions/standard_password.h"

namespace pdfext {

namespace {

constexpr int kFirstAes256Revision = 5;
constexpr int kAesBlock = 16;
constexpr int kFileKeyBits = 256;
// Bytes 9 to 11 of the decrypted /Perms block read "adb" under the file's key.
constexpr int kPermsMarkerOffset = 9;
constexpr char kPermsMarker[] = "adb";
// What pdf_authenticate_password answers.
constexpr int kOpensAsUser = 2;
constexpr int kOpensAsOwner = 4;

// Copies by length, since these entries are binary and may hold zero bytes. An entry that is
// missing or no string comes back empty, which the caller's size check then turns away.
std::string StringEntry(fz_context* ctx, pdf_obj* dict, pdf_obj* key) {
    pdf_obj* value = pdf_dict_get(ctx, dict, key);
    return pdf_is_string(ctx, value) ? std::string(pdf_to_str_buf(ctx, value), pdf_to_str_len(ctx, value))
                                     : std::string();
}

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
            // With a zero IV, CBC over a single block equals the plain block decryption that
            // /Perms calls for.
            unsigned char iv[kAesBlock] = {};
            unsigned char block[kAesBlock];
            fz_aes aes;
            if (key && fz_aes_setkey_dec(&aes, key, kFileKeyBits) == 0) {
                fz_aes_crypt_cbc(&aes, FZ_AES_DECRYPT, kAesBlock, iv, stored, block);
                // Three bytes are compared: the marker without its closing zero.
                refused = std::memcmp(block + kPermsMarkerOffset, kPermsMarker, 3) != 0;
            }
        }
    });
    return refused;
}

std::optional<int> EmptyPasswordAuthenticationAtOpen(fz_context* ctx, pdf_document* doc) {
    std::optional<int> answer;
    if (!doc || !doc->crypt)
        return answer;
    pdsdk::TryMu(ctx, [&] {
        const int revision = pdf_crypt_revision(ctx, doc->crypt);
        if (revision < kFirstAes256Revision)
            return;
        pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt));
        const std::string user = StringEntry(ctx, encrypt, PDF_NAME(U));
        const std::string owner = StringEntry(ctx, encrypt, PDF_NAME(O));
        constexpr size_t kEntrySize = 48;
        if (user.size() < kEntrySize || owner.size() < kEntrySize)
            return;
        // The owner check is also given /U, because the owner's hash covers it; the user's hash
        // has no such part.
        if (!CheckAes256Password(revision, std::string(), user, std::string()))
            answer = 0;
        else if (CheckAes256Password(revision, std::string(), owner, user))
            answer = kOpensAsUser | kOpensAsOwner;
        else
            answer = kOpensAsUser;
    });
    return answer;
}

}  // namespace pdfext
