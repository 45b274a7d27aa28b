#include "signing_host.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace signer_test {

namespace {

template <typename T, void (*Free)(T*)>
struct OpenSslDeleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, OpenSslDeleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
void FreeBio(BIO* bio) { BIO_free(bio); }
using BioPtr = std::unique_ptr<BIO, OpenSslDeleter<BIO, FreeBio>>;

CertPtr SelfSignedCertificate(EVP_PKEY* key) {
    CertPtr cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Pelcaro Test Signer"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key);
    if (X509_sign(cert.get(), key, EVP_sha256()) <= 0)
        return nullptr;
    return cert;
}

const EVP_MD* DigestOf(int selector) {
    switch (selector) {
    case kSignDigestSha1: return EVP_sha1();
    case kSignDigestMd5: return EVP_md5();
    default: return EVP_sha256();
    }
}

// The DER bytes of a CMS signature of data, in a malloc buffer; null on failure.
uint8_t* CmsSignature(EVP_PKEY* key, X509* cert, const EVP_MD* digest, const uint8_t* data, int length, bool detached,
                      int* size) {
    BioPtr in(BIO_new_mem_buf(data, length));
    const unsigned flags = CMS_BINARY | CMS_PARTIAL | (detached ? CMS_DETACHED : 0);
    CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
    if (!cms || !CMS_add1_signer(cms.get(), cert, key, digest, flags) ||
        !CMS_final(cms.get(), in.get(), nullptr, flags))
        return nullptr;
    unsigned char* der = nullptr;
    const int derSize = i2d_CMS_ContentInfo(cms.get(), &der);
    if (derSize <= 0)
        return nullptr;
    auto* out = static_cast<uint8_t*>(std::malloc(derSize));
    std::memcpy(out, der, derSize);
    OPENSSL_free(der);
    *size = derSize;
    return out;
}

}  // namespace

struct OpenSslSignCallback::Keys {
    KeyPtr key;
    CertPtr cert;

    // Made on first use: a new RSA key costs more than many a signing.
    static const Keys& ForTheRun() {
        static const Keys keys = [] {
            Keys made;
            made.key.reset(EVP_RSA_gen(2048));
            if (made.key)
                made.cert = SelfSignedCertificate(made.key.get());
            return made;
        }();
        return keys;
    }
};

OpenSslSignCallback::OpenSslSignCallback() : keys_(Keys::ForTheRun()) {}

OpenSslSignCallback::~OpenSslSignCallback() = default;

int OpenSslSignCallback::Sign(int digest, const uint8_t* data, int length, uint8_t** signature, int* signatureLength,
                              int detached) {
    digests.push_back(digest);
    detachedFlags.push_back(detached);
    *signature = nullptr;
    *signatureLength = 0;
    switch (answer) {
    case Answer::kFailure: return -1;
    case Answer::kNoBytes: return 0;
    case Answer::kFixedSize:
        *signature = static_cast<uint8_t*>(std::malloc(fixedSize));
        std::memset(*signature, 0x5A, fixedSize);
        *signatureLength = fixedSize;
        return 0;
    case Answer::kCms: break;
    }
    if (!keys_.cert)
        return -1;
    *signature =
        CmsSignature(keys_.key.get(), keys_.cert.get(), DigestOf(digest), data, length, detached != 0, signatureLength);
    return *signature ? 0 : -1;
}

}  // namespace signer_test
