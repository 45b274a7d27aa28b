// The security a document is written with: the source file's, none, new standard
// security, or new passwords and permissions for a source that uses AES-256. The engine
// writes new AES-256 security itself (aes256_security.h); libqpdf applies the others and
// password changes to the file MuPDF has written (qpdf-pass/qpdf_security.h).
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

// The P entry written for the permissions asked for at a revision: the bits no permission
// uses set, the two lowest clear, no high-quality printing without printing, and from
// revision 4 the deprecated accessibility bit set.
int32_t WrittenPermissions(int32_t requested, int revision);

}  // namespace pdfext
