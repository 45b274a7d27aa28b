/*
 * Builds a self-signed digital ID in memory: an RSA key, a certificate over its public half and an
 * empty chain. The helpers report failure as false or null, and CreateSelfSignedId joins them into
 * one && chain, so the first failure skips the remaining steps. The caller then gets an ID whose
 * handles are null, not a half-made one.
 */
#include "platform/crypto/DigitalId.h"

#include <string>

#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

namespace platform::crypto {
namespace {

constexpr int kKeyBits = 2048;
constexpr int kSerialBytes = 16;
// Being long, it lifts the product with the int validDays to long: 365 days give 31,536,000
// seconds.
constexpr long kSecondsPerDay = 24L * 60 * 60;

KeyPtr NewRsaKey() {
    KeyContextPtr context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), kKeyBits) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
        return nullptr;
    return KeyPtr(key);
}

// An empty value counts as success, which is how optional fields drop out. OpenSSL checks the
// length of some fields, so a country of three letters fails here and with it the whole ID.
bool AddEntry(X509_NAME* name, const char* field, const std::string& value) {
    return value.empty() ||
           X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value.c_str()),
                                      static_cast<int>(value.size()), -1, 0) == 1;
}

bool AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is named as both issuer and subject. The "hash" value is computed from the
    // subject's public key, so the key must be set before that extension is added.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

bool SetRandomSerial(X509* certificate) {
    unsigned char bytes[kSerialBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    // With the top bit set, DER would put a zero byte in front. 0x9C becomes 0x1C, and the serial
    // stays within 16 bytes.
    bytes[0] &= 0x7F;  // positive
    BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
    const bool set = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate)) != nullptr;
    BN_free(number);
    return set;
}

}  // namespace

DigitalId CreateSelfSignedId(const NewIdHolder& holder, int validDays) {
    DigitalId id;
    if (holder.name.empty() || validDays <= 0)
        return id;
    KeyPtr key = NewRsaKey();
    CertificatePtr certificate(X509_new());
    NamePtr name(X509_NAME_new());
    if (!key || !certificate || !name)
        return id;
    // Order matters: the public key precedes the key identifier made from it, and X509_sign comes
    // last because it covers all the fields. It returns the signature's size, hence the test for
    // more than 0.
    const bool built = AddEntry(name.get(), "CN", holder.name) && AddEntry(name.get(), "O", holder.organisation) &&
                       AddEntry(name.get(), "OU", holder.unit) && AddEntry(name.get(), "emailAddress", holder.email) &&
                       AddEntry(name.get(), "C", holder.country) &&
                       X509_set_version(certificate.get(), X509_VERSION_3) == 1 && SetRandomSerial(certificate.get()) &&
                       X509_set_subject_name(certificate.get(), name.get()) == 1 &&
                       X509_set_issuer_name(certificate.get(), name.get()) == 1 &&
                       X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0) &&
                       X509_gmtime_adj(X509_getm_notAfter(certificate.get()), validDays * kSecondsPerDay) &&
                       X509_set_pubkey(certificate.get(), key.get()) == 1 &&
                       AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE") &&
                       AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,nonRepudiation") &&
                       AddExtension(certificate.get(), NID_subject_key_identifier, "hash") &&
                       X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0;
    if (!built)
        return id;
    id.key = std::move(key);
    id.certificate = std::move(certificate);
    id.chain.reset(sk_X509_new_null());
    return id;
}

}  // namespace platform::crypto
