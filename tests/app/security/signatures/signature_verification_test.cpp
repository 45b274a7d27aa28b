// Signing corpus files with IDs from the store and checking what verification finds, against
// the signed file and against files changed after signing; the signed files are also checked
// with pdfsig, openssl, qpdf and cmp.
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <openssl/x509.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <sys/stat.h>

#include "IPDF_Document.h"
#include "app/security/signatures/test_digital_ids.h"
#include "base/engine/EngineHandle.h"
#include "platform/crypto/DigitalIdStore.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/DocumentSigning.h"
#include "tests/support/raw_pdf.h"
#include "tests/support/test_env.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::DigitalIdStore;
using platform::crypto::FileCoverage;
using platform::crypto::IdStoreError;
using platform::crypto::NewIdHolder;
using platform::crypto::SignatureStatus;
using platform::crypto::StoredId;
using platform::crypto::TrustSources;

// Every ID these tests put into or create in a store is protected with this passphrase, so signing
// needs the same one; "wrong" and the empty string are the other values tried.
constexpr const char* kPassphrase = "correct horse";
constexpr int kValidDays = 365;
constexpr const char* kSignerName = signature_test::kSharedIdHolder;
constexpr const char* kVerifiedSource = "minimal-document.pdf";

using signature_test::Secret;

// Puts an ID whose certificate ended yesterday into the store.
StoredId PutExpiredId(const DigitalIdStore& store) {
    // CreateSelfSignedId takes only a length of validity, so the ID starts out valid and its dates
    // are moved into the past afterwards.
    platform::crypto::DigitalId id =
        platform::crypto::CreateSelfSignedId({"Expired Signer", "", "", "", ""}, kValidDays);
    // X509_gmtime_adj sets a time to now plus an offset in seconds: the certificate runs from ten
    // days ago (-864000) to one day ago (-86400), so it is already over when the test signs.
    X509_gmtime_adj(X509_getm_notBefore(id.certificate.get()), -10L * 24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(id.certificate.get()), -1L * 24 * 3600);
    // The dates are part of what the certificate's signature covers, so the certificate is signed
    // again with its own key; without this its self-signature would no longer match.
    X509_sign(id.certificate.get(), id.key.get(), EVP_sha256());
    return signature_test::PutInStore(store, id, kPassphrase);
}

// A certificate authority whose certificate the user trusts, and an ID it issued, stored with
// the authority's certificate in its chain.
void MakeCertificateAuthority(X509* certificate, EVP_PKEY* key) {
    // Extensions of both kinds are removed first, so that the ones added below do not stand beside
    // older ones that say something else. When one is absent the lookup gives -1, the delete gives
    // null, and freeing null does nothing. A deleted extension belongs to the caller, hence the
    // free.
    for (int nid : {NID_basic_constraints, NID_key_usage})
        X509_EXTENSION_free(X509_delete_ext(certificate, X509_get_ext_by_NID(certificate, nid, -1)));
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because the authority signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                     std::pair{NID_key_usage, "critical,keyCertSign,digitalSignature"}}) {
        // The values use OpenSSL's configuration syntax: CA:TRUE and keyCertSign are what let a
        // chain check accept this certificate as the issuer of another.
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        // X509_add_ext appends a copy (-1 means at the end), so the extension made here still has
        // to be freed.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last, since the signature covers the extensions just changed.
    X509_sign(certificate, key, EVP_sha256());
}

