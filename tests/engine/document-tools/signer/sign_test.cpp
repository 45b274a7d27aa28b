// Signing files as the program does: the signed output verifies with independent tools,
// keeps the file it was made from as its first bytes, and can be signed again.
#include <gtest/gtest.h>

#include <filesystem>

#include "IPDF_Annot.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "sign_session.h"
#include "signed_file.h"
#include "support/pdf_builder.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace signer_test {
namespace {

namespace fs = std::filesystem;
using pelcaro_test::NewTempFolder;
using pelcaro_test::ReadFile;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// MuPDF finds no page tree in this one: there is no page to sign.
constexpr const char* kUnrepairable = "unreadablemetadata.pdf";

// The corpus's encrypted sample opens with its user password.
std::string PasswordFor(const fs::path& path) {
    return path.filename() == "libreoffice-writer-password.pdf" ? "openpassword" : "";
}

TEST(Signing, EveryCorpusFileIsSignedAsAnUpdateAppendedToIt) {
    PELCARO_REQUIRE_CORPUS();
    const auto folder = NewTempFolder("corpus");
    int signedFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(pelcaro_test::CorpusDir())) {
        if (entry.path().extension() != ".pdf" || entry.path().filename() == kUnrepairable)
            continue;
        SCOPED_TRACE(entry.path().string());
        const std::string password = PasswordFor(entry.path());
        SigningSession session(entry.path(), password);
        ASSERT_TRUE(session.page);
        const fs::path output = folder / entry.path().filename();
        ASSERT_EQ(session.Sign(output), kSignDone);
        EXPECT_TRUE(StartsWith(ReadFile(output), ReadFile(entry.path())));
        ExpectSigned(output, 1, password);
        EXPECT_EQ(session.callback.digests, std::vector<int>{kSignDigestSha256});
        EXPECT_EQ(session.callback.detachedFlags, std::vector<int>{1});
        ++signedFiles;
    }
    EXPECT_GE(signedFiles, 25);
}

TEST(Signing, TheSignedFileSignedAgainKeepsItsFirstSignatureValid) {
    const auto folder = NewTempFolder("twice");
    const fs::path first = folder / "first.pdf";
    const fs::path second = folder / "second.pdf";
    ASSERT_EQ(SigningSession(pelcaro_test::TestDataDir() / "minimal-document.pdf").Sign(first), kSignDone);
    SigningSession again(first);
    ASSERT_EQ(again.Sign(second, {300, 500, 500, 580}), kSignDone);

    EXPECT_TRUE(StartsWith(ReadFile(second), ReadFile(first)));
    ExpectSigned(second, 2);
    const std::string report = PdfSigReport(second);
    EXPECT_NE(report.find("Signature Field Name: Signature_0"), std::string::npos) << report;
    EXPECT_NE(report.find("Signature Field Name: Signature_1"), std::string::npos) << report;
}

// The open document keeps the first field (never signed in it) and appends both to its file.
TEST(Signing, TheSameOpenDocumentSignedTwiceWritesTwoSoundFiles) {
    const auto folder = NewTempFolder("same-document");
    const fs::path source = pelcaro_test::TestDataDir() / "minimal-document.pdf";
    SigningSession session(source);
    IPDF_AnnotList* annots = session.page->GetAnnotList();
    ASSERT_EQ(annots->GetCount(), 0);
    ASSERT_EQ(session.Sign(folder / "first.pdf"), kSignDone);
    ASSERT_EQ(session.Sign(folder / "second.pdf", {300, 500, 500, 580}), kSignDone);
    ExpectSigned(folder / "first.pdf", 1);
    const fs::path second = folder / "second.pdf";
    EXPECT_TRUE(StartsWith(ReadFile(second), ReadFile(source)));
    EXPECT_EQ(save_test::QpdfCheck(second), 0);
    const std::string report = PdfSigReport(second);
    EXPECT_EQ(ValidSignatures(report), 1) << report;
    EXPECT_NE(report.find("Signature Field Name: Signature_1"), std::string::npos) << report;
    EXPECT_EQ(session.document->CountSignatureFields(), 2);
    EXPECT_EQ(annots->GetCount(), 2);
}

