// The signing dialogs as a user drives them: the sign dialog replacing the source when
// "SaveCopy" is off, signing a dragged field at once with the last ID, the style dialog's
// live preview, importing an ID in the IDs dialog (with a warning for one not meant for
// signing) and the settings that are kept.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <openssl/pkcs12.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/security/signatures/test_digital_ids.h"
#include "app/view/view_test_support.h"
#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "security/PasswordField.h"
#include "security/signatures/DocumentSignatures.h"
#include "security/signatures/DigitalIdsDialog.h"
#include "security/signatures/DigitalSignatureDialog.h"
#include "security/signatures/PassphraseDialog.h"
#include "security/signatures/SignatureSettingsDialog.h"
#include "security/signatures/SignatureStyleDialog.h"
#include "security/signatures/InstantSigning.h"
#include "security/signatures/SignatureAppearance.h"
#include "security/signatures/SignaturePreview.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/UserDigitalIds.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/when_dialog_shows.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::StoredId;

constexpr char kPassphrase[] = "dialog passphrase";

using signature_test::Secret;

QAbstractButton* ButtonNamed(QWidget& dialog, const QString& text) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

using pelcaro_test::WhenDialogShows;

class SigningDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        view_test::StartQtEngineAndTheme();
        SignatureSettings().Save();
        folder_ = pelcaro_test::NewTempFolder("signing-dialogs");
        source_ = folder_ / "contract.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / "minimal-document.pdf", source_);
    }
    void TearDown() override { SignatureSettings().Save(); }

    SignatureRequest Request() const {
        SignatureRequest request;
        request.sourcePath = QString::fromStdString(source_.string());
        request.rect = QRectF(300, 40, 220, 80);
        return request;
    }

    fs::path folder_;
    fs::path source_;
};

// With "SaveCopy" off the signed document replaces the source, through a new file renamed over
// it: the old bytes are its prefix, nothing else is left in the folder, and the ID, reason and
// location are kept for the next signing.
TEST_F(SigningDialogs, WithoutSaveCopyTheSignedDocumentReplacesTheSource) {
    const signature_test::IdInStore id(UserDigitalIdStore(), signature_test::SharedId(), kPassphrase);
    SignatureSettings settings;
    settings.saveCopy = false;
    settings.Save();
    const std::string original = pelcaro_test::ReadFile(source_);
    DigitalSignatureDialog dialog(DigitalSignatureDialog::Mode::Sign, Request(), nullptr);
    auto* location = dialog.findChild<SkinnedEdit*>();
    ASSERT_NE(location, nullptr);
    location->setText(QStringLiteral("Leipzig"));
    dialog.findChild<PasswordField*>()->SetText(QString::fromLatin1(kPassphrase));
    ButtonNamed(dialog, QStringLiteral("Sign"))->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.OutputPath().toStdString(), source_.string());
    const std::string signedBytes = pelcaro_test::ReadFile(source_);
    EXPECT_EQ(signedBytes.compare(0, original.size(), original), 0) << "the source's bytes come first";
    EXPECT_GT(signedBytes.size(), original.size());
    const std::string pdfsig = pelcaro_test::ToolOutputWithErrors({"pdfsig", source_.string()});
    EXPECT_NE(pdfsig.find("Signature is Valid"), std::string::npos) << pdfsig;
    EXPECT_NE(pdfsig.find("Total document signed"), std::string::npos) << pdfsig;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"contract.pdf"});
    const SignatureSettings kept = SignatureSettings::Load();
    EXPECT_EQ(kept.lastIdThumbprint, id.Thumbprint());
    EXPECT_EQ(kept.lastLocation, QStringLiteral("Leipzig"));
}

// The passphrase is checked when Sign is pressed, before the question where the signed copy
// goes: a wrong one is said at once and nothing is asked or written; the right one then asks
// and signs.
TEST_F(SigningDialogs, SignChecksThePassphraseBeforeAskingWhereToSave) {
    const signature_test::IdInStore id(UserDigitalIdStore(), signature_test::SharedId(), kPassphrase);
    const fs::path output = folder_ / "contract_signed.pdf";
    int asked = 0;
    WhenDialogShows<QFileDialog>([&asked, &output](QFileDialog* saveAs) {
        ++asked;
        saveAs->selectFile(QString::fromStdString(output.string()));
        static_cast<QDialog*>(saveAs)->accept();
    });
    for (const DigitalSignatureDialog::Mode mode :
         {DigitalSignatureDialog::Mode::Sign, DigitalSignatureDialog::Mode::Certify}) {
        DigitalSignatureDialog dialog(mode, Request(), nullptr);
        dialog.findChild<PasswordField*>()->SetText(QStringLiteral("not the passphrase"));
        ButtonNamed(dialog, QStringLiteral("Sign"))->click();
        EXPECT_EQ(asked, 0) << "no question where to save with a wrong passphrase";
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(fs::exists(output));
        bool told = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            told = told || label->text().contains(QStringLiteral("passphrase does not open"));
        EXPECT_TRUE(told);
    }
    DigitalSignatureDialog dialog(DigitalSignatureDialog::Mode::Sign, Request(), nullptr);
    dialog.findChild<PasswordField*>()->SetText(QString::fromLatin1(kPassphrase));
    ButtonNamed(dialog, QStringLiteral("Sign"))->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NE(pelcaro_test::ToolOutputWithErrors({"pdfsig", output.string()}).find("Signature is Valid"),
              std::string::npos);
}

