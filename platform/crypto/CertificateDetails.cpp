/*
 * Reads a certificate into plain strings through OpenSSL. DetailsOf calls one helper per kind of
 * value, and a helper that fails gives an empty string, so one unreadable field does not spoil the
 * others. A null certificate gives the default details, with signsDocuments false.
 */
#include "platform/crypto/CertificateDetails.h"

#include <cstdio>
#include <ctime>

#include <openssl/asn1.h>
#include <openssl/evp.h>

#include "platform/crypto/OpenSslHandles.h"
#include "platform/crypto/SigningUsage.h"

namespace platform::crypto {
namespace {

std::string NameLine(const X509_NAME* name) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Clearing ESC_MSB keeps non-ASCII letters as UTF-8; otherwise "é" would print as \C3\A9.
    if (!bio || X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) < 0)
        return {};
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The bytes belong to the BIO, so they are copied before it is freed.
    return std::string(data, static_cast<size_t>(length));
}

std::string EntryOf(const X509_NAME* name, int nid) {
    // Starting from -1 finds the first entry of this kind; further ones are ignored.
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, value);
    if (length < 0)
        return {};
    std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(length));
    OPENSSL_free(utf8);
    return text;
}

std::string TimeText(const ASN1_TIME* time) {
    std::tm parts{};
    // The null test must come first, since ASN1_TIME_to_tm takes null to mean the current time.
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

std::string Thumbprint(const X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    std::string hex;
    // Two digits and the terminating zero: byte 0x0A gives "0A", and the 32-byte digest gives 64
    // characters.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace

CertificateDetails DetailsOf(const X509* certificate) {
    CertificateDetails details;
    if (!certificate)
        return details;
    const X509_NAME* subject = X509_get_subject_name(certificate);
    details.subject = NameLine(subject);
    details.issuer = NameLine(X509_get_issuer_name(certificate));
    details.commonName = EntryOf(subject, NID_commonName);
    if (details.commonName.empty())
        details.commonName = details.subject;
    details.email = EntryOf(subject, NID_pkcs9_emailAddress);
    details.notBefore = TimeText(X509_get0_notBefore(certificate));
    details.notAfter = TimeText(X509_get0_notAfter(certificate));
    details.thumbprint = Thumbprint(certificate);
    details.signsDocuments = MaySignDocuments(certificate);
    return details;
}

}  // namespace platform::crypto
