// Signature fields in a running page view: a field that holds no signature is framed and
// tagged "SIGN" (an orange tag at its top-left corner), a click on it signs that very field
// (checked with pdfsig and qpdf), a click on a signed one shows its validation (a double
// click its properties) under the hand and text selection tools but not under a drawing tool,
// signing and certifying take the field the user drags (a hidden certification one in the
// page's corner), and the field tool drops drags smaller than 60 x 30 pixels and gives up on Esc.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <optional>
#include <regex>

#include "annotations/signatures/HandSignatureModule.h"
#include "annotations/signatures/SignatureFieldTool.h"
#include "annotations/signatures/SignatureWidgetHandler.h"
#include "app/annotations/tool_view_fixture.h"
#include "app/security/signatures/test_digital_ids.h"
#include "security/PasswordField.h"
#include "security/signatures/DigitalSignatureDialog.h"
#include "security/signatures/SignatureDetailsDialog.h"
#include "security/signatures/SignatureTexts.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/UserDigitalIds.h"
#include "support/raw_pdf.h"
#include "support/tool_run.h"
#include "support/when_dialog_shows.h"
#include "view/PageViewCommandIds.h"
#include "view/SelectTextModule.h"
#include "view/SignatureCommandIds.h"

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

// The same field holding a signature (its bytes are not a real one: it reads as invalid).
std::string SignedFieldPdf() {
    using pelcaro_test::RawPdf;
    return RawPdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /V 5 0 R /Rect [100 600 300 660] /F 4 /P 3 0 R >>",
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Name (Signer)"
        " /ByteRange [0 10 20 10] /Contents <3082000100> >>",
    });
}

// The titles of the signature details dialogs that open, each closed as soon as it shows.
class DetailsDialogs {
public:
    DetailsDialogs() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<SignatureDetailsDialog*>(QApplication::activeModalWidget())) {
                titles.push_back(dialog->windowTitle());
                dialog->reject();
            }
        });
        timer_.start(0);
    }
    std::vector<QString> titles;

private:
    QTimer timer_;
};

class SignatureFieldTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        signatures_.reset(CreateHandSignatureModule(nullptr, &services_.host));
        signatures_->Init();
        selectText_.SetHost(&services_.host);
        selectText_.Init();
        folder_ = pelcaro_test::NewTempFolder("signature-field");
        const std::filesystem::path path = folder_ / "field.pdf";
        std::ofstream(path, std::ios::binary) << UnsignedFieldPdf();
        OpenFile(path);
    }
    void TearDown() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        ToolViewTest::TearDown();
    }

    std::unique_ptr<ModuleInterface> signatures_;
    SelectTextModule selectText_;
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

// The click reaches the field's handler past the form layer (which fills the other fields),
// the sign dialog opens for it, and the signature lands in that field of the file, signed in
// place (with "SaveCopy" off) and read again through the host's reloader.
TEST_F(SignatureFieldTest, AClickOnAnUnsignedFieldSignsThatField) {
    const std::string passphrase = "field passphrase";
    signature_test::IdInStore id(UserDigitalIdStore(), signature_test::SharedId(), passphrase);
    SignatureSettings settings;
    settings.saveCopy = false;
    settings.Save();
    std::vector<QString> reloaded;
    services_.host.SetReplacedFileReloader([&reloaded](const QString& path) { reloaded.push_back(path); });
    bool dialogShown = false;
    pelcaro_test::WhenDialogShows<DigitalSignatureDialog>([&](DigitalSignatureDialog* dialog) {
        dialogShown = true;
        dialog->findChild<PasswordField*>()->SetText(QString::fromStdString(passphrase));
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("Sign"))
                button->click();
    });
    const QPoint inside = At(200, 630);
    Hover(inside);
    Mouse(QEvent::MouseButtonPress, inside);
    Mouse(QEvent::MouseButtonRelease, inside);
    SignatureSettings().Save();
    id.Remove();

    ASSERT_TRUE(dialogShown) << "the click opens the sign dialog";
    const std::string path = SavedPath();
    EXPECT_EQ(reloaded, std::vector<QString>{QString::fromStdString(path)});
    const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", path});
    EXPECT_NE(pdfsig.find("Signature Field Name: Approval"), std::string::npos) << pdfsig;
    EXPECT_EQ(pdfsig.find("Signature #2"), std::string::npos) << "no second field: " << pdfsig;
    EXPECT_NE(pdfsig.find("Signature is Valid"), std::string::npos) << pdfsig;
    EXPECT_NE(pdfsig.find("Total document signed"), std::string::npos) << pdfsig;
    std::string check;
    std::string errors;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", path}, &check, &errors), 0) << check << errors;
}