// Makes the authority, turns a self-signed ID into one the authority issued, writes the
// authority's certificate as PEM to the folder and stores the ID. The path comes back through
// authorityFile, so a case can name that file as a trust source or leave it out.
StoredId PutAuthorityIssuedId(const DigitalIdStore& store, const fs::path& folder, fs::path* authorityFile) {
    platform::crypto::DigitalId authority =
        platform::crypto::CreateSelfSignedId({"Test Authority", "", "", "", ""}, kValidDays);
    MakeCertificateAuthority(authority.certificate.get(), authority.key.get());
    platform::crypto::DigitalId id = platform::crypto::CreateSelfSignedId({kSignerName, "", "", "", ""}, kValidDays);
    // The issuer name has to equal the authority's subject name for a chain check to link the two.
    // Signing with the authority's key on the next line then replaces the self-signature, and has
    // to come after the name change.
    X509_set_issuer_name(id.certificate.get(), X509_get_subject_name(authority.certificate.get()));
    X509_sign(id.certificate.get(), authority.key.get(), EVP_sha256());
    // sk_X509_push stores the pointer it is given, so the chain gets a duplicate of its own; the
    // authority's certificate belongs to the local variable, which ends with this function.
    sk_X509_push(id.chain.get(), X509_dup(authority.certificate.get()));
    *authorityFile = folder / "authority.pem";
    // The file gets the certificate alone, without the authority's key.
    platform::crypto::BioPtr bio(BIO_new_file(authorityFile->c_str(), "wb"));
    PEM_write_bio_X509(bio.get(), authority.certificate.get());
    return signature_test::PutInStore(store, id, kPassphrase);
}

enum class IdKind { Own, Expired, AuthorityIssued };
// Which certificate files the check is given to trust: none, those of the IDs in the store, or the
// authority's PEM file.
enum class Trust { Nothing, OwnIds, Authority };

// What happens to the file between signing and checking. Apply carries out the changes to bytes;
// SignAgain is done by the test itself, because it needs the ID and its passphrase.
enum class Change { None, FlipSignedByte, AppendUpdate, Sha1SubFilter, SignAgain };

// One row of the table below: the first four fields after the label set up the signing and the
// check, and the last three are what the first signature in the file must report.
struct VerificationCase {
    const char* label;
    IdKind idKind;
    Trust trust;
    // The name put into the signing request, which need not be the name in the certificate;
    // "forged_name" uses that difference.
    const char* nameGiven;
    Change change;
    SignatureStatus status;
    FileCoverage coverage;
    bool trusted;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's label instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const VerificationCase& c) { return out << c.label; }

// Serves both the table of cases and the single tests. Only the TEST_P body may call GetParam(),
// because the TEST_F tests run without a parameter.
class SignatureVerification : public ::testing::TestWithParam<VerificationCase> {
protected:
    void SetUp() override {
        folder_ = pelcaro_test::NewTempFolder("signing");
        source_ = folder_ / "source.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / kVerifiedSource, source_);
    }

    // Reads source_ at the time of the call, so a test that points source_ at another file, or
    // rewrites that file, changes what is signed next. Tests that need another rectangle or a
    // certification alter the returned request.
    SignatureRequest Request(const std::string& thumbprint, const QString& name, const fs::path& output) const {
        SignatureRequest request;
        request.sourcePath = QString::fromStdString(source_.string());
        request.outputPath = QString::fromStdString(output.string());
        request.rect = QRectF(72, 72, 200, 60);
        request.name = name;
        request.reason = "Approval";
        request.idThumbprint = thumbprint;
        return request;
    }

    SigningOutcome Sign(const std::string& thumbprint, const std::string& passphrase, const QString& name,
                        const fs::path& output) {
        return SignDocument(Request(thumbprint, name, output), store_, Secret(passphrase));
    }

    // Loads the file from disk into a new document, so the check sees what was written and not any
    // state left from signing. The load is checked with EXPECT because ASSERT macros cannot be
    // used in a function that returns a value.
    std::vector<DocumentSignature> Check(const fs::path& file, const TrustSources& trust) {
        EngineDocument document(PDSDK_NewDocument());
        EXPECT_EQ(document->LoadFromFile(file.c_str(), 0), kLoadSuccess);
        return CheckDocumentSignatures(document.get(), trust);
    }

    StoredId PutSharedId() const { return signature_test::PutInStore(store_, signature_test::SharedId(), kPassphrase); }

