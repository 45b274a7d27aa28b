/*
 * Checks passwords against the values of a PDF's standard security handler and builds the entries
 * for AES-256 encryption. For revisions 2 to 4, a password is padded, hashed with MD5 into a file
 * key and tested by reproducing the stored user value; an owner password first decrypts the user
 * password and then takes the same path. For later revisions, a salted hash is compared directly,
 * and a second salted hash encrypts the file key. Checking and making share PasswordHash, so a
 * change there affects both.
 */
#include "pdf-extensions/standard_password.h"

#include <mupdf/fitz.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "pdf-extensions/secure_random.h"

namespace pdfext {

namespace {

// Completes short passwords and is also the known text from which UserKeyMatches computes the user
// value.
constexpr uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                  0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                  0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The password cut or padded to 32 bytes.
std::array<uint8_t, 32> PadPassword(const std::string& password) {
    std::array<uint8_t, 32> padded{};
    const size_t n = std::min<size_t>(password.size(), 32);
    std::memcpy(padded.data(), password.data(), n);
    // A 5-byte password is followed by the first 27 padding bytes, an empty one by all 32, and one
    // of 32 bytes or more by none.
    std::memcpy(padded.data() + n, kPadding, 32 - n);
    return padded;
}

// Works in place. RC4 applies the same keystream both ways, so this call encrypts and decrypts.
void Rc4(const uint8_t* key, size_t keyLength, uint8_t* data, size_t size) {
    fz_arc4 state;
    fz_arc4_init(&state, key, keyLength);
    fz_arc4_encrypt(&state, data, data, size);
}

// Revisions 3 and up run RC4 twenty times with the key xored by the round number.
void Rc4Rounds(const uint8_t* key, size_t keyLength, uint8_t* data, size_t size, bool descending) {
    // Bounds keyLength to 16, which CheckStandardPassword ensures before anything gets here.
    uint8_t roundKey[16];
    for (int i = 0; i < 20; ++i) {
        // Ascending rounds encrypt; descending ones, 19 down to 0, peel the layers off in reverse.
        const int round = descending ? 19 - i : i;
        for (size_t k = 0; k < keyLength; ++k)
            roundKey[k] = static_cast<uint8_t>(key[k] ^ round);
        Rc4(roundKey, keyLength, data, size);
    }
}

// The file key of a padded user password.
std::array<uint8_t, 16> FileKey(const StandardSecurityValues& v, const std::array<uint8_t, 32>& padded,
                                size_t keyLength, bool metadataStep) {
    // The order of the updates is part of the format: password, owner value, permissions, file
    // identifier, then the optional marker. Another order gives another key.
    fz_md5 md5;
    fz_md5_init(&md5);
    fz_md5_update(&md5, padded.data(), padded.size());
    fz_md5_update(&md5, Bytes(v.owner), std::min<size_t>(v.owner.size(), 32));
    const uint32_t p = static_cast<uint32_t>(v.permissions);
    // Lowest byte first, whatever the machine's byte order: permissions of -4 give FC FF FF FF.
    const uint8_t pBytes[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
    fz_md5_update(&md5, pBytes, 4);
    fz_md5_update(&md5, Bytes(v.firstId), v.firstId.size());
    if (metadataStep) {
        static constexpr uint8_t kNoMetadata[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        fz_md5_update(&md5, kNoMetadata, 4);
    }
    std::array<uint8_t, 16> digest;
    fz_md5_final(&md5, digest.data());
    if (v.revision >= 3) {
        for (int i = 0; i < 50; ++i) {
            fz_md5_init(&md5);
            // Only the key's own length is hashed again, 5 bytes for a 40-bit key. All 16 bytes
            // are returned, and callers use the first keyLength of them.
            fz_md5_update(&md5, digest.data(), keyLength);
            fz_md5_final(&md5, digest.data());
        }
    }
    return digest;
}

bool UserKeyMatches(const StandardSecurityValues& v, const std::array<uint8_t, 16>& key, size_t keyLength) {
    if (v.user.size() < 16)
        return false;
    uint8_t check[32];
    if (v.revision == 2) {
        std::memcpy(check, kPadding, 32);
        Rc4(key.data(), keyLength, check, 32);
    } else {
        fz_md5 md5;
        fz_md5_init(&md5);
        fz_md5_update(&md5, kPadding, 32);
        fz_md5_update(&md5, Bytes(v.firstId), v.firstId.size());
        fz_md5_final(&md5, check);
        // From revision 3 on only 16 bytes are computed, so the rest of check stays unset and the
        // comparison below must not go past 16.
        Rc4Rounds(key.data(), keyLength, check, 16, false);
    }
    return std::memcmp(check, v.user.data(), 16) == 0;
}

bool CheckPaddedUser(const StandardSecurityValues& v, const std::array<uint8_t, 32>& padded, size_t keyLength) {
    // The marker for unencrypted metadata is tried first. If that key does not fit, a second try
    // without it accepts files whose key was made without the marker.
    const bool metadataStep = v.revision >= 3 && !v.encryptMetadata;
    if (UserKeyMatches(v, FileKey(v, padded, keyLength, metadataStep), keyLength))
        return true;
    return metadataStep && UserKeyMatches(v, FileKey(v, padded, keyLength, false), keyLength);
}

// The owner value is the padded user password encrypted with a key made from the owner password.
// Decrypting it gives a candidate that proves itself only by passing the user check.
bool CheckOwner(const StandardSecurityValues& v, const std::string& password, size_t keyLength) {
    if (v.owner.size() < 32)
        return false;
    const std::array<uint8_t, 32> padded = PadPassword(password);
    uint8_t digest[16];
    fz_md5 md5;
    fz_md5_init(&md5);
    fz_md5_update(&md5, padded.data(), padded.size());
    fz_md5_final(&md5, digest);
    if (v.revision >= 3) {
        for (int i = 0; i < 50; ++i) {
            fz_md5_init(&md5);
            // Rehashes all 16 bytes, unlike FileKey, which takes keyLength bytes.
            fz_md5_update(&md5, digest, 16);
            fz_md5_final(&md5, digest);
        }
    }
    std::array<uint8_t, 32> user;
    std::memcpy(user.data(), v.owner.data(), 32);
    if (v.revision == 2)
        Rc4(digest, keyLength, user.data(), 32);
    else
        Rc4Rounds(digest, keyLength, user.data(), 32, true);
    return CheckPaddedUser(v, user, keyLength);
}

using Digest = std::array<uint8_t, 32>;

Digest Sha256(const std::string& a, const std::string& b, const std::string& c) {
    fz_sha256 sha;
    fz_sha256_init(&sha);
    fz_sha256_update(&sha, Bytes(a), a.size());
    fz_sha256_update(&sha, Bytes(b), b.size());
    fz_sha256_update(&sha, Bytes(c), c.size());
    Digest d;
    fz_sha256_final(&sha, d.data());
    return d;
}

// The hash of revision 6: SHA-256, then rounds of AES-128 and SHA-2 until the last
// encrypted byte says the work is done.
Digest Hash2B(const std::string& password, const std::string& salt, const std::string& userData) {
    const Digest first = Sha256(password, salt, userData);
    std::vector<uint8_t> k(first.begin(), first.end());
    std::vector<uint8_t> k1;
    std::vector<uint8_t> e;
    for (int round = 0;; ++round) {
        // k holds 32, 48 or 64 bytes depending on the previous round. The 64 copies make the total
        // a multiple of 16, so CBC needs no padding: 8 + 32 + 48 bytes give 88 * 64 = 5632.
        const size_t unit = password.size() + k.size() + userData.size();
        k1.resize(unit * 64);
        for (size_t r = 0; r < 64; ++r) {
            uint8_t* at = k1.data() + r * unit;
            std::memcpy(at, password.data(), password.size());
            std::memcpy(at + password.size(), k.data(), k.size());
            std::memcpy(at + password.size() + k.size(), userData.data(), userData.size());
        }
        e.resize(k1.size());
        fz_aes aes;
        // The first 16 bytes of k are the key and the next 16 the initial vector; k never has
        // fewer than 32.
        fz_aes_setkey_enc(&aes, k.data(), 128);
        uint8_t iv[16];
        std::memcpy(iv, k.data() + 16, 16);
        fz_aes_crypt_cbc(&aes, FZ_AES_ENCRYPT, k1.size(), iv, k1.data(), e.data());
        // Stands for the first 16 encrypted bytes read as one big number modulo 3. As 256 leaves
        // remainder 1, the byte sum has the same remainder: bytes 01 00 are 256, and both give 1.
        int sum = 0;
        for (int i = 0; i < 16; ++i)
            sum += e[i];
        uint8_t next[64];
        size_t nextLength = 32;
        switch (sum % 3) {
        case 0: {
            fz_sha256 s;
            fz_sha256_init(&s);
            fz_sha256_update(&s, e.data(), e.size());
            fz_sha256_final(&s, next);
            break;
        }
        case 1: {
            fz_sha384 s;
            fz_sha384_init(&s);
            fz_sha384_update(&s, e.data(), e.size());
            fz_sha384_final(&s, next);
            nextLength = 48;
            break;
        }
        default: {
            fz_sha512 s;
            fz_sha512_init(&s);
            fz_sha512_update(&s, e.data(), e.size());
            fz_sha512_final(&s, next);
            nextLength = 64;
            break;
        }
        }
        k.assign(next, next + nextLength);
        // round counts from 0, so at least 64 rounds run. The 64th ends the loop if the last byte
        // is at most 32, the next if it is at most 33; the limit passes 255 in time, so the loop
        // ends.
        if (round >= 63 && e.back() <= round + 1 - 32)
            break;
    }
    Digest out;
    // k may be longer than the result, of which the first 32 bytes count.
    std::memcpy(out.data(), k.data(), 32);
    return out;
}

Digest PasswordHash(int revision, const std::string& password, const std::string& salt, const std::string& userData) {
    // Cuts at 127 bytes, not characters, so a longer password matches on its first 127 bytes.
    const std::string cut = password.substr(0, 127);
    return revision >= 6 ? Hash2B(cut, salt, userData) : Sha256(cut, salt, userData);
}

std::string EncryptFileKey(const Digest& key, const uint8_t fileKey[32]) {
    fz_aes aes;
    fz_aes_setkey_enc(&aes, key.data(), 256);
    // The format uses a zero initial vector and no padding here; 32 bytes are exactly two AES
    // blocks.
    uint8_t iv[16] = {};
    uint8_t out[32];
    fz_aes_crypt_cbc(&aes, FZ_AES_ENCRYPT, 32, iv, fileKey, out);
    return std::string(reinterpret_cast<char*>(out), 32);
}

// The validation string is 48 bytes: hash, validation salt at 32, key salt at 40. Separate salts
// keep the stored hash different from the key that encrypts the file key. Without random bytes the
// entry comes back empty, which callers have to check.
Aes256PasswordEntry MakeAes256Entry(int revision, const std::string& password, const uint8_t fileKey[32],
                                    const std::string& userData) {
    uint8_t salts[16];
    if (!FillSecureRandom(salts, sizeof salts))
        return {};
    const std::string validationSalt(reinterpret_cast<char*>(salts), 8);
    const std::string keySalt(reinterpret_cast<char*>(salts) + 8, 8);
    const Digest check = PasswordHash(revision, password, validationSalt, userData);
    Aes256PasswordEntry entry;
    entry.validation.assign(reinterpret_cast<const char*>(check.data()), 32);
    entry.validation += validationSalt;
    entry.validation += keySalt;
    entry.encryptedKey = EncryptFileKey(PasswordHash(revision, password, keySalt, userData), fileKey);
    return entry;
}

}  // namespace

bool CheckStandardPassword(const StandardSecurityValues& values, const std::string& password, int keyLength) {
    if (values.revision < 2 || values.revision > 4 || keyLength <= 0)
        return false;
    // The length is in bytes, and larger values are cut to the 16 bytes an MD5 digest provides.
    const size_t n = static_cast<size_t>(std::min(keyLength, 16));
    return CheckOwner(values, password, n) || CheckPaddedUser(values, PadPassword(password), n);
}

bool CheckAes256Password(int revision, const std::string& password, const std::string& validation,
                         const std::string& userData) {
    constexpr size_t kHashSize = 32;
    constexpr size_t kSaltSize = 8;
    // The key salt is not read here, but an entry too short to hold it is refused.
    if (validation.size() < kHashSize + 2 * kSaltSize)
        return false;
    const Digest hash =
        PasswordHash(revision, password, validation.substr(kHashSize, kSaltSize), userData.substr(0, 48));
    return std::memcmp(hash.data(), validation.data(), kHashSize) == 0;
}

Aes256PasswordEntry MakeAes256UserEntry(int revision, const std::string& password, const uint8_t fileKey[32]) {
    return MakeAes256Entry(revision, password, fileKey, std::string());
}

// Mixes the user entry's 48-byte validation string into both hashes, so the user entry has to be
// made first, and making a new one invalidates this entry.
Aes256PasswordEntry MakeAes256OwnerEntry(int revision, const std::string& password, const uint8_t fileKey[32],
                                         const std::string& user48) {
    return MakeAes256Entry(revision, password, fileKey, user48.substr(0, 48));
}

std::string MakeAes256Perms(int32_t permissions, bool encryptMetadata, const uint8_t fileKey[32]) {
    uint8_t block[16];
    const uint32_t p = static_cast<uint32_t>(permissions);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<uint8_t>(p >> (8 * i));
    // Layout of the block: permissions in bytes 0 to 3, lowest first, four FF bytes, the metadata
    // flag, the fixed letters "adb" and four random bytes. A reader can decrypt it with the file
    // key and compare it with the plain permissions.
    std::memset(block + 4, 0xFF, 4);
    block[8] = encryptMetadata ? 'T' : 'F';
    block[9] = 'a';
    block[10] = 'd';
    block[11] = 'b';
    if (!FillSecureRandom(block + 12, 4))
        return {};
    fz_aes aes;
    fz_aes_setkey_enc(&aes, fileKey, 256);
    // For a single block, CBC with a zero vector equals plain block encryption.
    uint8_t iv[16] = {};
    uint8_t out[16];
    fz_aes_crypt_cbc(&aes, FZ_AES_ENCRYPT, 16, iv, block, out);
    return std::string(reinterpret_cast<char*>(out), 16);
}

}  // namespace pdfext
