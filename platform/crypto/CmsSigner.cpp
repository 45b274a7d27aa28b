/*
 * Builds a detached CMS signature over a block of bytes and returns its DER encoding. SignDetached
 * creates an empty structure, adds the signer, signs the content, adjusts the algorithm name and
 * then encodes. An empty vector means failure, including an id without key or certificate.
 */
#include "platform/crypto/CmsSigner.h"

#include <openssl/err.h>
#include <openssl/objects.h>

namespace platform::crypto {
namespace {

// OpenSSL names an RSA signature by the key's algorithm; name it by the signature algorithm,
// which the signature value does not cover and which every reader accepts.
void NameSignatureAlgorithm(CMS_ContentInfo* cms, const EVP_PKEY* key) {
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        return;
    STACK_OF(CMS_SignerInfo)* signerInfos = CMS_get0_SignerInfos(cms);
    for (int i = 0; i < sk_CMS_SignerInfo_num(signerInfos); ++i) {
        X509_ALGOR* signatureAlgorithm = nullptr;
        CMS_SignerInfo_get0_algs(sk_CMS_SignerInfo_value(signerInfos, i), nullptr, nullptr, nullptr,
                                 &signatureAlgorithm);
        if (signatureAlgorithm)
            X509_ALGOR_set0(signatureAlgorithm, OBJ_nid2obj(NID_sha256WithRSAEncryption), V_ASN1_NULL, nullptr);
    }
}

}  // namespace

std::vector<uint8_t> SignDetached(const DigitalId& id, const uint8_t* data, std::size_t length) {
    std::vector<uint8_t> der;
    if (!id.key || !id.certificate)
        return der;
    // CMS_PARTIAL holds back signing until CMS_final, so the signer can be added first. CMS_BINARY
    // keeps line endings as they are; translating them would change the digest.
    constexpr unsigned int kFlags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
    CmsPtr cms(CMS_sign(nullptr, nullptr, id.chain.get(), nullptr, kFlags));
    // The BIO reads the caller's memory without copying, so data must stay valid until CMS_final
    // is done.
    BioPtr content(BIO_new_mem_buf(data, static_cast<int>(length)));
    if (!cms || !content || !CMS_add1_signer(cms.get(), id.certificate.get(), id.key.get(), EVP_sha256(), kFlags) ||
        CMS_final(cms.get(), content.get(), nullptr, kFlags) != 1) {
        // Empties OpenSSL's error queue so that a later call does not pick up this failure.
        ERR_clear_error();
        return der;
    }
    // Has to come before the encoding, or the DER would carry the old name.
    NameSignatureAlgorithm(cms.get(), id.key.get());
    unsigned char* encoded = nullptr;
    const int encodedLength = i2d_CMS_ContentInfo(cms.get(), &encoded);
    if (encodedLength > 0)
        der.assign(encoded, encoded + encodedLength);
    OPENSSL_free(encoded);
    return der;
}

}  // namespace platform::crypto