// A dragged field is signed at once with the last ID, asking only its passphrase: a wrong one
// is said and writes nothing; the copy goes beside the source and never over a file there.
TEST_F(SigningDialogs, InstantSigningUsesTheLastIdAndNeverReplacesAFile) {
    const signature_test::IdInStore id(UserDigitalIdStore(), signature_test::SharedId(), kPassphrase);
    SignatureRequest request = Request();
    EXPECT_EQ(SignWithLastId(request, nullptr), InstantSigningResult::NeedsDialog) << "no ID was used yet";

    SignatureSettings settings;
    settings.lastIdThumbprint = id.Thumbprint();
    settings.lastLocation = QStringLiteral("Graz");
    settings.Save();
    QString problem;
    WhenDialogShows<PassphraseDialog>([&problem](PassphraseDialog* prompt) {
        prompt->Field()->SetText(QStringLiteral("wrong"));
        prompt->accept();
        WhenDialogShows<PassphraseDialog>([&problem](PassphraseDialog* again) {
            problem = again->ProblemShown();
            again->Field()->SetText(QString::fromLatin1(kPassphrase));
            again->accept();
        });
    });
    ASSERT_EQ(SignWithLastId(request, nullptr), InstantSigningResult::Signed);
    EXPECT_TRUE(problem.contains(QStringLiteral("passphrase"))) << problem.toStdString();
    const fs::path first = folder_ / "contract_signed.pdf";
    EXPECT_EQ(request.outputPath.toStdString(), first.string());
    EXPECT_NE(pelcaro_test::ToolOutputWithErrors({"pdfsig", first.string()}).find("Signature is Valid"),
              std::string::npos);
    {
        EngineDocument document(PDSDK_NewDocument());
        ASSERT_EQ(document->LoadFromFile(first.c_str(), 0), kLoadSuccess);
        const std::vector<DocumentSignature> signatures = CheckDocumentSignatures(document.get(), {});
        ASSERT_EQ(signatures.size(), 1u);
        EXPECT_EQ(signatures[0].location, QStringLiteral("Graz")) << "the last location";
    }

    const std::string firstBytes = pelcaro_test::ReadFile(first);
    SignatureRequest second = Request();
    WhenDialogShows<PassphraseDialog>([](PassphraseDialog* prompt) {
        prompt->Field()->SetText(QString::fromLatin1(kPassphrase));
        prompt->accept();
    });
    ASSERT_EQ(SignWithLastId(second, nullptr), InstantSigningResult::Signed);
    EXPECT_EQ(second.outputPath.toStdString(), (folder_ / "contract_signed-2.pdf").string());
    EXPECT_EQ(pelcaro_test::ReadFile(first), firstBytes) << "the earlier copy is untouched";
}

// Every box and the look change the preview at once; OK hands back what the controls show.
TEST_F(SigningDialogs, TheStyleDialogPreviewFollowsEveryChange) {
    const SignatureAppearanceText text{QStringLiteral("Dialog Signer"), QStringLiteral("I approve this document"),
                                       QStringLiteral("Leipzig"), QString()};
    SignatureStyleDialog dialog(SignatureStyle{}, true, text, nullptr);
    dialog.show();
    const QImage standard = dialog.Preview()->Picture();
    ASSERT_FALSE(standard.isNull());
    dialog.Box(2)->click();  // reason
    EXPECT_FALSE(dialog.Style().showReason);
    const QImage withoutReason = dialog.Preview()->Picture();
    EXPECT_NE(withoutReason, standard);
    dialog.LookCombo()->SetCurSel(SignatureStyle::kSimple);
    EXPECT_EQ(dialog.Style().look, SignatureStyle::kSimple);
    EXPECT_NE(dialog.Preview()->Picture(), withoutReason);
    dialog.Box(0)->click();  // name
    EXPECT_FALSE(dialog.Style().showName);

    SignatureStyleDialog noId(SignatureStyle{}, false, text, nullptr);
    EXPECT_TRUE(noId.Preview()->Picture().isNull()) << "without an ID the preview asks to choose one";
}

