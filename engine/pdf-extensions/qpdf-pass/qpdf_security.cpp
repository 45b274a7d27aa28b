/*
 * Carries the requested security into libqpdf in two separate ways. New standard security becomes
 * one setter call on the QPDFWriter, made after the secure random source is installed. An AES-256
 * update instead edits the /Encrypt dictionary of the open QPDF in memory, and reaches the output
 * because a writer preserves its input's encryption by default. Both have to run before the writer
 * writes, and after a false answer nothing should be written.
 */
#include "pdf-extensions/qpdf-pass/qpdf_security.h"

#include <mutex>
#include <stdexcept>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <qpdf/RandomDataProvider.hh>

#include "pdf-extensions/secure_random.h"
#include "pdf-extensions/standard_password.h"

namespace pdfext {

namespace {

// Permission bits of P, counted from 1 as the PDF standard does.
constexpr int32_t Bit(int n) { return int32_t(1) << (n - 1); }

struct Permissions {
    bool print, modify, extract, annotate, fillForms, accessibility, assemble, printHigh;
};

Permissions ReadPermissions(int32_t p) {
    // Filled by position, so the order must match the fields of Permissions; bits 7 and 8 are
    // skipped. A P of -4 has every bit from 3 up set and grants all eight, while a P of 4 grants
    // print alone.
    return {(p & Bit(3)) != 0, (p & Bit(4)) != 0,  (p & Bit(5)) != 0,  (p & Bit(6)) != 0,
            (p & Bit(9)) != 0, (p & Bit(10)) != 0, (p & Bit(11)) != 0, (p & Bit(12)) != 0};
}

qpdf_r3_print_e PrintLevel(const Permissions& p) {
    // Bit 12 counts only together with bit 3: 2052 (2048 + 4) gives full printing, 4 gives low,
    // and 2048 alone gives none.
    if (!p.print)
        return qpdf_r3p_none;
    return p.printHigh ? qpdf_r3p_full : qpdf_r3p_low;
}

QPDFObjectHandle BinaryString(const std::string& bytes) { return QPDFObjectHandle::newString(bytes); }

class KernelRandomProvider final : public RandomDataProvider {
public:
    void provideRandomData(unsigned char* data, size_t len) override {
        // The method returns nothing, so throwing is how it keeps libqpdf from going on with an
        // unfilled buffer.
        if (!FillSecureRandom(data, len))
            throw std::runtime_error("no secure random data available");
    }
};

// Makes libqpdf draw its keys, salts and initialisation vectors from the kernel's secure
// generator.
void UseSecureRandomInQpdf() {
    // libqpdf holds the bare pointer, so the provider must outlive this call; hence static.
    static KernelRandomProvider provider;
    static std::once_flag once;
    std::call_once(once, [] { QUtil::setRandomDataProvider(&provider); });
}

}  // namespace

bool ApplyStandardSecurity(QPDFWriter& writer, const StandardSecuritySettings& s) {
    const std::string owner = s.ownerPassword.empty() ? NewRandomPassword() : s.ownerPassword;
    if (owner.empty())
        return false;
    UseSecureRandomInQpdf();
    const StandardSecurityPlan plan = PlanStandardSecurity(s);
    const Permissions p = ReadPermissions(s.permissions);
    const char* user = s.userPassword.c_str();
    // The setters take rows of bools in different orders (revision 2 starts with print, the others
    // with accessibility), so a swapped pair would still compile.
    switch (plan.revision) {
    case 2:
        writer.setR2EncryptionParametersInsecure(user, owner.c_str(), p.print, p.modify, p.extract, p.annotate);
        break;
    case 3:
        writer.setR3EncryptionParametersInsecure(user, owner.c_str(), p.accessibility, p.extract, p.assemble,
                                                 p.annotate, p.fillForms, p.modify, PrintLevel(p));
        break;
    case 4:
        writer.setR4EncryptionParametersInsecure(user, owner.c_str(), p.accessibility, p.extract, p.assemble,
                                                 p.annotate, p.fillForms, p.modify, PrintLevel(p), plan.encryptMetadata,
                                                 plan.aes);
        break;
    case 5:
        writer.setR5EncryptionParameters(user, owner.c_str(), p.accessibility, p.extract, p.assemble, p.annotate,
                                         p.fillForms, p.modify, PrintLevel(p), plan.encryptMetadata);
        break;
    default:
        // Any revision other than 2 to 5 ends up here, as revision 6.
        writer.setR6EncryptionParameters(user, owner.c_str(), p.accessibility, p.extract, p.assemble, p.annotate,
                                         p.fillForms, p.modify, PrintLevel(p), plan.encryptMetadata);
        break;
    }
    return true;
}

bool ApplyAes256Update(QPDF& pdf, const Aes256Update& update) {
    const std::string fileKey = pdf.getEncryptionKey();
    QPDFObjectHandle encrypt = pdf.getTrailer().getKey("/Encrypt");
    // An AES-256 file key is 32 bytes; a shorter one means an older cipher or no encryption.
    if (!encrypt.isDictionary() || fileKey.size() != 32)
        return false;
    QPDFObjectHandle filter = encrypt.getKey("/Filter");
    QPDFObjectHandle revisionEntry = encrypt.getKey("/R");
    if (!filter.isNameAndEquals("/Standard") || !revisionEntry.isInteger())
        return false;
    const int revision = revisionEntry.getIntValueAsInt();
    if (revision <= 4)
        return false;
    const auto* key = reinterpret_cast<const uint8_t*>(fileKey.data());

    // Perms is an encrypted copy of P and EncryptMetadata that readers compare with them, so the
    // three change together. It is made before the first edit, so a failure here leaves the
    // dictionary untouched.
    const std::string perms = MakeAes256Perms(update.permissions, update.encryptMetadata, key);
    if (perms.empty())
        return false;
    encrypt.replaceKey("/P", QPDFObjectHandle::newInteger(update.permissions));
    encrypt.replaceKey("/EncryptMetadata", QPDFObjectHandle::newBool(update.encryptMetadata));
    encrypt.replaceKey("/Perms", BinaryString(perms));
    if (!update.hasUserPassword && !update.hasOwnerPassword)
        return true;

    std::string owner = update.hasOwnerPassword ? update.ownerPassword : std::string();
    // The owner entry is hashed over U, so a new user entry makes the old O useless. When no owner
    // password came with it, a random one is taken to build a matching O.
    if (update.hasUserPassword) {
        const Aes256PasswordEntry user = MakeAes256UserEntry(revision, update.userPassword, key);
        if (!user.Valid())
            return false;
        encrypt.replaceKey("/U", BinaryString(user.validation));
        encrypt.replaceKey("/UE", BinaryString(user.encryptedKey));
        if (owner.empty())
            owner = NewRandomPassword();
        if (owner.empty())
            return false;
    }
    if (owner.empty())
        return true;
    // Must come after U is replaced, since it reads U back from the dictionary; with only an owner
    // password given, that is the existing U.
    const Aes256PasswordEntry ownerEntry =
        MakeAes256OwnerEntry(revision, owner, key, encrypt.getKey("/U").getStringValue());
    if (!ownerEntry.Valid())
        return false;
    encrypt.replaceKey("/O", BinaryString(ownerEntry.validation));
    encrypt.replaceKey("/OE", BinaryString(ownerEntry.encryptedKey));
    return true;
}

}  // namespace pdfext
