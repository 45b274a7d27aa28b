#include "platform/crypto/SigningUsage.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include "platform/crypto/OpenSslHandles.h"

namespace platform::crypto {
namespace {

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

// OpenSSL decodes a certificate's extensions on first use and keeps them with it; reading
// them changes nothing the caller sees.
X509* Readable(const X509* certificate) { return const_cast<X509*>(certificate); }

}  // namespace

bool KeyUsageAllowsSigning(const X509* certificate) {
    // Without the extension X509_get_key_usage answers every usage.
    return (X509_get_key_usage(Readable(certificate)) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
}

bool ExtendedUsageAllowsSigning(const X509* certificate) {
    const uint32_t flags = X509_get_extension_flags(Readable(certificate));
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

bool MaySignDocuments(const X509* certificate) {
    return certificate && KeyUsageAllowsSigning(certificate) && ExtendedUsageAllowsSigning(certificate);
}

}  // namespace platform::crypto