// What a visible signature shows, line by line: "Digitally signed by" and the name, then the
// date, reason and location, each only when there is one; the simple look stops after the
// date, and without labels the values stand alone.
TEST(SignatureAppearance, ShowsTheSignedByLineAndOnlyTheDetailsThereAre) {
    const auto lines = [](const QString& reason, const QString& location, SignatureStyle style) {
        QStringList shown;
        for (const SignatureAppearanceLine& line : SignatureAppearanceLines(
                 {QStringLiteral("Ada Signer"), reason, location, QStringLiteral("2026-12-16 08:00:00")}, style))
            shown << (line.label.isEmpty() ? line.value : line.label + QLatin1Char(' ') + line.value);
        return shown.join(QStringLiteral(" | ")).toStdString();
    };
    SignatureStyle simple;
    simple.look = SignatureStyle::kSimple;
    SignatureStyle noLabels;
    noLabels.showLabels = false;
    SignatureStyle noName;
    noName.showName = false;
    const struct {
        const char* what;
        QString reason, location;
        SignatureStyle style;
        const char* expected;
    } cases[] = {
        {"everything", QStringLiteral("I approve"), QStringLiteral("Graz"), SignatureStyle{},
         "Digitally signed by Ada Signer | Date: 2026-12-16 08:00:00 | Reason: I approve | Location: Graz"},
        {"no reason, no location", QString(), QString(), SignatureStyle{},
         "Digitally signed by Ada Signer | Date: 2026-12-16 08:00:00"},
        {"simple look", QStringLiteral("I approve"), QStringLiteral("Graz"), simple,
         "Digitally signed by Ada Signer | Date: 2026-12-16 08:00:00"},
        {"without labels", QStringLiteral("I approve"), QString(), noLabels,
         "Digitally signed by Ada Signer | 2026-12-16 08:00:00 | I approve"},
        {"without the name", QStringLiteral("I approve"), QString(), noName,
         "Date: 2026-12-16 08:00:00 | Reason: I approve"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(c.reason, c.location, c.style), c.expected) << c.what;
}

// A PKCS#12 file is imported only with its passphrase; the new ID is selected in the rebuilt
// list and its details shown.
TEST_F(SigningDialogs, TheIdsDialogImportsAFileWithItsPassphrase) {
    platform::crypto::DigitalId made = platform::crypto::CreateSelfSignedId({"Imported Signer", "", "", "", ""}, 30);
    PKCS12* pkcs12 =
        PKCS12_create("import secret", "imported", made.key.get(), made.certificate.get(), nullptr, 0, 0, 0, 0, 0);
    const fs::path file = folder_ / "imported.p12";
    BIO* bio = BIO_new_file(file.c_str(), "wb");
    i2d_PKCS12_bio(bio, pkcs12);
    BIO_free(bio);
    PKCS12_free(pkcs12);

    DigitalIdsDialog dialog(nullptr);
    const int before = dialog.RowCount();
    EXPECT_FALSE(dialog.ImportFile(QString::fromStdString(file.string()), Secret("not it")));
    EXPECT_EQ(dialog.RowCount(), before);
    ASSERT_TRUE(dialog.ImportFile(QString::fromStdString(file.string()), Secret("import secret")));
    EXPECT_EQ(dialog.RowCount(), before + 1);
    const std::string imported = dialog.SelectedThumbprint();
    EXPECT_EQ(imported, platform::crypto::DetailsOf(made.certificate.get()).thumbprint);
    EXPECT_TRUE(dialog.DetailsShown().contains(QString::fromStdString(imported)))
        << dialog.DetailsShown().toStdString();
    for (const StoredId& id : UserDigitalIdStore().List())
        if (id.details.thumbprint == imported) {
            fs::remove(id.idFile);
            fs::remove(id.certificateFile);
        }
}

// The passphrase asked for an ID file to import has its label, and Enter in it presses OK.
TEST_F(SigningDialogs, ThePassphraseFieldIsLabelledAndEnterPressesOk) {
    PassphraseDialog prompt(QStringLiteral("Import Digital ID"), QStringLiteral("imported.p12"), QStringLiteral("OK"),
                            nullptr);
    prompt.show();
    const QList<QLabel*> labels = prompt.findChildren<QLabel*>();
    const auto label =
        std::find_if(labels.begin(), labels.end(), [&prompt](QLabel* l) { return l->buddy() == prompt.Field(); });
    ASSERT_NE(label, labels.end()) << "the field has a label";
    EXPECT_EQ((*label)->text(), QStringLiteral("Passphrase:"));
    EXPECT_LE((*label)->geometry().right(), prompt.Field()->geometry().left()) << "beside the field";
    EXPECT_EQ((*label)->geometry().top(), prompt.Field()->geometry().top());

    QTest::keyClicks(prompt.Field()->Edit(), QStringLiteral("secret"));
    QTest::keyClick(prompt.Field()->Edit(), Qt::Key_Return);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_STREQ(prompt.TakePassphrase().CString(), "secret");
}

// A web server's certificate (server authentication only) imports as an ID, but with a warning
// that what it signs will not be trusted, and it is listed after the IDs that can sign
// documents, even where its name comes first; a document-signing certificate imports without
// a word and takes its place by name.
TEST_F(SigningDialogs, ImportingAServerCertificateWarnsThatItsSignaturesWillNotBeTrusted) {
    const signature_test::IdInStore signer(UserDigitalIdStore(), signature_test::SharedId(), kPassphrase);
    const struct {
        const char* commonName;
        const char* extendedUsage;
        bool warned;
    } cases[] = {
        {"Aaa Document Signer", "emailProtection", false},
        {"Aaa Web Server", "serverAuth", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commonName);
        const fs::path key = folder_ / "key.pem", certificate = folder_ / "certificate.pem", file = folder_ / "id.p12";
        ASSERT_EQ(pelcaro_test::RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
                                         "-keyout", key.string(), "-out", certificate.string(), "-subj",
                                         "/CN=" + std::string(c.commonName), "-addext",
                                         "keyUsage=critical,digitalSignature,keyEncipherment", "-addext",
                                         "extendedKeyUsage=" + std::string(c.extendedUsage)}),
                  0);
        ASSERT_EQ(pelcaro_test::RunTool({"openssl", "pkcs12", "-export", "-inkey", key.string(), "-in",
                                         certificate.string(), "-out", file.string(), "-passout", "pass:import"}),
                  0);

        DigitalIdsDialog dialog(nullptr);
        QString warning;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&warning] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        answer.start(0);
        ASSERT_TRUE(dialog.ImportFile(QString::fromStdString(file.string()), Secret("import")));
        answer.stop();
        EXPECT_EQ(warning.contains(QLatin1String("will not be trusted")), c.warned) << warning.toStdString();

        const std::vector<StoredId> ids = UserDigitalIdStore().List();
        const auto imported = std::find_if(ids.begin(), ids.end(), [&](const StoredId& id) {
            return id.details.thumbprint == dialog.SelectedThumbprint();
        });
        ASSERT_NE(imported, ids.end());
        EXPECT_EQ(imported->details.signsDocuments, !c.warned);
        EXPECT_EQ(imported == ids.begin(), !c.warned) << "offered first only when it can sign documents";
        EXPECT_EQ(dialog.findChild<QListWidget*>()->currentItem()->text().contains(
                      QLatin1String("(not for document signing)")),
                  c.warned);
        fs::remove(imported->idFile);
        fs::remove(imported->certificateFile);
    }
}

