/*
 * Checks renaming from the file on disk up to an open document. The lower tests call the rename
 * functions directly and look at the outcome and the files. The dialog tests type and click, first
 * in a dialog of their own, then through RenameFileWithDialog and RenameOpenDocument, which block
 * while their dialog is open; WhenModal is therefore set up before each such call and acts on the
 * dialog from within. The files hold different contents, so an overwritten one would be noticed.
 */
#include <QLabel>
#include <QTest>

#include "app/frame/scripted_services.h"
#include "dialog_fixture.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "dialogs/RenameDialog.h"
#include "dialogs/FileRename.h"
#include "document/PdfDocument.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// A valid name is a single path component: one with a slash is refused, even a trailing slash, and
// so are the empty name, one dot and two dots. A leading dot, blanks and a missing extension are
// allowed.
TEST(FileRenameTest, OnlyBaseNamesAreAccepted) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"report.pdf", true}, {"report", true}, {".hidden.pdf", true}, {"a b (2).pdf", true},    {"", false},
        {".", false},         {"..", false},    {"../up.pdf", false},  {"sub/inner.pdf", false}, {"/etc/passwd", false},
        {"trailing/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidBaseName(QString::fromUtf8(c.name)), c.valid) << c.name;
    // Built from a QChar because a C string would end at the zero character and only repeat the
    // empty case.
    EXPECT_FALSE(IsValidBaseName(QString(QChar(u'\0')) + QStringLiteral("x")));
}

TEST(FileRenameTest, RenamesInsideTheFolderAndNeverReplaces) {
    const fs::path folder = pelcaro_test::NewTempFolder("rename");
    pelcaro_test::WriteFile(folder / "a.pdf", "first");
    pelcaro_test::WriteFile(folder / "b.pdf", "second");

    // The refusals come first and must leave a.pdf in place, since the later steps rename that
    // same file; only the last call moves it.
    RenameResult taken = RenameFileInPlace(Q(folder / "a.pdf"), QStringLiteral("b.pdf"));
    EXPECT_EQ(taken.outcome, RenameOutcome::Exists);
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "a.pdf"), "first");
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "b.pdf"), "second") << "the other file is untouched";
    EXPECT_NE(RenameErrorText(taken, QStringLiteral("b.pdf")).indexOf(QStringLiteral("b.pdf")), -1);

    // From this folder the name would lead to the parent, so that is where the test looks for a
    // stray file.
    EXPECT_EQ(RenameFileInPlace(Q(folder / "a.pdf"), QStringLiteral("../out.pdf")).outcome, RenameOutcome::BadName);
    EXPECT_FALSE(fs::exists(folder.parent_path() / "out.pdf"));

    // The target c.pdf is free, so the failure comes from the missing source, and it brings a
    // reason to show.
    const RenameResult missing = RenameFileInPlace(Q(folder / "gone.pdf"), QStringLiteral("c.pdf"));
    EXPECT_EQ(missing.outcome, RenameOutcome::Failed);
    EXPECT_FALSE(missing.reason.isEmpty());

    const RenameResult done = RenameFileInPlace(Q(folder / "a.pdf"), QStringLiteral("c.pdf"));
    ASSERT_EQ(done.outcome, RenameOutcome::Renamed);
    EXPECT_EQ(done.newPath, Q(folder / "c.pdf"));
    EXPECT_FALSE(fs::exists(folder / "a.pdf"));
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "c.pdf"), "first");
}

// Adds nothing to its base; the separate name gives these tests a suite to be instantiated with
// both modes.
class RenameDialogTest : public ThemedDialogTest {};

TEST_P(RenameDialogTest, OkFollowsTheTypedName) {
    RenameDialog dialog;
    dialog.SetName(QStringLiteral("report.pdf"));
    dialog.show();
    EXPECT_EQ(dialog.NameEdit()->selectedText(), QStringLiteral("report")) << "the name without its extension";
    // A widget in an inactive window does not have the focus, so it is demanded only when the
    // dialog is active.
    EXPECT_TRUE(dialog.NameEdit()->hasFocus() || !dialog.isActiveWindow());
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "nothing changed yet";

    const struct {
        const char* typed;
        bool ok;
        bool explained;
    } steps[] = {
        {"summary.pdf", true, false}, {"report.pdf", false, false}, {"", false, false},  {"Report.pdf", true, false},
        {"../x.pdf", false, true},    {"sub/x.pdf", false, true},   {"..", false, true}, {"x.pdf", true, false},
    };
    // The steps share one dialog, and each setText() replaces the whole name. OK is off without a
    // message when there is nothing to do, for the original or an empty name; a name that is not
    // allowed is also explained. Report.pdf counts as a change, so the comparison heeds case.
    for (const auto& step : steps) {
        dialog.NameEdit()->setText(QString::fromUtf8(step.typed));
        EXPECT_EQ(dialog.OkButton()->isEnabled(), step.ok) << step.typed;
        EXPECT_EQ(!dialog.ErrorText().isEmpty(), step.explained) << step.typed;
    }
}

