/*
 * Checks what the document properties show (texts, dates, page size, PDF version, permissions) and
 * how the two-tab dialog answers pointer and keyboard. PdfWithInfo builds a small file in memory,
 * the fixture's Open writes it to disk and loads it into the engine, and the tests compare what
 * ReadDocumentInfo or the dialog's pages give back with fixed texts. ReadDocumentInfo and the
 * dialog take the document and its path separately, so the fixture keeps the two together. The
 * date and permission functions need neither engine nor theme and are tested on plain values.
 */
#include <QComboBox>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <ctime>

#include "dialog_fixture.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "dialogs/DocumentInfoDialog.h"
#include "dialogs/DocumentSecurityDialog.h"
#include "dialogs/DocumentPropertiesDialog.h"
#include "dialogs/DocumentInfoValues.h"
#include "support/engine_handles.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "ui/kit/PushButton.h"

namespace {

using pelcaro_test::DocumentPtr;

// A two-page file (US Letter, then A4) whose trailer names an Info dictionary with the entries.
std::string PdfWithInfo(const std::string& infoEntries, const std::string& header = "%PDF-1.7") {
    // The objects are numbered 1 to 5 in list order, and the references rely on it: 3 and 4 are
    // the pages, 5 is the Info dictionary. Moving an entry means changing each reference to it.
    std::string pdf = pelcaro_test::RawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
        "<< " + infoEntries + " >>",
    });
    // 14 is the length of the searched text, so the trailer's ending is swapped whole for one that
    // names object 5. Should RawPdf ever write its trailer differently, find() gives npos and
    // replace() throws std::out_of_range instead of leaving a file without Info.
    pdf.replace(pdf.find("/Root 1 0 R >>"), 14, "/Root 1 0 R /Info 5 0 R >>");
    // The first eight bytes, the length of %PDF-1.7, make way for the header, which may be longer
    // and bring extra bytes after the version.
    pdf.replace(0, 8, header);
    return pdf;
}

// Fixture for the tests that need the engine or a theme; it remembers which file was opened last.
class PropertiesTest : public ThemedDialogTest {
protected:
    // Runs once before the suite's first test, so the SDK is loaded before any of them calls
    // PDSDK_NewDocument.
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    // Asks for a new temporary folder on each call and leaves path_ at the latest file, so Path()
    // has to be read after it. The load is checked with EXPECT because ASSERT works only in
    // functions that return void; a failed load is reported and the document is returned all the
    // same.
    DocumentPtr Open(const std::string& bytes, const std::string& name = "info.pdf") {
        path_ = pelcaro_test::NewTempFolder("properties") / name;
        pelcaro_test::WriteFile(path_, bytes);
        DocumentPtr document(PDSDK_NewDocument());
        const std::u16string wide = QString::fromStdString(path_.string()).toStdU16String();
        EXPECT_EQ(document->LoadFromFileW(wide.c_str(), 0), 0);
        return document;
    }
    QString Path() const { return QString::fromStdString(path_.string()); }

    // Empty until Open() runs; each further call overwrites it.
    std::filesystem::path path_;
};

// Each title goes into the file as written here and is read back through the engine. The doubled
// backslash leaves an octal escape for the PDF parser: \351 is byte 0xE9, shown as é. In the
// hexadecimal strings FEFF marks UTF-16BE, D83D DE00 is a surrogate pair that must come out as one
// emoji, and in FEFF0041004200 the odd last byte is dropped, which leaves AB.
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

// Dates show in the user's locale and time zone: British English in UTC here.
class LocaleAndZone {
public:
    // TZ is saved in the initializer, before qputenv overwrites it. tzset() makes the C library
    // take up the changed variable; without it local times could still follow the former zone.
    LocaleAndZone() : zone_(qgetenv("TZ")) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        qputenv("TZ", "UTC");
        tzset();
    }
    // A null array means TZ was not set at all, and then it is removed again: putting back an
    // empty value would leave the variable set, which is a different state. tzset() has to follow
    // the change here too.
    ~LocaleAndZone() {
        QLocale::setDefault(QLocale::system());
        zone_.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone_);
        tzset();
    }