// With no digital ID there is no certificate to show: "View Certificate…" is greyed and says why.
TEST_F(SigningDialogs, TheIdsDialogGreysViewCertificateWithoutAnId) {
    const bool dataHomeSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const fs::path empty = folder_ / "no-ids";
    fs::create_directories(empty);
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(empty.string()));
    {
        DigitalIdsDialog dialog(nullptr);
        EXPECT_EQ(dialog.RowCount(), 0);
        QAbstractButton* viewCertificate = nullptr;
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("View Certificate…"))
                viewCertificate = button;
        ASSERT_NE(viewCertificate, nullptr);
        EXPECT_FALSE(viewCertificate->isEnabled());
        EXPECT_FALSE(viewCertificate->toolTip().isEmpty());
    }
    if (dataHomeSet)
        qputenv("XDG_DATA_HOME", dataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

// All three settings can be changed and are kept on OK.
TEST_F(SigningDialogs, TheSettingsDialogKeepsEverySetting) {
    SignatureSettingsDialog dialog(nullptr);
    const auto boxes = dialog.findChildren<CheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    for (CheckBox* box : boxes) {
        EXPECT_TRUE(box->isEnabled());
        box->click();
    }
    dialog.Keep();
    const SignatureSettings kept = SignatureSettings::Load();
    EXPECT_FALSE(kept.verifyOnOpen);
    EXPECT_TRUE(kept.instantSign);
    EXPECT_FALSE(kept.saveCopy);
}

}  // namespace
