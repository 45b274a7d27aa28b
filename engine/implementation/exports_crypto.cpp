// Hashes and ciphers, forwarded to MuPDF's routines.
#include <cstring>

#include "pdsdk.h"
#include "core/mupdf_guard.h"

namespace {

// What the caller's cipher state buffer holds between calls.
struct AesState {
    fz_aes aes;
    unsigned char chain[16];
};
// The state is laid directly over the caller's bytes, so a larger structure would write past their
// end.
static_assert(sizeof(AesState) <= 1008, "the cipher state fits the documented 1008-byte buffer");

// Key and chain are set up anew on each call, so nothing carries over from the call before: to go
// on with a longer message, the caller passes the last cipher block as iv. Refused arguments leave
// output untouched, with no sign to the caller.
void AesCbc(void* state, uint32_t blockSize, const uint8_t* key, uint32_t keyLength, const uint8_t* iv, uint8_t* output,
            const uint8_t* input, uint32_t size, bool encrypt) {
    // CBC works on whole blocks and no padding is added here: 32 bytes pass, 20 are refused.
    if (!state || !key || !iv || !output || !input || blockSize != 16 || size % 16 != 0)
        return;
    if (keyLength != 16 && keyLength != 24 && keyLength != 32)
        return;
    auto* s = static_cast<AesState*>(state);
    const int bits = static_cast<int>(keyLength * 8);
    const int failed = encrypt ? fz_aes_setkey_enc(&s->aes, key, bits) : fz_aes_setkey_dec(&s->aes, key, bits);
    if (failed)
        return;
    // The cipher advances the chain as it goes, so it works on a copy and the caller's iv stays as
    // it was.
    std::memcpy(s->chain, iv, 16);
    fz_aes_crypt_cbc(&s->aes, encrypt ? FZ_AES_ENCRYPT : FZ_AES_DECRYPT, size, s->chain, input, output);
}

}  // namespace

// Null data or a size of zero gives the digest of the empty message.
PDSDK_EXPORT void PDSDK_MD5(const uint8_t* data, uint32_t size, uint8_t digest[16]) {
    if (!digest)
        return;
    fz_md5 md5;
    fz_md5_init(&md5);
    if (data && size)
        fz_md5_update(&md5, data, size);
    fz_md5_final(&md5, digest);
}

PDSDK_EXPORT void PDSDK_SHA256(const uint8_t* data, uint32_t size, uint8_t digest[32]) {
    if (!digest)
        return;
    fz_sha256 sha;
    fz_sha256_init(&sha);
    if (data && size)
        fz_sha256_update(&sha, data, size);
    fz_sha256_final(&sha, digest);
}

// Works in place, and the same call both encrypts and decrypts. The key stream starts over on
// every call, so data split over two calls gives another result than in one.
PDSDK_EXPORT void PDSDK_ArcFourCryptBlock(uint8_t* data, uint32_t size, const uint8_t* key, uint32_t keyLength) {
    if (!data || !key || keyLength == 0)
        return;
    fz_arc4 arc4;
    fz_arc4_init(&arc4, key, keyLength);
    fz_arc4_encrypt(&arc4, data, data, size);
}

PDSDK_EXPORT void PDSDK_AESEncrypt(void* state, uint32_t blockSize, const uint8_t* key, uint32_t keyLength,
                                   const uint8_t* iv, uint8_t* output, const uint8_t* input, uint32_t size) {
    AesCbc(state, blockSize, key, keyLength, iv, output, input, size, true);
}

PDSDK_EXPORT void PDSDK_AESDecrypt(void* state, uint32_t blockSize, const uint8_t* key, uint32_t keyLength,
                                   const uint8_t* iv, uint8_t* output, const uint8_t* input, uint32_t size) {
    AesCbc(state, blockSize, key, keyLength, iv, output, input, size, false);
}
