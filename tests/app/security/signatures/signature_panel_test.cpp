// The signatures panel of a document signed with one of the user's IDs: what it lists, and how
// trust follows the user's IDs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <filesystem>

#include "app/security/signatures/test_digital_ids.h"
#include "app/view/view_test_support.h"
#include "base/host/DocumentWindowPanels.h"
#include "document/PdfDocument.h"
#include "document/SignedFields.h"
#include "frame/DocumentView.h"
#include "frame/ReadingPane.h"
#include "panels/rightpanel/RightPanelView.h"
#include "panels/signatures/SignatureListPanel.h"
#include "security/signatures/DocumentSigning.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/UserDigitalIds.h"
#include "support/test_env.h"
#include "view/PdfView.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::SecretText;

constexpr char kPassphrase[] = "panel passphrase";
constexpr int kSummaryWaitMs = 20000;

QString PanelText(SignatureListPanel& panel) {
    auto* list = panel.findChild<QListWidget*>();
    QString text;
    for (int i = 0; list && i < list->count(); ++i)
        text += list->item(i)->text() + QLatin1Char('\n');
    return text;
}

// The mark the panel shows beside its first signature.
StatusIcon FirstMark(SignatureListPanel& panel) {
    auto* list = panel.findChild<QListWidget*>();
    if (!list || list->count() == 0)
        return StatusIcon::Unknown;
    EXPECT_FALSE(list->item(0)->icon().isNull());
    return static_cast<StatusIcon>(list->item(0)->data(SignatureListPanel::kMarkRole).toInt());
}

// A corpus file signed with the user's ID, whose signature gives another name.
class SignedCopy {
public:
    SignedCopy() {
        const fs::path folder = pelcaro_test::NewTempFolder("panel");
        const fs::path source = folder / "source.pdf";
        pelcaro_test::CopyWritable(pelcaro_test::TestDataDir() / "minimal-document.pdf", source);
        SignatureRequest request;
        request.sourcePath = QString::fromStdString(source.string());
        request.outputPath = QString::fromStdString((folder / "signed.pdf").string());
        request.rect = QRectF(300, 36, 200, 60);
        request.name = QStringLiteral("Someone Else");
        request.idThumbprint = id.Thumbprint();
        EXPECT_EQ(SignDocument(request, UserDigitalIdStore(), SecretText(kPassphrase, sizeof kPassphrase - 1)),
                  SigningOutcome::Signed);
        path = request.outputPath;
    }

    signature_test::IdInStore id{UserDigitalIdStore(), signature_test::SharedId(), kPassphrase};
    QString path;
};

// Services that keep the summary the document shows after opening.
struct SummaryAnswers : view_test::QuietServices {
    std::vector<QString> summaries;
    bool AskToOpenSignaturePanel(const SignatureSummary& summary) override {
        summaries.push_back(summary.text);
        return false;
    }
};

TEST(SignaturesPanel, ListsTheSignatureAndTrustsOnlyTheUsersOwnIds) {
    view_test::StartQtEngineAndTheme();
    SignedCopy copy;
    view_test::QuietServices services;
    auto document = view_test::OpenDocument(copy.path, services);
    ASSERT_TRUE(document);
    DocumentView window(document.get(), services.host);
    window.resize(1100, 700);
    window.show();
    window.OnInitialUpdate();
    PdfView* view = window.GetPDFView();
    view->ShowRightPanel(true, right_panel::kSignatures);
    SignatureListPanel* panel = window.ReadingView()->RightPanel()->SignaturesPanel();
    ASSERT_TRUE(panel && panel->isVisible());
    QString text = PanelText(*panel);
    EXPECT_TRUE(text.contains(QStringLiteral("Signature valid"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Signer identity trusted"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Signed by: ") + QLatin1String(signature_test::kSharedIdHolder)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Name given: Someone Else"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("covers the whole document"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Revocation: not checked"))) << text.toStdString();
    EXPECT_EQ(FirstMark(*panel), StatusIcon::Valid);
    std::vector<SignedField> fields = CheckSignedFields(document->GetPDFDocument());
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.front().icon, StatusIcon::Valid);

    // Once the ID is gone from the user's store, the same signature is intact but its signer
    // is no one the user trusts: no tick, and no "valid", but a caution sign that says so.
    copy.id.Remove();
    panel->Refresh(true);
    text = PanelText(*panel);
    EXPECT_TRUE(
        text.contains(QStringLiteral("\nSignature intact, but the signer is unknown\nSigner unknown: no "
                                     "certificate you trust vouches for it")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Signature valid"))) << text.toStdString();
    EXPECT_EQ(FirstMark(*panel), StatusIcon::UnknownSigner);
    fields = CheckSignedFields(document->GetPDFDocument());
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.front().icon, StatusIcon::UnknownSigner);
    EXPECT_EQ(fields.front().state, QStringLiteral("Signature intact, but the signer is unknown"));
    EXPECT_EQ(SummarizeSignatures(fields).icon, StatusIcon::UnknownSigner);
}

// The summary after opening a signed document says what checking each signature found and
// names the signer its certificate names; with "VerifyOnOpen" off nothing is asked.
TEST(SignaturesPanel, TheSummaryOnOpeningTellsWhatCheckingFound) {
    view_test::StartQtEngineAndTheme();
    const SignedCopy copy;
    for (const bool verify : {true, false}) {
        SignatureSettings settings;
        settings.verifyOnOpen = verify;
        settings.Save();
        SummaryAnswers services;
        auto document = view_test::OpenDocument(copy.path, services);
        ASSERT_TRUE(document);
        DocumentView window(document.get(), services.host);
        window.resize(900, 600);
        window.show();
        window.OnInitialUpdate();
        // The check runs once the window shows and may take seconds under a sanitizer on a
        // busy machine; once it has run, no summary is left to come.
        ASSERT_TRUE(window.IsSignatureCheckPending()) << "the document counts as signed";
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.IsSignatureCheckPending(); }, kSummaryWaitMs));
        if (!verify) {
            EXPECT_TRUE(services.summaries.empty()) << "the setting turns the check off";
            continue;
        }
        ASSERT_EQ(services.summaries.size(), 1u);
        const QString& summary = services.summaries.front();
        EXPECT_TRUE(summary.contains(QLatin1String(signature_test::kSharedIdHolder) +
                                     QStringLiteral(" (Signature valid, Signer identity trusted)")))
            << summary.toStdString();
        EXPECT_FALSE(summary.contains(QStringLiteral("Someone Else"))) << "the name given is not the signer";
    }
    SignatureSettings().Save();
}

}  // namespace
