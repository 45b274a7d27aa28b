// Saving a signed document from a running page view, checked with pdfsig: the save appends
// the changes after the signed bytes (Save As copies them first), so that a highlight the
// certification permits leaves the signature valid and the program's own check names it; a
// highlight the certification forbids is refused before anything changes; and a save that
// must write the file anew asks first, except after redaction, which asked already.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IPDF_Annot.h"
#include "IPDF_Document.h"
#include "app/security/signatures/signed_view_fixture.h"
#include "app/security/signatures/test_digital_ids.h"
#include "base/engine/EngineHandle.h"
#include "document/SignedFields.h"
#include "pdsdk.h"
#include "security/signatures/DocumentSigning.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PageViewCommandIds.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSource[] = "minimal-document.pdf";
// The first line of the source's text ("Lorem ipsum…"), in page points.
constexpr float kLineY = 749.5f;
constexpr float kLineStart = 101;
constexpr float kLineEnd = 400;

bool StartsWith(const std::string& bytes, const std::string& prefix) {
    return bytes.size() > prefix.size() && bytes.compare(0, prefix.size(), prefix) == 0;
}

class SignedSaveTest : public signed_view_test::SignedViewTest {
protected:
    // Signs a copy of the source, certifying with the permission when it is above 0, and opens
    // the signed file in the page view; answers its path.
    fs::path OpenSigned(int certify) {
        folder_ = pelcaro_test::NewTempFolder("signed-save");
        const fs::path source = folder_ / "source.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / kSource, source);
        SignatureRequest request;
        request.sourcePath = QString::fromStdString(source.string());
        request.outputPath = QString::fromStdString((folder_ / "signed.pdf").string());
        request.rect = certify > 0 ? QRectF(40, 40, 20, 10) : QRectF(72, 72, 200, 60);
        request.name = QString::fromLatin1(signature_test::kSharedIdHolder);
        request.certifyPermission = certify;
        EXPECT_EQ(SignDocumentWith(request, signature_test::SharedId()), SigningOutcome::Signed);
        const fs::path signedFile = request.outputPath.toStdString();
        OpenSignedFile(signedFile);
        return signedFile;
    }

    // The user picks Highlight and drags over the first line.
    void HighlightFirstLine() {
        view_->OnCommand(view_commands::kHighlight);
        Drag({At(kLineStart, kLineY), At((kLineStart + kLineEnd) / 2, kLineY), At(kLineEnd, kLineY)});
    }

    // The file's one signature as the program checks it when the file opens.
    static SignedField CheckedSignature(const fs::path& file) {
        EngineDocument document(PDSDK_NewDocument());
        EXPECT_EQ(document->LoadFromFile(file.c_str(), 0), kLoadSuccess);
        const std::vector<SignedField> fields = CheckSignedFields(document.get());
        EXPECT_EQ(fields.size(), 1u);
        return fields.empty() ? SignedField() : fields.front();
    }
};

enum class SaveKind { InPlace, Copy };

