#include <QComboBox>
#include <QTest>

#include "dialog_fixture.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "shell/dialogs/CDocInfoDlg.h"
#include "shell/dialogs/CDocSecurityDlg.h"
#include "shell/dialogs/CDocumentPropertiesDlg.h"
#include "shell/dialogs/DocumentInfoValues.h"
#include "support/engine_handles.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

using pelcaro_test::DocumentPtr;

// A two-page file (US Letter, then A4) whose trailer names an Info dictionary with the entries.
std::string PdfWithInfo(const std::string& infoEntries, const std::string& header = "%PDF-1.7") {
    std::string pdf = pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
        "<< " + infoEntries + " >>",
    });
    pdf.replace(pdf.find("/Root 1 0 R >>"), 14, "/Root 1 0 R /Info 5 0 R >>");
    pdf.replace(0, 8, header);
    return pdf;
}

class PropertiesTest : public ThemedDialogTest {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    DocumentPtr Open(const std::string& bytes, const std::string& name = "info.pdf") {
        path_ = pelcaro_test::NewTempFolder("properties") / name;
        pelcaro_test::WriteFile(path_, bytes);
        DocumentPtr document(PDSDK_NewDocument());
        const std::u16string wide = QString::fromStdString(path_.string()).toStdU16String();
        EXPECT_EQ(document->LoadFromFileW(wide.c_str(), 0), 0);
        return document;
    }
    QString Path() const { return QString::fromStdString(path_.string()); }

    std::filesystem::path path_;
};

TEST_P(PropertiesTest, InfoTextsAreDecodedFromEitherEncoding) {
    struct Case {
        const char* what;
        std::string title;  // the /Title entry as written in the file
        QString shown;
    };
    const Case cases[] = {
        {"PDFDocEncoding with accented bytes", "(Caf\\351 \\200 \\240 \\226uvre \\223le)",
         QString::fromUtf8("Café • € Œuvre ﬁle")},
        {"UTF-16BE with its byte order mark", "<FEFF004B00F6006C006E20ACD83DDE00>", QString::fromUtf8("Köln€😀")},
        {"UTF-16BE with a hexadecimal space", "<FEFF 0041 00DF>", QString::fromUtf8("Aß")},
        {"empty", "()", QString()},
        {"a number in place of text", "42", QString()},
        {"UTF-16BE cut in the middle of a unit", "<FEFF0041004200>", QStringLiteral("AB")},
        {"line breaks inside", "(one\\ntwo)", QStringLiteral("one two")},
    };
    for (const Case& c : cases) {
        DocumentPtr document = Open(PdfWithInfo("/Title " + c.title + " /Author (Ann)"));
        const DocumentInfoValues values = ReadDocumentInfo(document.get(), Path(), 0);
        EXPECT_EQ(values.title, c.shown) << c.what << ": " << values.title.toStdString();
        EXPECT_EQ(values.author, QStringLiteral("Ann")) << c.what << ": the next entry is read whole";
    }
}

