// Editing a certified document in a running page view: what its certification does not permit
// is refused before anything changes (no question, no undo step, not modified), whether a tool
// is chosen or a comment moved, and what it permits asks the usual question of a signed
// document.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "annotations/AnnotEdits.h"
#include "app/security/signatures/signed_view_fixture.h"
#include "document/UndoManager.h"
#include "support/raw_pdf.h"
#include "view/PageViewCommandIds.h"

namespace {

// One page with a certifying signature (its bytes are not checked here) that permits the
// changes of level p, and a red square annotation over (100, 300)-(250, 400).
std::string CertifiedDocumentPdf(int p) {
    using pelcaro_test::RawPdf;
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> /Perms << /DocMDP 5 0 R >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Certification) /V 5 0 R /Rect [0 0 0 0] /F 4 /P 3 0 R >>",
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Name (Signer)"
        " /ByteRange [0 10 20 10] /Contents <3082000100> /M (D:20240102030405Z)"
        " /Reference [<< /Type /SigRef /TransformMethod /DocMDP /TransformParams << /Type /TransformParams /P " +
            std::to_string(p) + " /V /1.2 >> >>] >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 300 250 400] /C [1 0 0] /Border [0 0 2] /F 4 /P 3 0 R >>",
    });
}

class CertifiedEditTest : public signed_view_test::SignedViewTest {
protected:
    void OpenCertified(int p) {
        const std::filesystem::path path = pelcaro_test::NewTempFolder("certified") / "certified.pdf";
        std::ofstream(path, std::ios::binary) << CertifiedDocumentPdf(p);
        OpenSignedFile(path);
    }
};

TEST_F(CertifiedEditTest, WhatTheCertificationForbidsIsRefusedBeforeAnythingChanges) {
    const struct {
        int p;
        int command;
        const char* tool;
        bool permitted;
    } cases[] = {
        {1, view_commands::kHighlight, "Highlight", false}, {1, view_commands::kRectangle, "Rectangle", false},
        {2, view_commands::kHighlight, "Highlight", false}, {2, view_commands::kRedaction, "Redact", false},
        {3, view_commands::kHighlight, "Highlight", true},  {3, view_commands::kRedaction, "Redact", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " with /P " + std::to_string(c.p));
        OpenCertified(c.p);
        EXPECT_EQ(document_->GetCertification(), c.p);
        EXPECT_TRUE(view_->OnCommand(c.command));
        EXPECT_EQ(services_.signedEditQuestions, c.permitted ? 1 : 0) << "a refusal asks nothing";
        if (c.permitted) {
            EXPECT_EQ(services_.signedEditCertification, c.p) << "the question tells what the certification permits";
        }
        EXPECT_EQ(Current(), c.permitted ? c.tool : "Hand");
        EXPECT_EQ(document_->IsModified(), 0);
    }
}

// Moving a comment changes comments: refused before anything moves where only form filling
// is permitted, asked about where comments are.
TEST_F(CertifiedEditTest, MovingACommentFollowsTheCertification) {
    for (const auto& [p, permitted] : {std::pair{2, false}, std::pair{3, true}}) {
        SCOPED_TRACE(p);
        OpenCertified(p);
        const std::vector<IPDF_Annot*> squares = Made(5);
        ASSERT_EQ(squares.size(), 1u);
        const PageRect before = squares.front()->GetRect();
        SelectAndMove(At(175, 350));
        EXPECT_EQ(services_.signedEditQuestions, permitted ? 1 : 0);
        EXPECT_EQ(squares.front()->GetRect().left != before.left, permitted);
        EXPECT_EQ(document_->IsModified(), permitted ? 1 : 0);
    }
}

// Deleting a comment changes comments, as moving one does.
TEST_F(CertifiedEditTest, DeletingACommentFollowsTheCertification) {
    for (const auto& [p, permitted] : {std::pair{2, false}, std::pair{3, true}}) {
        SCOPED_TRACE(p);
        OpenCertified(p);
        ASSERT_EQ(Made(5).size(), 1u);
        Mouse(QEvent::MouseButtonPress, At(175, 350));
        Mouse(QEvent::MouseButtonRelease, At(175, 350));
        EXPECT_EQ(DeleteSelectedAnnotations(services_.host, document_.get(), view_.get()), permitted ? 1 : 0);
        EXPECT_EQ(Made(5).size(), permitted ? 0u : 1u);
        EXPECT_EQ(document_->IsModified(), permitted ? 1 : 0);
    }
}

// With no changes allowed, an edit that changes the document before asking is taken back.
TEST_F(CertifiedEditTest, NoChangesAllowedTakesBackAnEditMadeBeforeAsking) {
    OpenCertified(1);
    const std::vector<IPDF_Annot*> squares = Made(5);
    ASSERT_EQ(squares.size(), 1u);
    const PageRect before = squares.front()->GetRect();
    SelectAndMove(At(175, 350));
    EXPECT_EQ(services_.signedEditQuestions, 0);
    EXPECT_EQ(squares.front()->GetRect().left, before.left);
    EXPECT_EQ(squares.front()->GetRect().top, before.top);
    EXPECT_EQ(document_->IsModified(), 0);
    document_->SetModified(1);
    EXPECT_EQ(document_->IsModified(), 0) << "nothing counts as a change";
}

}  // namespace