TEST_P(RenameDialogTest, KeyboardRenamesAndEscapeCancels) {
    RenameDialog typed;
    typed.SetName(QStringLiteral("report.pdf"));
    typed.show();
    typed.NameEdit()->setFocus();
    // Only the stem is selected: the first key replaces it, the others follow, and .pdf stays
    // behind them.
    QTest::keyClicks(typed.NameEdit(), QStringLiteral("notes"));
    EXPECT_EQ(typed.NameEdit()->text(), QStringLiteral("notes.pdf")) << "typing replaces the selected stem";
    QTest::keyClick(typed.NameEdit(), Qt::Key_Return);
    EXPECT_EQ(typed.result(), QDialog::Accepted);
    EXPECT_EQ(typed.Name(), QStringLiteral("notes.pdf"));

    RenameDialog cancelled;
    cancelled.SetName(QStringLiteral("report.pdf"));
    cancelled.show();
    // The text is changed first to give Escape something to discard: Name() still gives the
    // original afterwards, not what the edit holds.
    cancelled.NameEdit()->setText(QStringLiteral("other.pdf"));
    QTest::keyClick(cancelled.NameEdit(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.Name(), QStringLiteral("report.pdf"));
}

TEST_P(RenameDialogTest, AnExistingNameKeepsTheDialogOpenWithTheReason) {
    const fs::path folder = pelcaro_test::NewTempFolder("rename-dialog");
    pelcaro_test::WriteFile(folder / "a.pdf", "first");
    pelcaro_test::WriteFile(folder / "b.pdf", "second");
    QString renamed = QStringLiteral("unset");
    // Both attempts happen in one run of the dialog: b.pdf is taken, so OK leaves it open; c.pdf
    // is free, so OK closes it and the blocked call below returns.
    WhenModal<RenameDialog>([](RenameDialog* dialog) {
        dialog->NameEdit()->setText(QStringLiteral("b.pdf"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << "the rename was refused; the dialog stays";
        EXPECT_NE(dialog->ErrorText().indexOf(QStringLiteral("already exists")), -1);
        dialog->NameEdit()->setText(QStringLiteral("c.pdf"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    renamed = RenameFileWithDialog(nullptr, Q(folder / "a.pdf"));
    EXPECT_EQ(renamed, Q(folder / "c.pdf"));
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "b.pdf"), "second");
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "c.pdf"), "first");

    // Cancel yields an empty path, which a caller can tell from a new one, and the file keeps its
    // name.
    WhenModal<RenameDialog>([](RenameDialog* dialog) { QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton); });
    EXPECT_EQ(RenameFileWithDialog(nullptr, Q(folder / "c.pdf")), QString());
    EXPECT_TRUE(fs::exists(folder / "c.pdf"));
}

TEST_P(RenameDialogTest, AnOpenDocumentStaysOpenAtItsNewPath) {
    // This fixture has no suite set-up, so the SDK is loaded here, before the engine document is
    // made.
    PDF_LoadSDK();
    const fs::path folder = pelcaro_test::NewTempFolder("rename-open");
    pelcaro_test::PdfBuilder().AddPage({}).AddPage({}).AddPage({}).WriteTo(folder / "open.pdf");
    // Declared before the document that is built on them, so they are destroyed after it.
    ScriptedServices services;
    PdfDocument document(services);
    IPDF_Document* engine = PDSDK_NewDocument();
    ASSERT_EQ(engine->LoadFromFileW(Q(folder / "open.pdf").toStdU16String().c_str(), 0), 0);
    document.SetEngineDocument(engine, Q(folder / "open.pdf"));

    WhenModal<RenameDialog>([](RenameDialog* dialog) {
        dialog->NameEdit()->setText(QStringLiteral("moved.pdf"));
        QTest::keyClick(dialog->NameEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(RenameOpenDocument(nullptr, document));
    // The document gives its path in two forms, QString and UTF-16, and both must follow the
    // rename.
    EXPECT_EQ(document.PathName(), Q(folder / "moved.pdf"));
    EXPECT_EQ(QString::fromStdU16String(document.GetPathName()), Q(folder / "moved.pdf"));
    EXPECT_FALSE(fs::exists(folder / "open.pdf"));
    EXPECT_EQ(document.GetPDFDocument(), engine) << "the same engine document, still open";
    EXPECT_EQ(document.GetPageCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, RenameDialogTest, testing::Bool(), ModeName);

}  // namespace
