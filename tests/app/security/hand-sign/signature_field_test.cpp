// Signature fields in a running page view: a field that holds no signature is framed and
// tagged "SIGN" (an orange tag at its top-left corner), and the field tool drops drags smaller
// than 60 x 30 pixels and gives up on Esc.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <fstream>

#include "annotations/signatures/HandSignatureModule.h"
#include "annotations/signatures/SignatureFieldTool.h"
#include "annotations/signatures/SignatureWidgetHandler.h"
#include "app/annotations/tool_view_fixture.h"
#include "support/raw_pdf.h"

namespace {

// One page with one unsigned signature field over (100, 600)-(300, 660).
std::string UnsignedFieldPdf() {
    using pelcaro_test::RawPdf;
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [100 600 300 660] /F 4 /P 3 0 R >>",
    });
}

class SignatureFieldTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        signatures_.reset(CreateHandSignatureModule(nullptr, &services_.host));
        signatures_->Init();
        folder_ = pelcaro_test::NewTempFolder("signature-field");
        const std::filesystem::path path = folder_ / "field.pdf";
        std::ofstream(path, std::ios::binary) << UnsignedFieldPdf();
        OpenFile(path);
    }
    void TearDown() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        ToolViewTest::TearDown();
    }

    std::unique_ptr<iVktEdt_Module> signatures_;
};

TEST_F(SignatureFieldTest, AnUnsignedFieldIsTaggedSign) {
    IPDF_AnnotList* list = List();
    ASSERT_TRUE(list && list->GetCount() == 1);
    IPDF_Annot* field = list->GetAnnot(0);
    ASSERT_TRUE(field->IsSignatureWidget());
    EXPECT_FALSE(SignatureWidgetHandler::IsSigned(Item(), field));
    const QImage shown = view_test::RenderToTheEnd(*view_);
    const QPoint corner = At(100, 660);
    const qreal ratio = shown.devicePixelRatio();
    const QColor tag = shown.pixelColor(QPoint(corner.x() + 3, corner.y() + 3) * ratio);
    EXPECT_GT(tag.red(), 200) << "orange tag";
    EXPECT_LT(tag.blue(), 100) << "orange tag";
    const QColor inside = shown.pixelColor(At(200, 630) * ratio);
    EXPECT_GT(inside.blue(), 200) << "the field's inside stays clear";
}

TEST_F(SignatureFieldTest, TheFieldToolDropsSmallDragsAndGivesUpOnEscape) {
    Choose(SignatureFieldTool::kName, 1);
    ASSERT_EQ(Current(), SignatureFieldTool::kName);
    const QPoint start = At(100, 400);
    Drag({start, start + QPoint(30, 100), start + QPoint(59, 200)});
    EXPECT_EQ(Current(), SignatureFieldTool::kName) << "59 pixels wide is too small: nothing opens";
    auto* tool = dynamic_cast<SignatureFieldTool*>(Tool(SignatureFieldTool::kName));
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->IsDragging());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &escape);
    EXPECT_EQ(Current(), "Hand");
}

}  // namespace
