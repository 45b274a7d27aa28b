#include "pdf-extensions/writer_security.h"

namespace pdfext {

namespace {

// Permission bits of P, counted from 1 as the PDF standard does.
constexpr int32_t Bit(int n) { return int32_t(1) << (n - 1); }

constexpr int32_t kPermissionBits = Bit(3) | Bit(4) | Bit(5) | Bit(6) | Bit(9) | Bit(10) | Bit(11) | Bit(12);

}  // namespace

StandardSecurityPlan PlanStandardSecurity(const StandardSecuritySettings& s) {
    StandardSecurityPlan plan;
    plan.encryptMetadata = s.encryptMetadata;
    plan.aes = s.cipher == 2 || s.cipher == 3;
    plan.cryptFilters = plan.aes || !s.encryptMetadata;
    if (!plan.cryptFilters) {
        // RC4 without crypt filters: 40-bit keys give revision 2, longer ones 128-bit revision 3.
        plan.version = s.keyLength > 5 ? 2 : 1;
        plan.revision = s.keyLength > 5 ? 3 : 2;
        plan.keyBits = s.keyLength > 5 ? 128 : 40;
    } else if (plan.aes && s.keyLength > 16) {
        plan.version = 5;
        plan.revision = s.cipher == 3 ? 6 : 5;
        plan.keyBits = 256;
    } else {
        // Crypt filters with 128-bit keys: AESV2, or RC4 whose metadata stays readable.
        plan.version = 4;
        plan.revision = 4;
        plan.keyBits = 128;
    }
    return plan;
}

int32_t WrittenPermissions(int32_t requested, int revision) {
    int32_t p = (requested | ~kPermissionBits) & ~(Bit(1) | Bit(2));
    // High-quality printing is a kind of printing.
    if (!(p & Bit(3)))
        p &= ~Bit(12);
    // The accessibility bit is deprecated after revision 3 and always set.
    if (revision > 3)
        p |= Bit(10);
    return p;
}

}  // namespace pdfext