TEST_F(SignedSaveTest, APermittedChangeIsAppendedAndTheSignatureStaysValid) {
    const struct {
        const char* label;
        int certify;
        SaveKind save;
        bool permitted;
        const char* named;  // what the program's check says changed after signing; null: nothing
        StatusIcon mark;
    } cases[] = {
        {"comments allowed, Ctrl+S", 3, SaveKind::InPlace, true,
         "Changed after signing: later updates change comments or markup.", StatusIcon::UnknownSigner},
        {"comments allowed, Save As", 3, SaveKind::Copy, true,
         "Changed after signing: later updates change comments or markup.", StatusIcon::UnknownSigner},
        {"approval signature, Ctrl+S", 0, SaveKind::InPlace, true,
         "Changed after signing: later updates change comments or markup.", StatusIcon::ChangedAfterSigning},
        {"form filling only: the highlight is refused", 2, SaveKind::InPlace, false, nullptr,
         StatusIcon::UnknownSigner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path signedFile = OpenSigned(c.certify);
        const std::string signedBytes = pelcaro_test::ReadFile(signedFile);

        HighlightFirstLine();
        EXPECT_EQ(Made(kAnnotHighlight).size(), c.permitted ? 1u : 0u);
        EXPECT_EQ(document_->IsModified(), c.permitted ? 1 : 0);

        fs::path saved = signedFile;
        if (c.save == SaveKind::Copy) {
            saved = folder_ / "copy.pdf";
            services_.saveAsPath = QString::fromStdString(saved.string());
            EXPECT_EQ(document_->SaveCopy(), 1);
            EXPECT_EQ(pelcaro_test::ReadFile(signedFile), signedBytes) << "the signed file is left as it was";
        } else {
            EXPECT_EQ(document_->Save(), 1);
        }
        EXPECT_EQ(services_.rewriteQuestions, 0);
        EXPECT_TRUE(StartsWith(pelcaro_test::ReadFile(saved), signedBytes)) << "the update follows the signed bytes";
        const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", saved.string()});
        EXPECT_NE(pdfsig.find("Signature is Valid"), std::string::npos) << pdfsig;
        EXPECT_EQ(pdfsig.find("Illegal"), std::string::npos) << pdfsig;
        const std::string objects = pelcaro_test::ToolOutputWithErrors({"qpdf", "--json=2", saved.string()});
        EXPECT_EQ(objects.find("\"/Subtype\": \"/Highlight\"") != std::string::npos, c.permitted);

        const SignedField checked = CheckedSignature(saved);
        EXPECT_EQ(checked.icon, c.mark);
        const QString notes = checked.notes.join(QLatin1Char('\n'));
        if (c.named)
            EXPECT_TRUE(checked.notes.contains(QString::fromLatin1(c.named))) << notes.toStdString();
        else
            EXPECT_FALSE(notes.contains(QLatin1String("Changed after signing"))) << notes.toStdString();
        const QString summary = SummarizeSignatures({checked}).text;
        EXPECT_FALSE(summary.contains(QLatin1String("makes its signatures invalid"))) << summary.toStdString();
        // A certified document's summary says which changes its certification lets stay valid.
        EXPECT_TRUE(
            summary.contains(QLatin1String(c.certify ? "keep the signatures valid" : "the signatures stay valid")))
            << summary.toStdString();
    }
}

// New security needs a new file, and so does what redaction took out; the signatures do not
// survive either. A save with new security asks first and Cancel leaves the file whole; the
// save after redaction asks nothing more (applying it asked).
TEST_F(SignedSaveTest, ASaveThatWritesTheFileAnewAsksFirst) {
    const struct {
        const char* label;
        bool newSecurity;  // else redaction's rewrite
        bool answer;
        int questions;
        bool written;
    } cases[] = {
        {"Remove Password, Cancel", true, false, 1, false},
        {"Remove Password, Save anyway", true, true, 1, true},
        {"after redaction", false, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path signedFile = OpenSigned(0);
        const std::string signedBytes = pelcaro_test::ReadFile(signedFile);
        if (c.newSecurity) {
            DocumentSecurity remove;
            remove.action = DocumentSecurity::Remove;
            document_->SetSecurity(remove);
        } else {
            document_->AddFlags(kDocumentFlagRewriteOnSave);
        }
        document_->SetModified(1);
        services_.rewriteAnswers = {c.answer};

        EXPECT_EQ(document_->Save(), c.written ? 1 : 0);
        EXPECT_EQ(services_.rewriteQuestions, c.questions);
        const std::string bytes = pelcaro_test::ReadFile(signedFile);
        if (!c.written) {
            EXPECT_EQ(bytes, signedBytes) << "nothing was written";
            continue;
        }
        EXPECT_FALSE(StartsWith(bytes, signedBytes)) << "the file was written anew";
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", signedFile.string()}), 0);
        EXPECT_EQ(document_->GetFlags() & kDocumentFlagRewriteOnSave, 0) << "the next save appends again";
    }
}

}  // namespace