TEST_P(PropertiesTest, TheDescriptionPageShowsTheValuesOfTheDocument) {
    DocumentPtr document = Open(PdfWithInfo(
        "/Title <FEFF004B00F6006C006E> /Author (Ann) /Subject (Maps) /Producer (Press\\351) "
        "/CreationDate (D:20240102030405+01'00') /ModDate (D:20250607080910Z)"));
    CDocumentPropertiesDlg dialog(document.get(), Path(), 1);
    const CDocInfoDlg* info = dialog.InfoPage();
    const struct {
        int id;
        QString shown;
    } rows[] = {
        {CDocInfoDlg::kFileId, Path()},
        {CDocInfoDlg::kTitleId, QString::fromUtf8("Köln")},
        {CDocInfoDlg::kAuthorId, QStringLiteral("Ann")},
        {CDocInfoDlg::kSubjectId, QStringLiteral("Maps")},
        {CDocInfoDlg::kKeywordsId, QString()},
        {CDocInfoDlg::kCreatedId, QStringLiteral("D:20240102030405+01'00'")},
        {CDocInfoDlg::kModifiedId, QStringLiteral("D:20250607080910Z")},
        {CDocInfoDlg::kProducerId, QString::fromUtf8("Pressé")},
        {CDocInfoDlg::kPdfVersionId, QStringLiteral("PDF-1.7")},
        {CDocInfoDlg::kPageSizeId, QStringLiteral("8.26 * 11.69 Inches")},
        {CDocInfoDlg::kPageCountId, QStringLiteral("2")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(info->ValueText(row.id), row.shown) << "control " << row.id;
    EXPECT_TRUE(info->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.SecurityPage()->isVisibleTo(&dialog));
}

TEST_P(PropertiesTest, PageSizeIsShownInInchesForTheCurrentPage) {
    DocumentPtr document = Open(PdfWithInfo(""));
    EXPECT_EQ(ReadDocumentInfo(document.get(), Path(), 0).pageSize, QStringLiteral("8.50 * 11.00 Inches"));
    EXPECT_EQ(ReadDocumentInfo(document.get(), Path(), 1).pageSize, QStringLiteral("8.26 * 11.69 Inches"));
    EXPECT_EQ(ReadDocumentInfo(document.get(), Path(), 7).pageSize, QStringLiteral("8.50 * 11.00 Inches"))
        << "an index past the end shows the first page";
    EXPECT_EQ(FormatPageSize(72, 36), QStringLiteral("1.00 * 0.50 Inches"));
}

TEST_P(PropertiesTest, PdfVersionComesFromTheFirstLineOfTheFile) {
    const struct {
        const char* what;
        std::string header;
        QString shown;
    } cases[] = {
        {"plain", "%PDF-1.4", QStringLiteral("PDF-1.4")},
        {"binary bytes on the same line", std::string("%PDF-1.4\xE2\xE3\xCF\xD3", 12), QStringLiteral("PDF-1.4")},
        {"carriage return ends the line", "%PDF-2.0\r", QStringLiteral("PDF-2.0")},
    };
    for (const auto& c : cases) {
        DocumentPtr document = Open(PdfWithInfo("", c.header));
        EXPECT_EQ(ReadDocumentInfo(document.get(), Path(), 0).pdfVersion, c.shown) << c.what;
    }
    EXPECT_EQ(ReadPdfVersion(QStringLiteral("/nonexistent/file.pdf")), QString()) << "unreadable file";
    EXPECT_EQ(ReadPdfVersion(QString()), QString()) << "a document without a file";
}

TEST_P(PropertiesTest, WithoutADocumentThePagesStayEmpty) {
    CDocumentPropertiesDlg dialog(nullptr, QStringLiteral("/tmp/whatever.pdf"), 0);
    EXPECT_EQ(dialog.InfoPage()->ValueText(CDocInfoDlg::kFileId), QString());
    EXPECT_EQ(dialog.InfoPage()->ValueText(CDocInfoDlg::kPageCountId), QString());
    EXPECT_EQ(dialog.SecurityPage()->ValueText(CDocSecurityDlg::kFirstValueId), QString());
    emit dialog.SecurityPage()->PasswordProtectionRequested();
    EXPECT_FALSE(dialog.PasswordProtectionRequested()) << "nothing to protect";
}

TEST(PermissionSummaryTest, EachLineFollowsItsBits) {
    const struct {
        const char* what;
        uint32_t p;
        bool encrypted;
        PermissionSummary expected;
    } cases[] = {
        {"unencrypted", 0xFFFFFFFF, false, {true, true, true, true, true, true, true, true, true}},
        {"encrypted, everything allowed: no signing", 0xFFFFFFFF, true,
         {true, true, true, true, true, true, true, true, false}},
        {"nothing", 0xFFFFF0C0, true, {false, false, false, false, false, false, false, false, false}},
        {"print only", 0xFFFFF0C4, true, {true, false, false, false, false, false, false, false, false}},
        {"fill forms only", 0xFFFFF1C0, true, {false, false, false, false, false, false, false, true, false}},
        {"annotate without copy: no extraction", 0xFFFFF0E0, false,
         {false, false, false, false, false, false, true, true, true}},
        {"annotate and copy: still no extraction", 0xFFFFF0F0, false,
         {false, false, false, true, true, false, true, true, true}},
        {"modify and annotate: extraction", 0xFFFFF0E8, false, {false, true, true, false, false, true, true, true, true}},
        {"assemble only", 0xFFFFF4C0, false, {false, false, true, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        const PermissionSummary s = SummarizePermissions(c.p, c.encrypted);
        const PermissionSummary& e = c.expected;
        EXPECT_EQ(std::vector<bool>({s.printing, s.changing, s.assembly, s.accessibility, s.copying, s.extraction,
                                     s.commenting, s.filling, s.signing}),
                  std::vector<bool>({e.printing, e.changing, e.assembly, e.accessibility, e.copying, e.extraction,
                                     e.commenting, e.filling, e.signing}))
            << c.what;
    }
}

TEST_P(PropertiesTest, SecurityPageOfAnOpenDocument) {
    DocumentPtr document = Open(PdfWithInfo(""));
    CDocumentPropertiesDlg dialog(document.get(), Path(), 0);
    dialog.SelectTab(CDocumentPropertiesDlg::kSecurityTab);
    CDocSecurityDlg* security = dialog.SecurityPage();
    EXPECT_TRUE(security->isVisibleTo(&dialog));
    for (int i = 0; i < CDocSecurityDlg::kValueCount; ++i)
        EXPECT_EQ(security->ValueText(CDocSecurityDlg::kFirstValueId + i), QStringLiteral("Allowed")) << i;
    EXPECT_EQ(security->MethodBox()->currentText(), QStringLiteral("No Protection"));
    EXPECT_TRUE(security->MethodBox()->isEnabled());
    EXPECT_TRUE(security->ChangeSettingButton()->isEnabled());

    QTest::mouseClick(security->ChangeSettingButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.PasswordProtectionRequested());
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog closes before the password dialog opens";
}

TEST_P(PropertiesTest, EncryptedDocumentOpenedWithTheUserPassword) {
    PELCARO_REQUIRE_CORPUS();
    const auto file = pelcaro_test::CorpusDir() / "005-libreoffice-writer-password/libreoffice-writer-password.pdf";
    DocumentPtr document(PDSDK_NewDocument());
    const std::u16string path = QString::fromStdString(file.string()).toStdU16String();
    ASSERT_EQ(document->LoadFromFileW(path.c_str(), 0), 3) << "the file asks for a password";
    document->SetPassword("openpassword");
    ASSERT_EQ(document->LoadFromFileW(path.c_str(), 0), 0);
    const CDocSecurityDlg::Security security{document->GetPermissions(), document->IsEncrypted() != 0,
                                             document->IsOwner() != 0};
    CDocSecurityDlg page(&security, nullptr);
    EXPECT_EQ(page.MethodBox()->currentText(), QStringLiteral("Password Protection"));
    EXPECT_EQ(page.MethodBox()->isEnabled(), security.owner);
    EXPECT_EQ(page.ChangeSettingButton()->isEnabled(), security.owner);
    EXPECT_EQ(page.ValueText(CDocSecurityDlg::kFirstValueId + 8), QStringLiteral("Not Allowed")) << "signing";
}

TEST(SecurityMethodTest, ChangeIsOfferedOnlyWhereAllowed) {
    const struct {
        uint32_t p;
        bool encrypted, owner;
        bool passwordProtected, changeEnabled;
    } cases[] = {
        {0xFFFFFFFF, false, true, false, true},
        {0xFFFFFFFC, false, false, false, true},
        {0xFFFFFFF8, false, true, false, false},
        {0xFFFFFFFF, true, false, true, false},
        {0xFFFFF0C0, true, true, true, true},
    };
    for (const auto& c : cases) {
        const SecurityMethodState state = SecurityMethodFor(c.p, c.encrypted, c.owner);
        EXPECT_EQ(state.passwordProtected, c.passwordProtected) << std::hex << c.p;
        EXPECT_EQ(state.changeEnabled, c.changeEnabled) << std::hex << c.p << " " << c.encrypted << c.owner;
    }
}

TEST_P(PropertiesTest, TheSwitchFollowsPointerAndKeys) {
    CDocumentPropertiesDlg dialog(nullptr, QString(), 0);
    dialog.show();
    const QRect bar = dialog.SwitchRect();
    const QPoint description(bar.left() + 20, bar.center().y());
    const QPoint security(bar.right() - 20, bar.center().y());

    QTest::mouseClick(&dialog, Qt::LeftButton, {}, security);
    EXPECT_EQ(dialog.SelectedTab(), CDocumentPropertiesDlg::kSecurityTab);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, security);
    EXPECT_EQ(dialog.SelectedTab(), CDocumentPropertiesDlg::kSecurityTab) << "a second click keeps it";
    // Moves go straight to the dialog: a window system drops a move to where the pointer is.
    auto move = [&dialog](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), dialog.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
    };
    move(description);
    EXPECT_EQ(dialog.HotTab(), CDocumentPropertiesDlg::kDescriptionTab);
    move(QPoint(10, 10));
    EXPECT_EQ(dialog.HotTab(), -1);

    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.setFocus();
    QTest::keyClick(&dialog, Qt::Key_Left);
    EXPECT_EQ(dialog.SelectedTab(), CDocumentPropertiesDlg::kDescriptionTab);
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.SelectedTab(), CDocumentPropertiesDlg::kSecurityTab);
    EXPECT_TRUE(dialog.SecurityPage()->isVisible());
    EXPECT_FALSE(dialog.InfoPage()->isVisible());

    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.CloseBox().center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Modes, PropertiesTest, testing::Bool(), ModeName);

}  // namespace
