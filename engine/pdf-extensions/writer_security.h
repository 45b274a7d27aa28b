// The security a document is written with: the source file's, none, new standard
// security, or new passwords and permissions for a source that uses AES-256. New security
// and password changes are applied by libqpdf to the file MuPDF has written
// (qpdf-pass/qpdf_security.h).
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace pdfext