    fs::path folder_;
    fs::path source_;
    // GoogleTest builds a new fixture object for each test, so each starts with a store in a
    // temporary folder of its own; the count of two IDs in the last test relies on that.
    DigitalIdStore store_{pelcaro_test::NewTempFolder("ids") / "DigitalIDs"};
};

// Appends an update that redefines the catalog with another page layout: a change beyond
// filling forms.
void AppendCatalogUpdate(const fs::path& file) {
    const std::string bytes = pelcaro_test::ReadFile(file);
    std::smatch root, size;
    // The last /Root in the file is taken, because later updates are appended at the end. The tail
    // is kept in a named string since the match results point into it.
    const std::string tail = bytes.substr(bytes.rfind("/Root"));
    ASSERT_TRUE(std::regex_search(tail, root, std::regex(R"(/Root\s+(\d+)\s+0\s+R)")));
    const std::string lastSize = bytes.substr(bytes.rfind("/Size"));
    // The update replaces an existing object and adds no new number, so the last /Size is carried
    // over unchanged.
    ASSERT_TRUE(std::regex_search(lastSize, size, std::regex(R"(/Size\s+(\d+))")));
    const int rootNumber = std::stoi(root[1]);
    const std::string catalog =
        pelcaro_test::ToolOutputWithErrors({"qpdf", "--show-object=" + std::to_string(rootNumber), file.string()});
    // "startxref" has nine characters, so the number begins after them; stoll skips the line break
    // before it and stops at the one after it. The value becomes /Prev, which links the new table
    // to the earlier one.
    const size_t startXref = bytes.rfind("startxref");
    const std::string previous = std::to_string(std::stoll(bytes.substr(startXref + 9)));
    // The catalog is cut at its last ">>", which closes the outer dictionary even when others are
    // nested in it, and is closed again after the new key. "<< /Type /Catalog /Pages 2 0 R >>"
    // thus keeps its entries and gains /PageLayout.
    std::string update = "\n" + std::to_string(rootNumber) + " 0 obj\n" + catalog.substr(0, catalog.rfind(">>")) +
                         " /PageLayout /SinglePage >>\nendobj\n";
    // The added 1 skips the line break that starts the update. For a file of 1000 bytes the break
    // is at offset 1000 and the object at 1001.
    const size_t objectOffset = bytes.size() + 1;
    // Must be computed before the table is added to the update: at this point the update ends
    // where "xref" will begin. With 1000 bytes in the file and 200 in the update, that is 1200.
    const size_t xrefOffset = bytes.size() + update.size();
    char entry[32];
    // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space, "n",
    // a space and a line break.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", objectOffset);
    update += "xref\n" + std::to_string(rootNumber) + " 1\n" + entry + "trailer\n<< /Size " + size[1].str() +
              " /Root " + std::to_string(rootNumber) + " 0 R /Prev " + previous + " >>\nstartxref\n" +
              std::to_string(xrefOffset) + "\n%%EOF\n";
    // The existing bytes are written back untouched in front of the update, so the signature still
    // matches its ranges; that is why "update_appended" expects Valid together with
    // ChangedAfterSigning.
    pelcaro_test::WriteFile(file, bytes + update);
}

// Changes the signed file on disk. A failed ASSERT in here or in AppendCatalogUpdate ends only
// that function, and the test that called it goes on.
void Apply(Change change, const fs::path& file) {
    std::string bytes = pelcaro_test::ReadFile(file);
    switch (change) {
    case Change::None:
    case Change::SignAgain: return;
    case Change::FlipSignedByte: {
        // A byte of the page's content, inside the first signed range.
        const size_t at = bytes.find("stream") + 10;
        // Flipping the lowest bit always gives a different byte (0x41 becomes 0x40) and keeps the
        // file's length. The signature's ranges therefore still reach over the whole file, and
        // only the digest stops matching.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        break;
    }
    case Change::Sha1SubFilter: {
        const size_t at = bytes.rfind("/adbe.pkcs7.detached");
        ASSERT_NE(at, std::string::npos);
        // Both names take up 20 characters, the shorter one with four spaces, so no offset in the
        // file moves. The case expects NotVerified and not Invalid: the verifier has to report a
        // kind of signature it does not judge.
        bytes.replace(at, 20, "/adbe.pkcs7.sha1    ");
        break;
    }
    // AppendCatalogUpdate has written the file itself; going on to the write below would put the
    // old bytes back.
    case Change::AppendUpdate: AppendCatalogUpdate(file); return;
    }
    pelcaro_test::WriteFile(file, bytes);
}

TEST_P(SignatureVerification, FindsWhatChangedAndWhoSigned) {
    const VerificationCase& c = GetParam();
    StoredId id;
    fs::path authorityFile;
    if (c.idKind == IdKind::Expired)
        id = PutExpiredId(store_);
    else if (c.idKind == IdKind::AuthorityIssued)
        id = PutAuthorityIssuedId(store_, folder_, &authorityFile);
    else
        id = PutSharedId();
    const fs::path signedFile = folder_ / "signed.pdf";
    ASSERT_EQ(Sign(id.details.thumbprint, kPassphrase, c.nameGiven, signedFile), SigningOutcome::Signed);
    Apply(c.change, signedFile);
    fs::path checked = signedFile;
    // The second signature is made over the first signed file, by pointing source_ at it, and goes
    // to a new file. The expectations then apply to the earlier signature, for which the later one
    // is an update that only fills a form.
    if (c.change == Change::SignAgain) {
        source_ = signedFile;
        checked = folder_ / "signed-twice.pdf";
        ASSERT_EQ(Sign(id.details.thumbprint, kPassphrase, c.nameGiven, checked), SigningOutcome::Signed);
    }

    // With Trust::Nothing the sources stay empty, so even an intact signature must come back with
    // an untrusted signer.
    TrustSources trust;
    if (c.trust == Trust::OwnIds)
        trust.trustedCertificateFiles = store_.CertificateFiles();
    else if (c.trust == Trust::Authority)
        trust.trustedCertificateFiles = {authorityFile.string()};
    const std::vector<DocumentSignature> signatures = Check(checked, trust);
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(signatures.size(), c.change == Change::SignAgain ? 2u : 1u);
    const platform::crypto::SignatureResult& result = signatures[0].result;
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.coverage, c.coverage);
    // Trust in the signer is judged apart from the signature's status: "byte_changed" expects
    // Invalid and a trusted signer at once.
    EXPECT_EQ(result.signerTrusted, c.trusted);
    EXPECT_FALSE(result.revocationChecked);
    EXPECT_EQ(result.nameGiven, c.nameGiven);
    if (c.status != SignatureStatus::NotVerified) {
        // The common name comes from the certificate, not from the request. With "Somebody Else"
        // as the name given, this must still be kSignerName.
        EXPECT_EQ(result.signerCommonName, c.idKind == IdKind::Expired ? "Expired Signer" : kSignerName);
    }
}