// Under the hand and the text selection tool a click on a signed field shows its validation
// and a double click its properties; under a drawing tool the field is left to the tool.
TEST_F(SignatureFieldTest, AClickOnASignedFieldShowsItsSignatureUnderTheReadingTools) {
    const std::filesystem::path path = folder_ / "signed-field.pdf";
    std::ofstream(path, std::ios::binary) << SignedFieldPdf();
    OpenFile(path);
    using namespace signature_texts;
    const QString validation = SignatureText(kValidationTitle);
    const QString properties = SignatureText(kPropertiesTitle);
    struct Case {
        const char* tool;
        int argument;
        bool doubleClick;
        std::vector<QString> shown;
    };
    const Case cases[] = {
        {"SelectText", 1, false, {validation}},
        {"Hand", 1, false, {validation}},
        {"SelectText", 1, true, {validation, properties}},
        {"Rectangle", 0, false, {}},
    };
    const QPoint inside = At(200, 630);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.doubleClick ? " double click" : " click"));
        Choose(c.tool, c.argument);
        ASSERT_EQ(Current(), c.tool);
        DetailsDialogs dialogs;
        Hover(inside);
        // Presses within half a second of each other make a double click.
        clock_ += 10000;
        const ulong start = clock_;
        const auto send = [&](QEvent::Type type, ulong time) {
            clock_ = time - 1000;
            Mouse(type, inside);
        };
        send(QEvent::MouseButtonPress, start);
        send(QEvent::MouseButtonRelease, start + 50);
        if (c.doubleClick) {
            send(QEvent::MouseButtonPress, start + 100);
            send(QEvent::MouseButtonRelease, start + 150);
        }
        EXPECT_EQ(dialogs.titles, c.shown);
        services_.host.SetCurrentToolByName("Hand", 1);
    }
}

// Sign Document signs nothing until the user drags where the signature goes: the field tool
// becomes current, and the drag opens the sign dialog (also when dragged fields are signed at
// once otherwise) for a new field over the dragged rectangle.
TEST_F(SignatureFieldTest, SignDocumentSignsTheRectangleTheUserDrags) {
    const std::string passphrase = "field passphrase";
    signature_test::IdInStore id(UserDigitalIdStore(), signature_test::SharedId(), passphrase);
    SignatureSettings settings;
    settings.saveCopy = false;
    settings.instantSign = true;
    settings.lastIdThumbprint = id.Thumbprint();
    settings.Save();
    services_.host.SetReplacedFileReloader([](const QString&) {});
    const std::string before = pelcaro_test::ReadFile(SavedPath());
    bool dialogShown = false;
    pelcaro_test::WhenDialogShows<DigitalSignatureDialog>([&](DigitalSignatureDialog* dialog) {
        dialogShown = true;
        dialog->findChild<PasswordField*>()->SetText(QString::fromStdString(passphrase));
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("Sign"))
                button->click();
    });
    view_->OnCommand(view_commands::kSignDocument);
    EXPECT_EQ(Current(), SignatureFieldTool::kName) << "the user is asked where the signature goes";
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(pelcaro_test::ReadFile(SavedPath()), before) << "nothing signed yet";

    Drag({At(320, 300), At(420, 250), At(520, 200)});
    SignatureSettings().Save();
    id.Remove();
    ASSERT_TRUE(dialogShown) << "the drag opens the sign dialog";
    EXPECT_EQ(Current(), "Hand");
    std::string json;
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", SavedPath()}, &json), 0);
    bool found = false;
    const std::regex rect(R"re("/Rect":\s*\[\s*([-\d.]+),\s*([-\d.]+),\s*([-\d.]+),\s*([-\d.]+))re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), rect); it != std::sregex_iterator(); ++it) {
        const double left = std::stod((*it)[1]), bottom = std::stod((*it)[2]);
        const double right = std::stod((*it)[3]), top = std::stod((*it)[4]);
        found = found || (std::abs(left - 320) < 2 && std::abs(bottom - 200) < 2 && std::abs(right - 520) < 2 &&
                          std::abs(top - 300) < 2);
    }
    EXPECT_TRUE(found) << "a field over the dragged rectangle";
    const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", SavedPath()});
    EXPECT_NE(pdfsig.find("Signature is Valid"), std::string::npos) << pdfsig;
}

