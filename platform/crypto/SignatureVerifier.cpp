#include "platform/crypto/SignatureVerifier.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "platform/crypto/CertificateDetails.h"
#include "platform/crypto/OpenSslHandles.h"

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
    return content && CMS_verify(cms, nullptr, nullptr, content.get(), nullptr,
                                 CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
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

// Extended key usages that let a key sign documents, besides e-mail protection and any
// purpose: the two "document signing" usages in use.
constexpr std::string_view kDocumentSigningUsages[] = {"1.3.6.1.4.1.311.10.3.12", "1.2.840.113583.1.1.5"};

bool IsSigningUsage(const ASN1_OBJECT* usage) {
    const int nid = OBJ_obj2nid(usage);
    if (nid == NID_email_protect || nid == NID_anyExtendedKeyUsage)
        return true;
    char oid[80];
    const int length = OBJ_obj2txt(oid, sizeof oid, usage, 1);
    if (length <= 0 || length >= static_cast<int>(sizeof oid))
        return false;
    return std::find(std::begin(kDocumentSigningUsages), std::end(kDocumentSigningUsages), std::string_view(oid)) !=
           std::end(kDocumentSigningUsages);
}

// An extended key usage, when the certificate has one, must name a signing usage.
bool ExtendedUsageAllowsSigning(X509* certificate) {
    const uint32_t flags = X509_get_extension_flags(certificate);
    if (flags & EXFLAG_INVALID)
        return false;
    if (!(flags & EXFLAG_XKUSAGE))
        return true;
    ExtendedKeyUsagePtr usages(
        static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(certificate, NID_ext_key_usage, nullptr, nullptr)));
    if (!usages)
        return false;
    for (int i = 0; i < sk_ASN1_OBJECT_num(usages.get()); ++i) {
        if (IsSigningUsage(sk_ASN1_OBJECT_value(usages.get(), i)))
            return true;
    }
    return false;
}

// The signer's key usage, when it has one, must allow signatures or non-repudiation.
bool KeyUsageAllowsSigning(X509* signer) {
    // Without the extension X509_get_key_usage answers every usage.
    return (X509_get_key_usage(signer) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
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