// The labels become the last part of the test names, so each must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureVerification,
    ::testing::Values(VerificationCase{"intact_untrusted", IdKind::Own, Trust::Nothing, kSignerName, Change::None,
                                       SignatureStatus::Valid, FileCoverage::WholeFile, false},
                      VerificationCase{"own_id_trusted", IdKind::Own, Trust::OwnIds, kSignerName, Change::None,
                                       SignatureStatus::Valid, FileCoverage::WholeFile, true},
                      VerificationCase{"byte_changed", IdKind::Own, Trust::OwnIds, kSignerName, Change::FlipSignedByte,
                                       SignatureStatus::Invalid, FileCoverage::WholeFile, true},
                      VerificationCase{"update_appended", IdKind::Own, Trust::Nothing, kSignerName,
                                       Change::AppendUpdate, SignatureStatus::Valid, FileCoverage::ChangedAfterSigning,
                                       false},
                      VerificationCase{"authority_trusted", IdKind::AuthorityIssued, Trust::Authority, kSignerName,
                                       Change::None, SignatureStatus::Valid, FileCoverage::WholeFile, true},
                      VerificationCase{"authority_not_trusted", IdKind::AuthorityIssued, Trust::Nothing, kSignerName,
                                       Change::None, SignatureStatus::Valid, FileCoverage::WholeFile, false},
                      VerificationCase{"signed_again", IdKind::Own, Trust::Nothing, kSignerName, Change::SignAgain,
                                       SignatureStatus::Valid, FileCoverage::LaterFormFillOnly, false},
                      VerificationCase{"expired_certificate", IdKind::Expired, Trust::Nothing, "Expired Signer",
                                       Change::None, SignatureStatus::Expired, FileCoverage::WholeFile, false},
                      VerificationCase{"sha1_sub_filter", IdKind::Own, Trust::Nothing, kSignerName,
                                       Change::Sha1SubFilter, SignatureStatus::NotVerified, FileCoverage::WholeFile,
                                       false},
                      VerificationCase{"forged_name", IdKind::Own, Trust::Nothing, "Somebody Else", Change::None,
                                       SignatureStatus::Valid, FileCoverage::WholeFile, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SignatureVerification, SignedFileChecksOutWithIndependentTools) {
    const StoredId id = PutSharedId();
    const fs::path signedFile = folder_ / "signed.pdf";
    ASSERT_EQ(Sign(id.details.thumbprint, kPassphrase, kSignerName, signedFile), SigningOutcome::Signed);

    const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", signedFile.string()});
    EXPECT_NE(pdfsig.find("Signature is Valid"), std::string::npos) << pdfsig;
    EXPECT_NE(pdfsig.find("Total document signed"), std::string::npos) << pdfsig;
    EXPECT_NE(pdfsig.find("SHA-256"), std::string::npos) << pdfsig;
    // qpdf --check exits with 0 only when it finds neither errors nor warnings, so a warning about
    // the file's structure fails the test too.
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", signedFile.string()}), 0);
    const std::string original = pelcaro_test::ReadFile(source_);
    // Signing must append to the source and leave its bytes alone, or signatures already in a file
    // would break when another is added.
    EXPECT_EQ(pelcaro_test::ReadFile(signedFile).compare(0, original.size(), original), 0)
        << "the signed file begins with the original's bytes";

    // The signature over the signed ranges, checked by openssl on its own.
    EngineDocument document(PDSDK_NewDocument());
    ASSERT_EQ(document->LoadFromFile(signedFile.c_str(), 0), kLoadSuccess);
    uint8_t *signedBytes = nullptr, *contents = nullptr;
    uint32_t signedLength = 0, contentsLength = 0;
    ASSERT_EQ(document->GetSignatureContents(0, &signedBytes, &signedLength, &contents, &contentsLength), 0);
    // The length is passed explicitly because the data is binary and may contain zero bytes. Both
    // buffers are copied to files before FreeSignatureContents releases them.
    pelcaro_test::WriteFile(folder_ / "ranges.bin", std::string(reinterpret_cast<char*>(signedBytes), signedLength));
    pelcaro_test::WriteFile(folder_ / "signature.der", std::string(reinterpret_cast<char*>(contents), contentsLength));
    document->FreeSignatureContents(signedBytes, contents);
    // The signature is detached, so -content supplies the signed bytes. -binary keeps openssl from
    // converting line endings, which would change the digest, and -noverify leaves out the check
    // of the signer's certificate, which is self-signed here.
    const std::string cms = pelcaro_test::ToolOutputWithErrors(
        {"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-noverify", "-in",
         (folder_ / "signature.der").string(), "-content", (folder_ / "ranges.bin").string(), "-out", "/dev/null"});
    EXPECT_NE(cms.find("Verification successful"), std::string::npos) << cms;
    const std::string algorithm = pelcaro_test::ToolOutputWithErrors(
        {"openssl", "cms", "-cmsout", "-print", "-inform", "DER", "-in", (folder_ / "signature.der").string()});
    EXPECT_NE(algorithm.find("sha256WithRSAEncryption"), std::string::npos);
}

// The signature's CMS over the signed byte ranges, checked by openssl without a trust check.
std::string OpensslCmsVerify(const fs::path& signedFile, const fs::path& folder) {
    // Failures come back as text and not as assertions. None of these texts contains "Verification
    // successful", so the caller's expectation fails and prints the reason.
    EngineDocument document(PDSDK_NewDocument());
    if (document->LoadFromFile(signedFile.c_str(), 0) != kLoadSuccess)
        return "cannot open";
    uint8_t *signedBytes = nullptr, *contents = nullptr;
    uint32_t signedLength = 0, contentsLength = 0;
    if (document->GetSignatureContents(0, &signedBytes, &signedLength, &contents, &contentsLength) != 0)
        return "no signature contents";
    // The file names are fixed, so a second call with the same folder overwrites the files of the
    // first.
    pelcaro_test::WriteFile(folder / "ranges.bin", std::string(reinterpret_cast<char*>(signedBytes), signedLength));
    pelcaro_test::WriteFile(folder / "signature.der", std::string(reinterpret_cast<char*>(contents), contentsLength));
    document->FreeSignatureContents(signedBytes, contents);
    return pelcaro_test::ToolOutputWithErrors({"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-noverify",
                                               "-in", (folder / "signature.der").string(), "-content",
                                               (folder / "ranges.bin").string(), "-out", "/dev/null"});
}

// A hidden certifying signature (no picture, DocMDP "no changes") checks out with pdfsig,
// which reads the certification, and with openssl over the signed ranges. pdfsig's trust check
// against an NSS database needs certutil to make one; the verifier's own trust check is
// covered by the cases above.
TEST_F(SignatureVerification, HiddenCertificationChecksOutWithIndependentTools) {
    const StoredId id = PutSharedId();
    const fs::path certified = folder_ / "certified.pdf";
    SignatureRequest request = Request(id.details.thumbprint, kSignerName, certified);
    request.rect = QRectF(40, 40, 20, 10);
    // This value is expected in the file as /P 1, which the last line of the test looks for.
    request.certifyPermission = 1;
    ASSERT_EQ(SignDocument(request, store_, Secret(kPassphrase)), SigningOutcome::Signed);

    const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", certified.string()});
    EXPECT_NE(pdfsig.find("Signature is Valid"), std::string::npos) << pdfsig;
    EXPECT_NE(pdfsig.find("Total document signed"), std::string::npos) << pdfsig;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", certified.string()}), 0);
    const std::string cms = OpensslCmsVerify(certified, folder_);
    EXPECT_NE(cms.find("Verification successful"), std::string::npos) << cms;
    // The file is rewritten to standard output in qpdf's plain form without object streams, so
    // that dictionaries stored in compressed streams can be found by a text search.
    const std::string objects =
        pelcaro_test::ToolOutputWithErrors({"qpdf", "--qdf", "--object-streams=disable", certified.string(), "-"});
    EXPECT_NE(objects.find("/DocMDP"), std::string::npos);
    EXPECT_TRUE(std::regex_search(objects, std::regex(R"(/P\s+1\b)")));
}

// Signing over the rectangle of a page's unsigned signature field fills that field: the file
// has one signature field, named as before, and it checks out.
TEST_F(SignatureVerification, AnUnsignedFieldIsSignedWhereItStands) {
    // Replaces the copied source with a one-page file whose signature field has no /V, which is
    // what makes it unsigned. The objects are numbered in the order listed, so 4 0 R is the field.
    pelcaro_test::WriteFile(
        source_, pelcaro_test::RawPdf({
                     "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
                     "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [100 600 300 660] /F 4 /P 3 0 R >>",
                 }));
    const StoredId id = PutSharedId();
    const fs::path signedFile = folder_ / "signed.pdf";
    SignatureRequest request = Request(id.details.thumbprint, kSignerName, signedFile);
    // The field's /Rect is given in page coordinates with y growing upwards. From (100, 660) to
    // (300, 600) the height would be -60; normalized() turns that into left 100, top 600, width
    // 200 and height 60.
    request.rect = QRectF(QPointF(100, 660), QPointF(300, 600)).normalized();
    ASSERT_EQ(SignDocument(request, store_, Secret(kPassphrase)), SigningOutcome::Signed);

    const std::vector<DocumentSignature> signatures = Check(signedFile, {});
    ASSERT_EQ(signatures.size(), 1u);
    EXPECT_EQ(signatures[0].fieldName, "Approval");
    EXPECT_EQ(signatures[0].result.status, SignatureStatus::Valid);
    const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", signedFile.string()});
    EXPECT_NE(pdfsig.find("Signature Field Name: Approval"), std::string::npos) << pdfsig;
    EXPECT_NE(pdfsig.find("Signature is Valid"), std::string::npos) << pdfsig;
    // pdfsig numbers the signatures it lists, so the absence of a second number shows that no
    // further signed field was added beside the existing one.
    EXPECT_EQ(pdfsig.find("Signature #2"), std::string::npos) << pdfsig;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", signedFile.string()}), 0);
}

// An ID the store made itself, as protected as it keeps it: the wrong passphrase writes
// nothing, the right one signs.
TEST_F(SignatureVerification, WrongPassphraseWritesNothing) {
    StoredId id;
    ASSERT_EQ(store_.Create({kSignerName, "", "", "", ""}, kValidDays, Secret(kPassphrase), &id), IdStoreError::None);
    const fs::path output = folder_ / "signed.pdf";
    // The wrong passphrase has to be tried first: after a successful signing the output would
    // exist and the check that nothing was written would mean nothing.
    EXPECT_EQ(Sign(id.details.thumbprint, "wrong", kSignerName, output), SigningOutcome::WrongPassphrase);
    EXPECT_FALSE(fs::exists(output));
    ASSERT_EQ(Sign(id.details.thumbprint, kPassphrase, kSignerName, output), SigningOutcome::Signed);
    const std::vector<DocumentSignature> signatures = Check(output, {});
    ASSERT_EQ(signatures.size(), 1u);
    EXPECT_EQ(signatures[0].result.status, SignatureStatus::Valid);
}

TEST_F(SignatureVerification, StoreKeepsIdsPrivateAndEncrypted) {
    StoredId first, second;
    ASSERT_EQ(store_.Create({kSignerName, "", "", "", ""}, kValidDays, Secret(kPassphrase), &first),
              IdStoreError::None);
    ASSERT_EQ(store_.Create({kSignerName, "", "", "", ""}, kValidDays, Secret(kPassphrase), &second),
              IdStoreError::None);
    // Two IDs for the same holder must get separate files, or creating the second would overwrite
    // the first one's key.
    EXPECT_NE(first.idFile, second.idFile);
    EXPECT_EQ(store_.List().size(), 2u);
    struct stat info {};
    ASSERT_EQ(::stat(store_.Folder().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which must be exactly read,
    // write and search for the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const fs::path& file : {first.idFile, first.certificateFile}) {
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    // -info with -noout prints how the file is protected without printing its keys or
    // certificates.
    const std::string dump =
        pelcaro_test::ToolOutputWithErrors({"openssl", "pkcs12", "-info", "-noout", "-passin",
                                            "pass:" + std::string(kPassphrase), "-in", first.idFile.string()});
    // The text is matched in openssl's own wording, so a change to the store's cipher or iteration
    // count has to be made here as well.
    EXPECT_NE(dump.find("PBKDF2, AES-256-CBC, Iteration 600000"), std::string::npos) << "the key" << dump;
    EXPECT_NE(dump.find("MAC: sha256, Iteration 600000"), std::string::npos) << "the file's check" << dump;
    // An empty passphrase has to be refused with an error of its own, so that no ID is kept
    // without real protection.
    EXPECT_EQ(store_.Create({kSignerName, "", "", "", ""}, kValidDays, Secret(""), nullptr),
              IdStoreError::EmptyPassphrase);
}

}  // namespace
