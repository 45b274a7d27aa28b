#include "platform/crypto/SignatureVerifier.h"

#include <utility>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "platform/crypto/CertificateDetails.h"
#include "platform/crypto/OpenSslHandles.h"
#include "platform/crypto/SigningUsage.h"

namespace platform::crypto {
namespace {

bool IsCheckedSubFilter(const std::string& subFilter) {
    return subFilter == "adbe.pkcs7.detached" || subFilter == "ETSI.CAdES.detached";
}

CmsPtr ReadSignature(const std::vector<uint8_t>& der) {
    BioPtr bio(BIO_new_mem_buf(der.data(), static_cast<int>(der.size())));
    return CmsPtr(bio ? d2i_CMS_bio(bio.get(), nullptr) : nullptr);
}

bool MatchesSignedBytes(CMS_ContentInfo* cms, const std::vector<uint8_t>& signedBytes) {
    BioPtr content(BIO_new_mem_buf(signedBytes.data(), static_cast<int>(signedBytes.size())));
    // The chain is judged apart (TrustedChain), so the signature check alone decides here.
    return content &&
           CMS_verify(cms, nullptr, nullptr, content.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
}

// Adds each certificate of a PEM or DER file to store.
void AddCertificatesFrom(X509_STORE* store, const std::string& path) {
    BioPtr file(BIO_new_file(path.c_str(), "rb"));
    if (!file)
        return;
    bool added = false;
    while (X509* certificate = PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, certificate);
        X509_free(certificate);
        added = true;
    }
    if (added)
        return;
    BioPtr der(BIO_new_file(path.c_str(), "rb"));
    CertificatePtr certificate(der ? d2i_X509_bio(der.get(), nullptr) : nullptr);
    if (certificate)
        X509_STORE_add_cert(store, certificate.get());
}

// Whether signer chains, through the certificates the signature carries, to a certificate the
// user accepted, with every certificate on the way allowed to sign documents.
bool TrustedChain(const TrustSources& sources, CMS_ContentInfo* cms, X509* signer) {
    if (sources.trustedCertificateFiles.empty() || !KeyUsageAllowsSigning(signer))
        return false;
    StorePtr store(X509_STORE_new());
    if (!store)
        return false;
    for (const std::string& path : sources.trustedCertificateFiles)
        AddCertificatesFrom(store.get(), path);
    ERR_clear_error();
    // The store holds only what the user accepted, so any of it may end a chain, a root or
    // not (an own ID is its own anchor); dates are judged by the status, not by trust.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_NO_CHECK_TIME);
    CertificateStackPtr untrusted(CMS_get1_certs(cms));
    StoreContextPtr context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), store.get(), signer, untrusted.get()) != 1)
        return false;
    bool trusted = X509_verify_cert(context.get()) == 1;
    // An authority restricted to other uses (web servers, say) vouches for no signer.
    const STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(context.get());
    for (int i = 0; trusted && chain && i < sk_X509_num(chain); ++i)
        trusted = ExtendedUsageAllowsSigning(sk_X509_value(chain, i));
    ERR_clear_error();
    return trusted && chain != nullptr;
}

}  // namespace

SignatureVerifier::SignatureVerifier(TrustSources sources) : sources_(std::move(sources)) {}

SignatureResult SignatureVerifier::Verify(const SignatureInput& input) const {
    SignatureResult result;
    result.nameGiven = input.nameGiven;
    result.coverage = input.coverage;
    if (!IsCheckedSubFilter(input.subFilter)) {
        result.status = SignatureStatus::NotVerified;
        return result;
    }
    CmsPtr cms = ReadSignature(input.signature);
    if (!cms)
        return result;
    if (input.coverage == FileCoverage::BadRange || !MatchesSignedBytes(cms.get(), input.signedBytes))
        result.status = SignatureStatus::Invalid;
    // Name the signer from the certificates the signature carries, even when it does not match.
    CMS_set1_signers_certs(cms.get(), nullptr, 0);
    BorrowedStackPtr signers(CMS_get0_signers(cms.get()));
    X509* signer = signers && sk_X509_num(signers.get()) > 0 ? sk_X509_value(signers.get(), 0) : nullptr;
    ERR_clear_error();
    if (!signer) {
        if (result.status != SignatureStatus::Invalid)
            result.status = SignatureStatus::Unknown;
        return result;
    }
    const CertificateDetails details = DetailsOf(signer);
    result.signerSubject = details.subject;
    result.signerCommonName = details.commonName;
    result.certificateNotAfter = details.notAfter;
    result.signerCertificate = details;
    result.signerTrusted = TrustedChain(sources_, cms.get(), signer);
    if (result.status == SignatureStatus::Invalid)
        return result;
    if (X509_cmp_current_time(X509_get0_notAfter(signer)) < 0)
        result.status = SignatureStatus::Expired;
    else if (X509_cmp_current_time(X509_get0_notBefore(signer)) > 0)
        result.status = SignatureStatus::NotYetValid;
    else
        result.status = SignatureStatus::Valid;
    return result;
}

std::vector<SignatureResult> SignatureVerifier::VerifyAll(const std::vector<SignatureInput>& inputs) const {
    std::vector<SignatureResult> results;
    results.reserve(inputs.size());
    for (const SignatureInput& input : inputs)
        results.push_back(Verify(input));
    return results;
}

}  // namespace platform::crypto