// One page with the unsigned signature field "Approval" over (100, 600)-(300, 660): a widget
// that is the field, or a widget whose parent is the field.
std::string UnsignedFieldPdf(bool widgetHasParent) {
    if (!widgetHasParent)
        return pelcaro_test::RawPdf({
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
            "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [100 600 300 660] /F 4 /P 3 0 R >>",
        });
    return pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [100 600 300 660] /F 4 /P 3 0 R >>",
        "<< /FT /Sig /T (Approval) /Kids [4 0 R] >>",
    });
}

struct ExistingFieldCase {
    const char* label;
    bool widgetHasParent;
    SignRect rect;
    const char* signedField;
    int fields;
};

// A signature over the rectangle of the page's unsigned field goes into that field; one over
// another rectangle, or over a widget of a field with several widgets' parent, gets a field of
// its own beside it (readers find no signature in a parent field's value).
TEST(Signing, AnUnsignedFieldOverTheSameRectangleIsTheOneSigned) {
    const ExistingFieldCase cases[] = {
        {"field itself", false, {100, 600, 300, 660}, "Approval", 1},
        {"within half a point", false, {100.4f, 599.6f, 300.2f, 660.3f}, "Approval", 1},
        {"widget of a parent field", true, {100, 600, 300, 660}, "Signature_0", 2},
        {"another rectangle", false, {100, 500, 300, 560}, "Signature_0", 2},
    };
    const auto folder = NewTempFolder("existing-field");
    for (const ExistingFieldCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path source = folder / "field.pdf";
        pelcaro_test::WriteFile(source, UnsignedFieldPdf(c.widgetHasParent));
        const fs::path output = folder / "signed.pdf";
        SigningSession session(source);
        ASSERT_TRUE(session.page);
        ASSERT_EQ(session.Sign(output, c.rect), kSignDone);
        ExpectSigned(output, 1);
        const std::string report = PdfSigReport(output);
        EXPECT_NE(report.find(std::string("Signature Field Name: ") + c.signedField), std::string::npos) << report;
        EXPECT_EQ(session.page->GetAnnotList()->GetCount(), c.fields);
        const DocumentPtr written = save_test::Open(output);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->CountSignatureFields(), c.fields);
    }
}

// A signing that fails takes back what it put in the existing field: a later save finds it
// unsigned and without an appearance, and the next signing fills it.
TEST(Signing, AFailedSigningLeavesTheUnsignedFieldAsItWas) {
    const auto folder = NewTempFolder("existing-field-failed");
    const fs::path source = folder / "field.pdf";
    pelcaro_test::WriteFile(source, UnsignedFieldPdf(false));
    SigningSession session(source);
    ASSERT_TRUE(session.page);
    session.callback.answer = OpenSslSignCallback::Answer::kFailure;
    const SignRect field{100, 600, 300, 660};
    ASSERT_EQ(session.Sign(folder / "failed.pdf", field), kSignFailed);
    const fs::path saved = folder / "saved.pdf";
    ASSERT_EQ(save_test::Save(session.document.get(), saved, 0), kSaveDone);
    std::string objects;
    pelcaro_test::RunTool({"qpdf", "--qdf", "--object-streams=disable", saved.string(), "-"}, &objects);
    EXPECT_EQ(objects.find("/V "), std::string::npos) << objects;
    EXPECT_EQ(objects.find("/AP"), std::string::npos) << objects;

    session.callback.answer = OpenSslSignCallback::Answer::kCms;
    const fs::path output = folder / "signed.pdf";
    ASSERT_EQ(session.Sign(output, field), kSignDone);
    ExpectSigned(output, 1);
    EXPECT_NE(PdfSigReport(output).find("Signature Field Name: Approval"), std::string::npos);
}

