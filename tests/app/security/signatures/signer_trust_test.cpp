// Whom a signature's signer is trusted through: documents signed with certificates made here
// (a root, an intermediate under it and a signer under that, each with its own key usage),
// checked against the certificates a user accepted. Nothing of this computer's own
// certificate store takes part.
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "IPDF_Document.h"
#include "app/security/signatures/test_digital_ids.h"
#include "base/engine/EngineHandle.h"
#include "platform/crypto/DigitalIdStore.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/DocumentSigning.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::BioPtr;
using platform::crypto::CertificatePtr;
using platform::crypto::DigitalId;
using platform::crypto::ExtensionPtr;
using platform::crypto::KeyPtr;
using platform::crypto::SignatureStatus;
using platform::crypto::TrustSources;

constexpr const char* kIdPassphrase = "correct horse";
constexpr const char* kSourceFile = "minimal-document.pdf";
constexpr long kDaySeconds = 24 * 3600;
constexpr int kKeyBits = 2048;

// The usages a certificate authority's certificate carries.
constexpr const char* kAuthorityUsage = "critical,keyCertSign,cRLSign";
// What a web server's certificate from a public authority carries.
constexpr const char* kServerKeyUsage = "critical,digitalSignature,keyEncipherment";
constexpr const char* kServerOnly = "serverAuth";
constexpr const char* kSignerKeyUsage = "critical,digitalSignature,nonRepudiation";

// One key for each place in the chain, made once for every case: making RSA keys is slow.
struct ChainKeys {
    KeyPtr root{EVP_RSA_gen(kKeyBits)};
    KeyPtr intermediate{EVP_RSA_gen(kKeyBits)};
    KeyPtr signer{EVP_RSA_gen(kKeyBits)};
};

const ChainKeys& Keys() {
    static const ChainKeys keys;
    return keys;
}

struct Extension {
    int nid;
    const char* value;  // in OpenSSL's configuration syntax; null leaves the extension out
};

// A certificate for commonName and key, issued by issuer with issuerKey (self-signed when
// issuer is null), valid from yesterday for a year.
CertificatePtr Issue(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial,
                     const std::vector<Extension>& extensions) {
    CertificatePtr certificate(X509_new());
    X509* made = certificate.get();
    X509_set_version(made, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(made), serial);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(made, X509_get_subject_name(issuer ? issuer : made));
    X509_gmtime_adj(X509_getm_notBefore(made), -kDaySeconds);
    X509_gmtime_adj(X509_getm_notAfter(made), 365 * kDaySeconds);
    X509_set_pubkey(made, key);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer ? issuer : made, made, nullptr, nullptr, 0);
    for (const Extension& extension : extensions) {
        if (!extension.value)
            continue;
        ExtensionPtr extensionMade(X509V3_EXT_conf_nid(nullptr, &context, extension.nid, extension.value));
        EXPECT_TRUE(extensionMade) << extension.value;
        if (extensionMade)
            X509_add_ext(made, extensionMade.get(), -1);
    }
    X509_sign(made, issuerKey, EVP_sha256());
    return certificate;
}

void WritePem(X509* certificate, const fs::path& file) {
    BioPtr bio(BIO_new_file(file.c_str(), "wb"));
    ASSERT_TRUE(bio);
    PEM_write_bio_X509(bio.get(), certificate);
}

// Which certificate of the chain the user accepted.
enum class Anchor { None, Root, Intermediate, Signer };

struct TrustCase {
    const char* label;
    const char* signerKeyUsage;
    const char* signerExtendedUsage;
    const char* intermediateExtendedUsage;
    Anchor anchor;
    bool trusted;
};

std::ostream& operator<<(std::ostream& out, const TrustCase& c) { return out << c.label; }

class SignerTrust : public ::testing::TestWithParam<TrustCase> {
protected:
    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("trust");
        source_ = folder_ / "source.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / kSourceFile, source_);
    }

    // Signs the source with id into a new file; its path.
    fs::path SignWith(const DigitalId& id) {
        const platform::crypto::StoredId stored = signature_test::PutInStore(store_, id, kIdPassphrase);
        SignatureRequest request;
        request.sourcePath = QString::fromStdString(source_.string());
        const fs::path output = folder_ / "signed.pdf";
        request.outputPath = QString::fromStdString(output.string());
        request.rect = QRectF(72, 72, 200, 60);
        request.reason = "Approval";
        request.idThumbprint = stored.details.thumbprint;
        const std::string passphrase = kIdPassphrase;
        EXPECT_EQ(SignDocument(request, store_, signature_test::Secret(passphrase)), SigningOutcome::Signed);
        return output;
    }

    platform::crypto::SignatureResult Check(const fs::path& file, const TrustSources& trust) {
        EngineDocument document(PDSDK_NewDocument());
        EXPECT_EQ(document->LoadFromFile(file.c_str(), 0), kLoadSuccess);
        const std::vector<DocumentSignature> signatures = CheckDocumentSignatures(document.get(), trust);
        EXPECT_EQ(signatures.size(), 1u);
        return signatures.empty() ? platform::crypto::SignatureResult{} : signatures[0].result;
    }

    fs::path folder_;
    fs::path source_;
    platform::crypto::DigitalIdStore store_{pelcaro_test::NewTempFolder("ids") / "DigitalIDs"};
};

