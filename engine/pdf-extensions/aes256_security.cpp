/*
 * Makes the encryption dictionary, the file ID and the MuPDF crypt handler for a document from the
 * settings and a fresh random file key. The password and permission entries are computed first, so
 * a failure there returns before any MuPDF object exists. The objects are then built in one
 * guarded step and handed to the members, which own them from then on. The key and the owner
 * password are wiped on each way out.
 */
#include "pdf-extensions/aes256_security.h"

#include <cstring>
#include <string>

#include "pdf-extensions/secure_random.h"
#include "pdf-extensions/standard_password.h"

using pdsdk::Ctx;
using pdsdk::TryMu;

namespace pdfext {

namespace {

constexpr size_t kFileKeyBytes = 32;
constexpr size_t kIdBytes = 16;
constexpr int kKeyBits = 256;
constexpr int kAes256Version = 5;

// Zeroes a secret when it goes out of scope.
class Wiped {
public:
    // Keeps only the address and size, so the buffer must outlive the guard and must not be
    // reallocated meanwhile. Declared after its buffer, the guard is destroyed first.
    Wiped(void* data, size_t size) : data_(data), size_(size) {}
    ~Wiped() { explicit_bzero(data_, size_); }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;

private:
    void* data_;
    size_t size_;
};

// The length is passed along because these entries are binary and may contain zero bytes.
void PutBytes(fz_context* ctx, pdf_obj* dict, pdf_obj* key, const std::string& bytes) {
    pdf_dict_put_string(ctx, dict, key, bytes.data(), bytes.size());
}

}  // namespace

// Judges the resolved plan, not the raw settings; Make repeats the test and refuses anything else.
bool NewAes256Security::Makes(const StandardSecuritySettings& settings) {
    const StandardSecurityPlan plan = PlanStandardSecurity(settings);
    return plan.keyBits == kKeyBits && plan.encryptMetadata;
}

bool NewAes256Security::Make(pdf_document* doc, const StandardSecuritySettings& settings) {
    if (!Makes(settings))
        return false;
    const StandardSecurityPlan plan = PlanStandardSecurity(settings);
    // The same value goes into P and into the encrypted Perms entry, which readers can compare.
    const int32_t permissions = WrittenPermissions(settings.permissions, plan.revision);
    uint8_t key[kFileKeyBytes];
    const Wiped keyWiped(key, sizeof key);
    uint8_t newId[kIdBytes];
    if (!FillSecureRandom(key, sizeof key) || !FillSecureRandom(newId, sizeof newId))
        return false;
    std::string owner = settings.ownerPassword.empty() ? NewRandomPassword() : settings.ownerPassword;
    const Wiped ownerWiped(owner.data(), owner.size());
    // Empty here means that no random password could be made.
    if (owner.empty())
        return false;
    const Aes256PasswordEntry user = MakeAes256UserEntry(plan.revision, settings.userPassword, key);
    if (!user.Valid())
        return false;
    // The user entry has to come first, because its validation string goes into the owner entry.
    const Aes256PasswordEntry ownerEntry = MakeAes256OwnerEntry(plan.revision, owner, key, user.validation);
    // The true stands for encrypted metadata and must agree with EncryptMetadata written below.
    const std::string perms = MakeAes256Perms(permissions, true, key);
    if (!ownerEntry.Valid() || perms.empty())
        return false;

    fz_context* ctx = Ctx();
    // Declared outside the lambda so that objects made before a MuPDF error can still be released.
    pdf_obj* dict = nullptr;
    pdf_obj* id = nullptr;
    pdf_crypt* crypt = nullptr;
    const bool made = TryMu(ctx, [&] {
        dict = pdf_new_dict(ctx, doc, 16);
        pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(Standard));
        pdf_dict_put_int(ctx, dict, PDF_NAME(V), kAes256Version);
        pdf_dict_put_int(ctx, dict, PDF_NAME(R), plan.revision);
        // This length is in bits, 256, while the one in the crypt filter below is in bytes, 32.
        pdf_dict_put_int(ctx, dict, PDF_NAME(Length), kKeyBits);
        pdf_obj* filters = pdf_dict_put_dict(ctx, dict, PDF_NAME(CF), 1);
        pdf_obj* standard = pdf_dict_put_dict(ctx, filters, PDF_NAME(StdCF), 3);
        pdf_dict_put_drop(ctx, standard, PDF_NAME(AuthEvent), pdf_new_name(ctx, "DocOpen"));
        pdf_dict_put(ctx, standard, PDF_NAME(CFM), PDF_NAME(AESV3));
        pdf_dict_put_int(ctx, standard, PDF_NAME(Length), static_cast<int64_t>(kFileKeyBytes));
        pdf_dict_put(ctx, dict, PDF_NAME(StmF), PDF_NAME(StdCF));
        pdf_dict_put(ctx, dict, PDF_NAME(StrF), PDF_NAME(StdCF));
        pdf_dict_put_int(ctx, dict, PDF_NAME(P), permissions);
        PutBytes(ctx, dict, PDF_NAME(O), ownerEntry.validation);
        PutBytes(ctx, dict, PDF_NAME(U), user.validation);
        PutBytes(ctx, dict, PDF_NAME(OE), ownerEntry.encryptedKey);
        PutBytes(ctx, dict, PDF_NAME(UE), user.encryptedKey);
        PutBytes(ctx, dict, PDF_NAME(Perms), perms);
        pdf_dict_put_bool(ctx, dict, PDF_NAME(EncryptMetadata), 1);

        // An ID array of two entries is kept; otherwise both halves of a new one get the same 16
        // random bytes.
        pdf_obj* existing = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(ID));
        if (pdf_is_array(ctx, existing) && pdf_array_len(ctx, existing) == 2) {
            id = pdf_keep_obj(ctx, existing);
        } else {
            id = pdf_new_array(ctx, doc, 2);
            for (int i = 0; i < 2; ++i)
                pdf_array_push_drop(ctx, id, pdf_new_string(ctx, reinterpret_cast<const char*>(newId), sizeof newId));
        }
        // The handler is made from the finished dictionary and the first ID string, so both must
        // be complete by now.
        crypt = pdf_new_crypt(ctx, dict, pdf_array_get(ctx, id, 0));
        // The handler is made from the entries alone; the key they were made from is its key.
        std::memcpy(pdf_crypt_key(ctx, crypt), key, sizeof key);
    });
    // Done after a failure too, so the members free whatever was built. They may then hold only
    // some of the objects, and the result must be checked before they are used.
    dictionary_.reset(dict);
    id_.reset(id);
    crypt_.reset(crypt);
    return made;
}

}  // namespace pdfext