TEST(Signing, SigningOverTheDocumentsOwnFileLeavesItBoundToTheSignedFile) {
    const auto folder = NewTempFolder("own");
    const fs::path own = folder / "own.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / "pdflatex-outline.pdf", own);
    const std::string original = ReadFile(own);
    SigningSession session(own);
    const int annotsBefore = session.page->GetAnnotList()->GetCount();
    ASSERT_EQ(session.Sign(own), kSignDone);
    EXPECT_TRUE(StartsWith(ReadFile(own), original));
    // The open document reads the signed file now: signing it again appends to that file.
    const std::string once = ReadFile(own);
    ASSERT_EQ(session.Sign(own, {100, 300, 300, 380}), kSignDone);
    EXPECT_TRUE(StartsWith(ReadFile(own), once));
    ExpectSigned(own, 2);
    EXPECT_EQ(session.document->GetPageCount(), 4);
    EXPECT_EQ(session.document->CountSignatureFields(), 2);
    EXPECT_EQ(session.page->GetAnnotList()->GetCount(), annotsBefore + 2);
    EXPECT_EQ(pelcaro_test::FolderNames(folder), std::vector<std::string>{"own.pdf"});
}

TEST(Signing, AnEncryptedDocumentKeepsTheSignatureInTheClear) {
    const auto folder = NewTempFolder("encrypted");
    const fs::path plain =
        pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Sealed")).WriteTo(folder / "plain.pdf");
    const fs::path encrypted = folder / "encrypted.pdf";
    {
        DocumentPtr document = save_test::Open(plain);
        ASSERT_TRUE(document);
        ASSERT_EQ(save_test::Save(document.get(), encrypted, 0,
                                  [](IPDF_Creator* creator) {
                                      creator->SetStandardSecurity({-4, "owner", "user", kCipherAesRevision6, 32, 1});
                                  }),
                  kSaveDone);
    }
    const fs::path output = folder / "signed.pdf";
    SigningSession session(encrypted, "user");
    ASSERT_TRUE(session.page);
    ASSERT_EQ(session.Sign(output), kSignDone);
    ExpectSigned(output, 1, "user");
    EXPECT_EQ(save_test::PageWords(output, "user"), std::vector<std::string>{"Sealed"});
}

// Documents with no file an update could be appended to are written whole, then signed.
TEST(Signing, ADocumentWithoutAFileOfItsOwnIsWrittenWholeAndSigned) {
    const auto folder = NewTempFolder("whole");
    const std::string intact = pelcaro_test::PdfBuilder().AddPage(save_test::WordPage("Repaired")).Bytes();
    const fs::path broken = folder / "broken.pdf";
    pelcaro_test::WriteFile(broken, pelcaro_test::BreakXref(intact));

    SigningSession repaired(broken);
    ASSERT_TRUE(repaired.page);
    ASSERT_EQ(repaired.Sign(folder / "repaired-signed.pdf"), kSignDone);
    ExpectSigned(folder / "repaired-signed.pdf", 1);
    EXPECT_FALSE(StartsWith(ReadFile(folder / "repaired-signed.pdf"), ReadFile(broken)));
    EXPECT_EQ(save_test::PageWords(folder / "repaired-signed.pdf"), std::vector<std::string>{"Repaired"});

    const std::string encrypted = pelcaro_test::PdfBuilder()
                                      .AddPage(save_test::WordPage("Locked"))
                                      .SetPasswords("user", "owner", pelcaro_test::TestCipher::Aes256)
                                      .Bytes();
    pelcaro_test::WriteFile(folder / "broken-encrypted.pdf", pelcaro_test::BreakXref(encrypted));
    SigningSession repairedEncrypted(folder / "broken-encrypted.pdf", "user");
    ASSERT_TRUE(repairedEncrypted.page);
    ASSERT_EQ(repairedEncrypted.Sign(folder / "repaired-encrypted-signed.pdf"), kSignDone);
    ExpectSigned(folder / "repaired-encrypted-signed.pdf", 1, "user");
    EXPECT_EQ(save_test::PageWords(folder / "repaired-encrypted-signed.pdf", "user"),
              std::vector<std::string>{"Locked"});

    DocumentPtr made(PDSDK_NewDocument());
    ASSERT_EQ(made->CreateNew(300, 200, 2), 1);
    SigningSession created(std::move(made));
    ASSERT_EQ(created.Sign(folder / "created-signed.pdf", {10, 10, 110, 60}), kSignDone);
    ExpectSigned(folder / "created-signed.pdf", 1);
}

}  // namespace
}  // namespace signer_test
