// The standard security handler's password algorithms: checking a password against the
// entries of revisions 2 to 4 at a chosen key length, and making the password and
// permission entries of AES-256 security (revisions 5 and 6) for a given file key.
#pragma once

#include <cstdint>
#include <string>

namespace pdfext {

// The encrypt-dictionary entries a password check reads (bytes as stored).
struct StandardSecurityValues {
    int revision = 0;
    int32_t permissions = -1;
    bool encryptMetadata = true;
    std::string owner;    // O
    std::string user;     // U
    std::string firstId;  // the first element of the trailer's ID
};

// Revisions 2 to 4: tries the password as owner password, then as user password, with a
// file key of keyLength bytes. Other revisions answer false.
bool CheckStandardPassword(const StandardSecurityValues& values, const std::string& password, int keyLength);

// A 48-byte validation entry (U or O) and its 32-byte encrypted file key (UE or OE).
struct Aes256PasswordEntry {
    std::string validation;
    std::string encryptedKey;
    bool Valid() const { return validation.size() == 48 && encryptedKey.size() == 32; }
};

// Revision 5 or 6: whether the password matches a validation entry (U, or O with the file's
// 48-byte U as userData) of at least 48 bytes. Shorter entries answer false.
bool CheckAes256Password(int revision, const std::string& password, const std::string& validation,
                         const std::string& userData);

// Revision 5 or 6 entries with fresh random salts; invalid when no random bytes came.
Aes256PasswordEntry MakeAes256UserEntry(int revision, const std::string& password, const uint8_t fileKey[32]);
// The owner form hashes in the 48-byte U the file carries.
Aes256PasswordEntry MakeAes256OwnerEntry(int revision, const std::string& password, const uint8_t fileKey[32],
                                         const std::string& user48);
// The 16-byte Perms entry; empty when no random bytes came.
std::string MakeAes256Perms(int32_t permissions, bool encryptMetadata, const uint8_t fileKey[32]);

}  // namespace pdfext