// Root, intermediate and signer; the signature carries the signer and the intermediate, as a
// signature made with an ID from an authority does, never the root.
TEST_P(SignerTrust, OnlyAWholeChainToAnAcceptedCertificateWithASigningUsage) {
    const TrustCase& c = GetParam();
    const ChainKeys& keys = Keys();
    CertificatePtr root = Issue("Test Root Authority", keys.root.get(), nullptr, keys.root.get(), 1,
                                {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, kAuthorityUsage}});
    CertificatePtr intermediate =
        Issue("Test Intermediate Authority", keys.intermediate.get(), root.get(), keys.root.get(), 2,
              {{NID_basic_constraints, "critical,CA:TRUE"},
               {NID_key_usage, kAuthorityUsage},
               {NID_ext_key_usage, c.intermediateExtendedUsage}});
    DigitalId id;
    id.key.reset(EVP_PKEY_dup(keys.signer.get()));
    id.certificate =
        Issue(signature_test::kSharedIdHolder, keys.signer.get(), intermediate.get(), keys.intermediate.get(), 3,
              {{NID_basic_constraints, "CA:FALSE"},
               {NID_key_usage, c.signerKeyUsage},
               {NID_ext_key_usage, c.signerExtendedUsage}});
    id.chain.reset(sk_X509_new_null());
    sk_X509_push(id.chain.get(), X509_dup(intermediate.get()));

    TrustSources trust;
    const std::pair<Anchor, X509*> anchors[] = {
        {Anchor::Root, root.get()}, {Anchor::Intermediate, intermediate.get()}, {Anchor::Signer, id.certificate.get()}};
    for (const auto& [anchor, certificate] : anchors) {
        if (anchor != c.anchor)
            continue;
        const fs::path file = folder_ / "accepted.pem";
        WritePem(certificate, file);
        trust.trustedCertificateFiles.push_back(file.string());
    }
    const fs::path signedFile = SignWith(id);

    const platform::crypto::SignatureResult result = Check(signedFile, trust);
    EXPECT_EQ(result.status, SignatureStatus::Valid);
    EXPECT_EQ(result.signerCommonName, signature_test::kSharedIdHolder);
    EXPECT_EQ(result.signerTrusted, c.trusted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignerTrust,
    ::testing::Values(
        // A web server's certificate under an authority the user trusts signs nothing.
        TrustCase{"tls_server_under_trusted_root", kServerKeyUsage, kServerOnly, nullptr, Anchor::Root, false},
        TrustCase{"tls_server_marked_trusted", kServerKeyUsage, kServerOnly, nullptr, Anchor::Signer, false},
        TrustCase{"email_signer_under_trusted_root", kSignerKeyUsage, "emailProtection", nullptr, Anchor::Root, true},
        TrustCase{"document_signing_usage", kSignerKeyUsage, "1.3.6.1.4.1.311.10.3.12", nullptr, Anchor::Root, true},
        TrustCase{"other_document_signing_usage", kSignerKeyUsage, "1.2.840.113583.1.1.5", nullptr, Anchor::Root, true},
        TrustCase{"any_purpose", "critical,digitalSignature", "anyExtendedKeyUsage", nullptr, Anchor::Root, true},
        TrustCase{"no_extended_usage", "critical,nonRepudiation", nullptr, nullptr, Anchor::Root, true},
        TrustCase{"key_for_encipherment_only", "critical,keyEncipherment", "emailProtection", nullptr, Anchor::Root,
                  false},
        TrustCase{"intermediate_for_servers_only", kSignerKeyUsage, "emailProtection", kServerOnly, Anchor::Root,
                  false},
        // The signature carries the intermediate but nobody accepted its root.
        TrustCase{"intermediate_without_its_root", kSignerKeyUsage, "emailProtection", nullptr, Anchor::None, false},
        TrustCase{"intermediate_marked_trusted", kSignerKeyUsage, "emailProtection", nullptr, Anchor::Intermediate,
                  true},
        TrustCase{"signer_marked_trusted", kSignerKeyUsage, nullptr, nullptr, Anchor::Signer, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