private:
    QByteArray zone_;
};

// Page index 1 makes the size row show the A4 page: 595 / 72 = 8.26 and 842 / 72 = 11.69 inches,
// while the page count covers the whole file. The creation time, 18:43 in a zone one hour ahead of
// UTC, shows as 17:43. Inside the parenthesised keywords <FEFF> is plain text, not a hexadecimal
// string, and must be shown as typed.
TEST_P(PropertiesTest, TheDescriptionPageShowsTheValuesOfTheDocument) {
    // Named, so it lives until the test ends; an unnamed temporary would restore locale and zone
    // at the end of this statement.
    const LocaleAndZone britishUtc;
    DocumentPtr document = Open(PdfWithInfo(
        "/Title <FEFF004B00F6006C006E> /Author (Ann) /Subject (Maps) /Producer (Press\\351) "
        "/Keywords (atlas; <FEFF>relief) /CreationDate (D:20161231184323+01'00') /ModDate (D:20250607080910Z)"));
    DocumentPropertiesDialog dialog(document.get(), Path(), 1);
    const DocumentInfoDialog* info = dialog.InfoPage();
    const struct {
        int id;
        QString shown;
    } rows[] = {
        {DocumentInfoDialog::kFileId, Path()},
        {DocumentInfoDialog::kTitleId, QString::fromUtf8("Köln")},
        {DocumentInfoDialog::kAuthorId, QStringLiteral("Ann")},
        {DocumentInfoDialog::kSubjectId, QStringLiteral("Maps")},
        {DocumentInfoDialog::kKeywordsId, QStringLiteral("atlas; <FEFF>relief")},
        {DocumentInfoDialog::kCreatedId, QStringLiteral("31/12/2016 17:43")},
        {DocumentInfoDialog::kModifiedId, QStringLiteral("07/06/2025 08:09")},
        {DocumentInfoDialog::kProducerId, QString::fromUtf8("Pressé")},
        {DocumentInfoDialog::kPdfVersionId, QStringLiteral("PDF-1.7")},
        {DocumentInfoDialog::kPageSizeId, QStringLiteral("8.26 × 11.69 in")},
        {DocumentInfoDialog::kPageCountId, QStringLiteral("2")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(info->ValueText(row.id), row.shown) << "control " << row.id;
    // The dialog is not shown in this test, so isVisibleTo() is asked: it tells whether a page
    // would appear once the dialog does. isVisible() would be false for both pages.
    EXPECT_TRUE(info->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.SecurityPage()->isVisibleTo(&dialog));
}

// The zone offset is taken off to reach UTC, which can cross a day: 18:43 at -05'30' is 00:13 on
// the next day, here in the next year. Missing parts take their lowest value, so D:2016 is
// midnight on 1 January. Text that yields no valid date comes back unchanged instead of being
// blanked.
TEST(DocumentDateTest, DatesOfEitherFormShowInTheUsersLocaleAndZone) {
    const LocaleAndZone britishUtc;
    const struct {
        const char* text;
        QString shown;
    } cases[] = {
        {"D:20161231184323+01'00'", QStringLiteral("31/12/2016 17:43")},
        {"D:20161231184323-05'30'", QStringLiteral("01/01/2017 00:13")},
        {"D:20250607080910Z", QStringLiteral("07/06/2025 08:09")},
        {"D:20250607080910Z00'00'", QStringLiteral("07/06/2025 08:09")},
        {"2020-05-06T07:08:09Z", QStringLiteral("06/05/2020 07:08")},
        {"2020-05-06T07:08:09+02:00", QStringLiteral("06/05/2020 05:08")},
        {"D:2016", QStringLiteral("01/01/2016 00:00")},
        {"D:20161231184323", QStringLiteral("31/12/2016 18:43")},  // no zone: as it stands
        {"", QString()},
        {"last Tuesday", QStringLiteral("last Tuesday")},
        {"D:20161399", QStringLiteral("D:20161399")},  // month 13: no date, shown as written
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDocumentDate(QString::fromLatin1(c.text)), c.shown) << c.text;
}

// Sizes are in points, 72 to the inch: 612 / 72 = 8.50 and 792 / 72 = 11.00. The page index counts
// from zero, so in this two-page file 7 is out of range and gives the size of page 0 rather than a
// failure.
TEST_P(PropertiesTest, PageSizeIsShownInInchesForTheCurrentPage) {
    DocumentPtr document = Open(PdfWithInfo(""));
    EXPECT_EQ(ReadDocumentInfo(document.get(), Path(), 0).pageSize, QStringLiteral("8.50 × 11.00 in"));
    EXPECT_EQ(ReadDocumentInfo(document.get(), Path(), 1).pageSize, QStringLiteral("8.26 × 11.69 in"));
    EXPECT_EQ(ReadDocumentInfo(document.get(), Path(), 7).pageSize, QStringLiteral("8.50 × 11.00 in"))
        << "an index past the end shows the first page";
    EXPECT_EQ(FormatPageSize(72, 36), QStringLiteral("1.00 × 0.50 in"));
}

// The shown version drops the percent sign and ends after the digits, whatever follows on that
// line. The 12 passed to std::string is the full length: eight header characters and four bytes
// behind them.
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
    // ReadPdfVersion works from the path alone, without an engine document, and answers a file it
    // cannot open with an empty text rather than an error.
    EXPECT_EQ(ReadPdfVersion(QStringLiteral("/nonexistent/file.pdf")), QString()) << "unreadable file";
    EXPECT_EQ(ReadPdfVersion(QString()), QString()) << "a document without a file";
}

// A path is given although the document is null, to show that the file row hangs on the document:
// it stays empty too.
TEST_P(PropertiesTest, WithoutADocumentThePagesStayEmpty) {
    DocumentPropertiesDialog dialog(nullptr, QStringLiteral("/tmp/whatever.pdf"), 0);
    EXPECT_EQ(dialog.InfoPage()->ValueText(DocumentInfoDialog::kFileId), QString());
    EXPECT_EQ(dialog.InfoPage()->ValueText(DocumentInfoDialog::kPageCountId), QString());
    EXPECT_EQ(dialog.SecurityPage()->ValueText(DocumentSecurityDialog::kFirstValueId), QString());
}

// Apart from the two rows with every bit set, the values start from 0xFFFFF0C0, which allows
// nothing, and add bits: 0xFFFFF0C4 adds 0x4 and allows printing alone. Extraction needs two bits:
// neither 0x20 (annotate) nor 0x8 (modify) gives it, but both together, 0xFFFFF0E8, do. Encryption
// takes signing away and leaves the other lines, as the first two rows show; lack of encryption
// alone does not grant it, as the assembly row shows.
TEST(PermissionSummaryTest, EachLineFollowsItsBits) {
    const struct {
        const char* what;
        uint32_t p;
        bool encrypted;
        PermissionSummary expected;
    } cases[] = {
        {"unencrypted", 0xFFFFFFFF, false, {true, true, true, true, true, true, true, true, true}},
        {"encrypted, everything allowed: no signing",
         0xFFFFFFFF,
         true,
         {true, true, true, true, true, true, true, true, false}},
        {"nothing", 0xFFFFF0C0, true, {false, false, false, false, false, false, false, false, false}},
        {"print only", 0xFFFFF0C4, true, {true, false, false, false, false, false, false, false, false}},
        {"fill forms only", 0xFFFFF1C0, true, {false, false, false, false, false, false, false, true, false}},
        {"annotate without copy: no extraction",
         0xFFFFF0E0,
         false,
         {false, false, false, false, false, false, true, true, true}},
        {"annotate and copy: still no extraction",
         0xFFFFF0F0,
         false,
         {false, false, false, true, true, false, true, true, true}},
        {"modify and annotate: extraction",
         0xFFFFF0E8,
         false,
         {false, true, false, false, false, true, true, true, true}},
        {"assemble only", 0xFFFFF4C0, false, {false, false, true, false, false, false, false, false, false}},
        {"modify without assemble", 0xFFFFF0C8, false, {false, true, false, false, false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        const PermissionSummary s = SummarizePermissions(c.p, c.encrypted);
        const PermissionSummary& e = c.expected;
        // The nine fields are compared as one list, so a failure prints them all side by side. The
        // expected rows are filled by position, so reordering PermissionSummary's members would
        // change what they mean.
        EXPECT_EQ(std::vector<bool>({s.printing, s.changing, s.assembly, s.accessibility, s.copying, s.extraction,
                                     s.commenting, s.filling, s.signing}),
                  std::vector<bool>({e.printing, e.changing, e.assembly, e.accessibility, e.copying, e.extraction,
                                     e.commenting, e.filling, e.signing}))
            << c.what;
    }
}

// "Change Setting..." and a new method both close the properties to change the security.
TEST_P(PropertiesTest, SecurityPageOfAnOpenDocument) {
    DocumentPtr document = Open(PdfWithInfo(""));
    // Each way of asking for the change ends the dialog, so each gets a dialog of its own over the
    // same document.
    for (const bool byMethod : {false, true}) {
        DocumentPropertiesDialog dialog(document.get(), Path(), 0);
        dialog.SelectTab(DocumentPropertiesDialog::kSecurityTab);
        DocumentSecurityDialog* security = dialog.SecurityPage();
        EXPECT_TRUE(security->isVisibleTo(&dialog));
        // The value ids run on from kFirstValueId, so the loop reaches every line. Without
        // encryption all of them are allowed, signing included.
        for (int i = 0; i < DocumentSecurityDialog::kValueCount; ++i)
            EXPECT_EQ(security->ValueText(DocumentSecurityDialog::kFirstValueId + i), QStringLiteral("Allowed")) << i;
        EXPECT_EQ(security->MethodBox()->currentText(), QStringLiteral("No Protection"));
        EXPECT_TRUE(security->MethodBox()->isEnabled());
        EXPECT_TRUE(security->ChangeSettingButton()->isEnabled());
        // Queued before exec(), the action runs once the dialog's own event loop turns. Done
        // directly it would come too early, and exec() would then start with nothing left to end
        // it. With the dialog as context the call is dropped if the dialog goes first, so the
        // captured page is not used after it.
        QTimer::singleShot(0, &dialog, [security, byMethod] {
            if (byMethod)
                security->MethodBox()->setCurrentIndex(1);
            else
                security->ChangeSettingButton()->click();
        });
        EXPECT_EQ(dialog.exec(), DocumentPropertiesDialog::kChangeSecurity) << byMethod;
    }
}

TEST_P(PropertiesTest, EncryptedDocumentOpenedWithTheUserPassword) {
    const auto file = pelcaro_test::TestDataDir() / "libreoffice-writer-password.pdf";
    DocumentPtr document(PDSDK_NewDocument());
    const std::u16string path = QString::fromStdString(file.string()).toStdU16String();
    // The password is set between two loads of the same object: the first fails with 3, the second
    // uses it. ASSERT ends the test on any other result, since the permissions checked below need
    // an opened document.
    ASSERT_EQ(document->LoadFromFileW(path.c_str(), 0), 3) << "the file asks for a password";
    document->SetPassword("openpassword");
    ASSERT_EQ(document->LoadFromFileW(path.c_str(), 0), 0);
    // Declared before the page that receives its address, so it is still there when the page is
    // destroyed.
    const DocumentSecurityDialog::Security security{document->GetPermissions(), document->IsEncrypted() != 0};
    DocumentSecurityDialog page(&security, nullptr);
    EXPECT_EQ(page.MethodBox()->currentText(), QStringLiteral("Password Protection"));
    // As qpdf reads its /P: everything but assembly is allowed, and signing an encrypted file is not.
    const char* const expected[DocumentSecurityDialog::kValueCount] = {
        "Allowed", "Allowed", "Not Allowed", "Allowed", "Allowed", "Allowed", "Allowed", "Allowed", "Not Allowed"};
    for (int i = 0; i < DocumentSecurityDialog::kValueCount; ++i)
        EXPECT_EQ(page.ValueText(DocumentSecurityDialog::kFirstValueId + i), QString::fromLatin1(expected[i])) << i;
}

TEST_P(PropertiesTest, TheSwitchFollowsPointerAndKeys) {
    DocumentPropertiesDialog dialog(nullptr, QString(), 0);
    dialog.show();
    // Points 20 pixels inside either end fall on the two tabs without the test knowing where the
    // tabs meet.
    const QRect bar = dialog.SwitchRect();
    const QPoint description(bar.left() + 20, bar.center().y());
    const QPoint security(bar.right() - 20, bar.center().y());

    QTest::mouseClick(&dialog, Qt::LeftButton, {}, security);
    EXPECT_EQ(dialog.SelectedTab(), DocumentPropertiesDialog::kSecurityTab);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, security);
    EXPECT_EQ(dialog.SelectedTab(), DocumentPropertiesDialog::kSecurityTab) << "a second click keeps it";
    // Moves go straight to the dialog: a window system drops a move to where the pointer is.
    auto move = [&dialog](QPoint at) {
        // No button is held, as in hovering; the event carries the position in the dialog's and in
        // the screen's coordinates.
        QMouseEvent event(QEvent::MouseMove, QPointF(at), dialog.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &event);
    };
    move(description);
    EXPECT_EQ(dialog.HotTab(), DocumentPropertiesDialog::kDescriptionTab);
    // This point lies outside the switch, where no tab is hot; -1 says so.
    move(QPoint(10, 10));
    EXPECT_EQ(dialog.HotTab(), -1);

    // Key handling needs a settled focus: the test stops if the window never becomes active, and
    // the dialog itself takes the focus so that the Left key reaches its own handler and not a
    // child's.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.setFocus();
    QTest::keyClick(&dialog, Qt::Key_Left);
    EXPECT_EQ(dialog.SelectedTab(), DocumentPropertiesDialog::kDescriptionTab);
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.SelectedTab(), DocumentPropertiesDialog::kSecurityTab);
    EXPECT_TRUE(dialog.SecurityPage()->isVisible());
    EXPECT_FALSE(dialog.InfoPage()->isVisible());

    // The close box ends the dialog as a cancel does, so a caller sees Rejected and not
    // kChangeSecurity.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.CloseBox().center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The close box's cross stands out from the window in either mode.
TEST_P(PropertiesTest, TheCloseBoxIsReadable) {
    // grab() paints the dialog without showing it. Widget coordinates then serve directly as image
    // positions, which holds while the device pixel ratio is 1.
    DocumentPropertiesDialog dialog(nullptr, QString(), 0);
    const QImage image = dialog.grab().toImage();
    const QRect box = dialog.CloseBox();
    const QColor background = image.pixelColor(box.left() - 4, box.center().y());
    int strongest = 0;
    // Scans the box's middle row, where the strokes of the cross meet, and keeps the largest
    // difference from the window beside the box. The absolute value serves a dark cross on light
    // ground as well as the reverse; lightness runs from 0 to 255, so 80 is nearly a third of the
    // range.
    for (int x = box.left(); x <= box.right(); ++x) {
        const QColor pixel = image.pixelColor(x, box.center().y());
        strongest = std::max(strongest, std::abs(pixel.lightness() - background.lightness()));
    }
    EXPECT_GE(strongest, 80) << "background lightness " << background.lightness();
}

// testing::Bool() runs each TEST_P of the suite with false and with true; the plain TESTs stand
// outside it and run once.
INSTANTIATE_TEST_SUITE_P(Modes, PropertiesTest, testing::Bool(), ModeName);

}  // namespace
