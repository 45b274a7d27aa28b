/*
 * Prepares a document, its first page and a ready signer for the signing tests, and checks signed
 * files with independent tools. Both constructors end in GiveSignInfo, after which Sign can be
 * called repeatedly on the same session. ExpectSigned works from the file on disk alone.
 */
#include "sign_session.h"

#include <gtest/gtest.h>

#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "signed_file.h"
#include "support/test_env.h"

namespace signer_test {

namespace {

// SetSignInfo has to come first: a callback set on a signer without sign information is lost.
void GiveSignInfo(IPDF_Signer* signer, OpenSslSignCallback* callback, const std::u16string& imagePath) {
    signer->SetSignInfo(u"Test Signer", u"Lab", u"CN=Test", u"", u"today", u"Approved", imagePath.c_str());
    signer->SetInfoFlag2(1);
    signer->SetSignCallback(callback);
}

}  // namespace

// A document that did not open leaves the page null too, so tests of bad input can still build a
// session.
SigningSession::SigningSession(const std::filesystem::path& path, const std::string& password,
                               const std::u16string& imagePath)
    : document(save_test::Open(path, password)) {
    if (document)
        page.reset(document->LoadPage(0));
    GiveSignInfo(signer.get(), &callback, imagePath);
}

SigningSession::SigningSession(DocumentPtr made) : document(std::move(made)) {
    if (document)
        page.reset(document->LoadPage(0));
    GiveSignInfo(signer.get(), &callback, {});
}

// A null page is passed on as it is, for the signer to refuse.
int SigningSession::Sign(const std::filesystem::path& output, const SignRect& rect) {
    return signer->Sign(page.get(), rect.left, rect.bottom, rect.right, rect.top, output.u16string().c_str());
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void ExpectSigned(const std::filesystem::path& path, int signatures, const std::string& password) {
    const std::string file = pelcaro_test::ReadFile(path);
    const std::string report = PdfSigReport(path, password);
    EXPECT_EQ(ValidSignatures(report), signatures) << report;
    EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    const std::vector<ByteRange> ranges = ByteRanges(file);
    ASSERT_EQ(ranges.size(), static_cast<size_t>(signatures));
    // Only the last signature reaches the end of the file, as earlier ones end where the next
    // signing appended its data.
    EXPECT_EQ(ranges.back().secondStart + ranges.back().secondLength, file.size());
    for (const ByteRange& range : ranges) {
        const std::string der = SignatureDer(file, range);
        // Verifies each signature over exactly the bytes its range names.
        EXPECT_EQ(CmsVerify(SignedBytes(file, range), der), 0);
        EXPECT_NE(Asn1Parse(der).find("sha256"), std::string::npos);
    }
    EXPECT_EQ(save_test::QpdfCheck(path, password), 0);
}

}  // namespace signer_test
