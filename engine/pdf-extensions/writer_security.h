// The security a document is written with: the source file's, none, new standard
// security, or new passwords and permissions for a source that uses AES-256. New security
// and password changes are applied by libqpdf to the file MuPDF has written.
#pragma once

#include <cstdint>
#include <string>

class QPDF;
class QPDFWriter;

namespace pdfext {

struct StandardSecuritySettings {
    int32_t permissions = -4;
    std::string userPassword;
    std::string ownerPassword;  // empty: a random one is made
    int cipher = 1;             // 1 RC4, 2 AES, 3 AES with revision 6 for long keys
    int keyLength = 16;         // bytes
    bool encryptMetadata = true;
};

struct Aes256Update {
    int32_t permissions = -4;
    bool encryptMetadata = true;
    bool hasUserPassword = false;
    std::string userPassword;
    bool hasOwnerPassword = false;
    std::string ownerPassword;
};

// The encryption dictionary a standard security setting leads to, as written.
struct StandardSecurityPlan {
    int version = 0;
    int revision = 0;
    int keyBits = 0;
    bool aes = false;
    bool cryptFilters = false;
    bool encryptMetadata = true;
};

StandardSecurityPlan PlanStandardSecurity(const StandardSecuritySettings& settings);

// Sets up new standard security on the writer. A missing owner password is replaced by a
// random one, so the user password never grants the owner's rights. False when no random
// password could be made.
bool ApplyStandardSecurity(QPDFWriter& writer, const StandardSecuritySettings& settings);

// Rewrites the AES-256 encryption dictionary of the file qpdf has open, keeping its file
// key: new P, Perms and EncryptMetadata, and new password entries for the passwords given.
// False when the file does not use AES-256 standard security or no random bytes came.
bool ApplyAes256Update(QPDF& pdf, const Aes256Update& update);

}  // namespace pdfext