// Certifying visibly also waits for the field the user drags; the hidden certification asks
// for no field and takes a small one near the lower left corner, kept inside a small page.
TEST_F(SignatureFieldTest, CertifyingTakesTheDraggedFieldOrAHiddenOneInTheCorner) {
    std::optional<DigitalSignatureDialog::Mode> mode;
    QRectF field;
    const auto answerSignDialog = [&] {
        mode.reset();
        pelcaro_test::WhenDialogShows<DigitalSignatureDialog>([&](DigitalSignatureDialog* dialog) {
            mode = dialog->SigningMode();
            field = dialog->Request().rect;
            dialog->reject();
        });
    };
    answerSignDialog();
    view_->OnCommand(view_commands::kCertifyVisible);
    EXPECT_EQ(Current(), SignatureFieldTool::kName) << "the user is asked where the signature goes";
    EXPECT_FALSE(mode);
    Drag({At(320, 300), At(420, 250), At(520, 200)});
    ASSERT_EQ(mode, DigitalSignatureDialog::Mode::Certify);
    EXPECT_NEAR(field.left(), 320, 2);
    EXPECT_NEAR(field.top(), 200, 2);
    EXPECT_NEAR(field.right(), 520, 2);
    EXPECT_NEAR(field.bottom(), 300, 2);

    const struct {
        const char* name;
        const char* mediaBox;
        QRectF field;  // page space: x, y upwards
    } kHiddenCases[] = {
        {"letter page", "[0 0 612 792]", QRectF(40, 40, 20, 10)},
        {"page 50 x 40", "[0 0 50 40]", QRectF(40, 30, 0, 10)},
    };
    for (const auto& row : kHiddenCases) {
        const std::filesystem::path path = folder_ / (std::string(row.name) + ".pdf");
        std::ofstream(path, std::ios::binary) << pelcaro_test::RawPdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            std::string("<< /Type /Page /Parent 2 0 R /MediaBox ") + row.mediaBox + " >>",
        });
        OpenFile(path);
        answerSignDialog();
        view_->OnCommand(view_commands::kCertifyHidden);
        ASSERT_EQ(mode, DigitalSignatureDialog::Mode::CertifyHidden) << row.name;
        EXPECT_EQ(Current(), "Hand") << row.name << ": no field is asked for";
        EXPECT_NEAR(field.left(), row.field.left(), 0.01) << row.name;
        EXPECT_NEAR(field.top(), row.field.top(), 0.01) << row.name;
        EXPECT_NEAR(field.width(), row.field.width(), 0.01) << row.name;
        EXPECT_NEAR(field.height(), row.field.height(), 0.01) << row.name;
    }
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
