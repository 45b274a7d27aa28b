// Editing a document that carries a digital signature, in a running page view: the user is
// asked before the edit is made. "Cancel" leaves the document exactly as it was (the bytes it
// would write, no undo step, not modified) and "Continue Editing" makes the edit, asking only
// once for the document.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "IPDF_Creator.h"
#include "app/annotations/tool_view_fixture.h"
#include "base/engine/EngineHandle.h"
#include "document/UndoManager.h"
#include "pdsdk.h"
#include "support/raw_pdf.h"
#include "view/PageViewCommandIds.h"
#include "view/SelectTextModule.h"

namespace {

constexpr int kAnnotSquare = 5;

// One page with a signed signature field (its signature bytes are not checked here) and a
// red square annotation over (100, 300)-(250, 400).
std::string SignedDocumentPdf() {
    using pelcaro_test::RawPdf;
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /V 5 0 R /Rect [100 600 300 660] /F 4 /P 3 0 R >>",
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Name (Signer)"
        " /ByteRange [0 10 20 10] /Contents <3082000100> /M (D:20240102030405Z) >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 300 250 400] /C [1 0 0] /Border [0 0 2] /F 4 /P 3 0 R >>",
    });
}

class SignedEditTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        selectText_.SetHost(&services_.host);
        selectText_.Init();
        OpenSigned();
    }

    // A fresh copy of the signed document, asked nothing yet.
    void OpenSigned() {
        services_.host.SetCurrentToolByName("Hand", 1);
        folder_ = pelcaro_test::NewTempFolder("signed-edit");
        const std::filesystem::path path = folder_ / "signed.pdf";
        std::ofstream(path, std::ios::binary) << SignedDocumentPdf();
        OpenFile(path);
        ASSERT_TRUE(document_ && document_->CheckSignaturesOnce()) << "the document counts as signed";
        services_.signedEditQuestions = 0;
    }
    void TearDown() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        ToolViewTest::TearDown();
    }

    // The file the document would be written as now.
    std::string WrittenBytes() {
        const std::filesystem::path out = folder_ / "written.pdf";
        EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
        EXPECT_TRUE(creator->Attach(document_->GetPDFDocument(), 0));
        EXPECT_EQ(creator->SaveToFile(out.c_str(), nullptr, nullptr), kSaveDone);
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    IPDF_Annot* Square() {
        const std::vector<IPDF_Annot*> squares = Made(kAnnotSquare);
        return squares.size() == 1 ? squares.front() : nullptr;
    }

    SelectTextModule selectText_;

    // The square is selected with a click, then dragged from `from` by 40 pixels each way.
    void SelectAndDrag(QPoint from) {
        const QPoint body = At(175, 350);
        Mouse(QEvent::MouseButtonPress, body);
        Mouse(QEvent::MouseButtonRelease, body);
        Drag({from, from + QPoint(20, 20), from + QPoint(40, 40)});
    }
};

struct EditCase {
    const char* edit;
    bool moveBody;  // else the lower right grip
};

const EditCase kDragEdits[] = {
    {"moving an annotation", true},
    {"resizing an annotation by its grip", false},
};

TEST_F(SignedEditTest, CancelLeavesTheDocumentAsItWasAndContinueMakesTheEdit) {
    for (const EditCase& c : kDragEdits) {
        SCOPED_TRACE(c.edit);
        OpenSigned();
        IPDF_Annot* square = Square();
        ASSERT_NE(square, nullptr);
        const PageRect before = square->GetRect();
        const std::string bytes = WrittenBytes();
        const IntRect shown = DeviceRect(square);
        const QPoint from = c.moveBody ? At(175, 350) : QPoint(shown.right - 1, shown.bottom - 1);

        services_.signedEditAnswers = {false};
        SelectAndDrag(from);
        EXPECT_EQ(services_.signedEditQuestions, 1);
        ASSERT_EQ(Square(), square);
        EXPECT_EQ(square->GetRect().left, before.left);
        EXPECT_EQ(square->GetRect().right, before.right);
        EXPECT_EQ(square->GetRect().bottom, before.bottom);
        EXPECT_EQ(document_->IsModified(), 0);
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), 0) << "no step to undo";
        EXPECT_EQ(WrittenBytes(), bytes) << "the document is byte for byte as it was";

        services_.signedEditAnswers = {true};
        SelectAndDrag(from);
        EXPECT_EQ(services_.signedEditQuestions, 2);
        EXPECT_NE(square->GetRect().right, before.right) << "the edit is made";
        EXPECT_EQ(document_->IsModified(), 1);
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), 1);
        SelectAndDrag(from);
        EXPECT_EQ(services_.signedEditQuestions, 2) << "asked once for the document";
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), 2);
    }
}

// Choosing a tool that changes the document asks before it is chosen; with "Cancel" the tool
// stays as it was and nothing is asked again until the next edit.
TEST_F(SignedEditTest, AToolThatEditsAsksBeforeItIsChosen) {
    services_.signedEditAnswers = {false};
    EXPECT_TRUE(view_->OnCommand(view_commands::kRectangle));
    EXPECT_EQ(services_.signedEditQuestions, 1);
    EXPECT_EQ(Current(), "Hand");
    EXPECT_TRUE(view_->OnCommand(view_commands::kStripSelectTextTool));
    EXPECT_EQ(services_.signedEditQuestions, 1) << "the text selection tool changes nothing";
    EXPECT_EQ(Current(), "SelectText");

    services_.signedEditAnswers = {true};
    EXPECT_TRUE(view_->OnCommand(view_commands::kRectangle));
    EXPECT_EQ(services_.signedEditQuestions, 2);
    EXPECT_EQ(Current(), "Rectangle");
    EXPECT_EQ(document_->IsModified(), 0) << "choosing the tool changes nothing yet";
}

// A note placed on a signed document: the click that asks places the note once the user goes
// on, whether the tool asked when it was chosen or only at the click.
TEST_F(SignedEditTest, ANoteIsPlacedWhereTheClickThatAskedWas) {
    constexpr int kAnnotText = 1;
    for (const bool askedWhenChosen : {true, false}) {
        SCOPED_TRACE(askedWhenChosen ? "chosen by its command" : "chosen without a question");
        OpenSigned();
        services_.signedEditAnswers = {true};
        if (askedWhenChosen) {
            EXPECT_TRUE(view_->OnCommand(view_commands::kNote));
            EXPECT_EQ(services_.signedEditQuestions, 1);
        } else {
            Choose("Note");
        }
        const QPoint at = At(400, 200);
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
        EXPECT_EQ(services_.signedEditQuestions, 1) << "asked once";
        const std::vector<IPDF_Annot*> notes = Made(kAnnotText);
        ASSERT_EQ(notes.size(), 1u) << "the note is placed";
        EXPECT_NEAR(notes[0]->GetRect().left, 400, 1);
        EXPECT_NEAR(notes[0]->GetRect().top, 200, 1);
        EXPECT_EQ(document_->IsModified(), 1);
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), 1);
    }
}

}  // namespace
