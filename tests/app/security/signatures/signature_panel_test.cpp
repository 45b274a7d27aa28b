// The signatures panel of a document signed with one of the user's IDs: what it lists, and how
// trust follows the user's IDs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include <filesystem>

#include "app/view/view_test_support.h"
#include "base/host/DocumentWindowPanels.h"
#include "document/CNorvantaDoc.h"
#include "frame/CNorvantaView.h"
#include "frame/CVktEdt_ShowView.h"
#include "panels/rightpanel/CVktEdt_RightPanelView.h"
#include "panels/signatures/CSignaturesPanel.h"
#include "security/signatures/DocumentSigning.h"
#include "security/signatures/UserDigitalIds.h"
#include "support/test_env.h"
#include "view/CVktEdt_PDFView.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::SecretText;

constexpr char kPassphrase[] = "panel passphrase";

QString PanelText(CSignaturesPanel& panel) {
    auto* list = panel.findChild<QListWidget*>();
    QString text;
    for (int i = 0; list && i < list->count(); ++i)
        text += list->item(i)->text() + QLatin1Char('\n');
    return text;
}

TEST(SignaturesPanel, ListsTheSignatureAndTrustsOnlyTheUsersOwnIds) {
    PELCARO_REQUIRE_CORPUS();
    view_test::StartQtEngineAndTheme();
    const fs::path folder = pelcaro_test::NewTempFolder("panel");
    const fs::path source = folder / "source.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "001-trivial/minimal-document.pdf", source);

    platform::crypto::DigitalIdStore store = UserDigitalIdStore();
    platform::crypto::StoredId id;
    platform::crypto::NewIdHolder holder;
    holder.name = "Panel Signer";
    ASSERT_EQ(store.Create(holder, 30, SecretText(kPassphrase, sizeof kPassphrase - 1), &id),
              platform::crypto::IdStoreError::None);
    SignatureRequest request;
    request.sourcePath = QString::fromStdString(source.string());
    request.outputPath = QString::fromStdString((folder / "signed.pdf").string());
    request.rect = QRectF(300, 36, 200, 60);
    request.name = QStringLiteral("Someone Else");
    request.idThumbprint = id.details.thumbprint;
    ASSERT_EQ(SignDocument(request, store, SecretText(kPassphrase, sizeof kPassphrase - 1)), SigningOutcome::Signed);

    view_test::QuietServices services;
    auto document = view_test::OpenDocument(request.outputPath, services);
    ASSERT_TRUE(document);
    CNorvantaView window(document.get(), services.host);
    window.resize(1100, 700);
    window.show();
    window.OnInitialUpdate();
    CVktEdt_PDFView* view = window.GetPDFView();
    view->ShowRightPanel(true, right_panel::kSignatures);
    CSignaturesPanel* panel = window.ReadingView()->RightPanel()->SignaturesPanel();
    ASSERT_TRUE(panel && panel->isVisible());
    QString text = PanelText(*panel);
    EXPECT_TRUE(text.contains(QStringLiteral("Signature valid"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Signer identity trusted"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Signed by: Panel Signer"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Name given: Someone Else"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("covers the whole document"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Revocation: not checked"))) << text.toStdString();

    // Once the ID is gone from the user's store, the same signature is intact but its signer
    // is no one the user trusts.
    fs::remove(id.idFile);
    fs::remove(id.certificateFile);
    panel->Refresh(true);
    text = PanelText(*panel);
    EXPECT_TRUE(text.contains(QStringLiteral("Signature intact, signer identity not trusted"))) << text.toStdString();
}

}  // namespace
