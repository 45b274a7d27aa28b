/*
 * Loads files through LoadDocumentFile with scripted user answers and checks the outcome, the
 * number of password prompts and the text shown for a failure. Each case queues its answers in a
 * ScriptedServices, runs one load, and then reads the counters that the load left there. The
 * engine has to be loaded before the first load, which the fixture does once for the suite. A
 * document that comes back is the caller's, so each loop releases it before the next case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "no_read_override.h"
#include "scripted_services.h"
#include "document/DocumentLoader.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

namespace {

QString EncryptedFile() {
    return QString::fromStdString((pelcaro_test::TestDataDir() / "libreoffice-writer-password.pdf").string());
}

class DocumentOpenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }
};

TEST_F(DocumentOpenTest, AProtectedFileAsksForItsPasswordAtMostThreeTimes) {
    using S = ScriptedServices;
    struct Case {
        const char* what;
        std::deque<PasswordAnswer> answers;
        LoadedDocument::Outcome outcome;
        int prompts;
    };
    // The third row queues the right password fourth: loading gives up after three prompts, so
    // "openpassword" is never used and the count stays 3. The row after it puts the same password
    // third, which is the last try that can still succeed.
    const Case cases[] = {
        {"right on the second try", {S::Typed("wrong"), S::Typed("openpassword")}, LoadedDocument::Outcome::Loaded, 2},
        {"owner password opens it too", {S::Typed("permissionpassword")}, LoadedDocument::Outcome::Loaded, 1},
        {"three wrong ones",
         {S::Typed("a"), S::Typed("b"), S::Typed("c"), S::Typed("openpassword")},
         LoadedDocument::Outcome::GaveUp,
         3},
        {"right on the third try",
         {S::Typed("a"), S::Typed("b"), S::Typed("openpassword")},
         LoadedDocument::Outcome::Loaded,
         3},
        {"cancel at once", {S::Cancelled()}, LoadedDocument::Outcome::GaveUp, 1},
        {"cancel after a wrong one", {S::Typed("a"), S::Cancelled()}, LoadedDocument::Outcome::GaveUp, 2},
        {"a prompt closed some other way", {S::OtherEnd()}, LoadedDocument::Outcome::GaveUp, 1},
    };
    for (const Case& c : cases) {
        // New services for each case, so the prompt counters start from zero and no unused answer
        // carries over.
        ScriptedServices services;
        services.passwords = c.answers;
        const LoadedDocument loaded = LoadDocumentFile(EncryptedFile(), services);
        EXPECT_EQ(loaded.outcome, c.outcome) << c.what;
        EXPECT_EQ(services.passwordPrompts, c.prompts) << c.what;
        // The first prompt has no wrong password before it, so three prompts mean two that report
        // an error, and one prompt means none.
        EXPECT_EQ(services.wrongPasswordPrompts, c.prompts - 1) << c.what << ": later prompts say the last was wrong";
        EXPECT_EQ(loaded.document != nullptr, c.outcome == LoadedDocument::Outcome::Loaded) << c.what;
        if (loaded.document) {
            EXPECT_EQ(loaded.document->GetPageCount(), 1) << c.what;
            PDSDK_ReleaseDocument(loaded.document);
        }
    }
}

TEST_F(DocumentOpenTest, FilesThatCannotBeLoadedFailWithoutAPrompt) {
    const auto folder = pelcaro_test::NewTempFolder("open");
    pelcaro_test::WriteFile(folder / "text.pdf", "this is not a PDF");
    pelcaro_test::WriteFile(folder / "empty.pdf", "");
    const pelcaro_test::PdfBuilder builder = pelcaro_test::PdfBuilder().AddPages(2);
    builder.WriteTo(folder / "plain.pdf");
    builder.WriteTo(folder / "locked.pdf");
    // The file still exists and only its permission bits are gone, so the load must answer
    // NotPermitted and not Missing.
    ASSERT_EQ(chmod((folder / "locked.pdf").c_str(), 0), 0);
    std::filesystem::create_directory(folder / "dir.pdf");
    // A file of mode 000 is unreadable for root too while this lives.
    const NoReadOverride noOverride;
    // If the override could still apply, root would read locked.pdf and its row would fail for a
    // reason that has nothing to do with the loader.
    ASSERT_TRUE(noOverride.ok());

    struct Case {
        std::string name;
        LoadedDocument::Outcome outcome;
        QString text;  // what the user is told, where the file's own words matter
    };
    const QString shown = QString::fromStdString(folder.string()) + u'/';
    const Case cases[] = {
        {"text.pdf", LoadedDocument::Outcome::Failed, {}},
        {"empty.pdf", LoadedDocument::Outcome::Failed, {}},
        {"missing.pdf", LoadedDocument::Outcome::Missing, "The file \"" + shown + "missing.pdf\" does not exist."},
        {"locked.pdf", LoadedDocument::Outcome::NotPermitted,
         "You do not have permission to read the file \"" + shown + "locked.pdf\"."},
        {"dir.pdf", LoadedDocument::Outcome::Folder, "\"" + shown + "dir.pdf\" is a folder, not a file."},
        {"plain.pdf", LoadedDocument::Outcome::Loaded, {}},
    };
    for (const Case& c : cases) {
        ScriptedServices services;
        const QString path = QString::fromStdString((folder / c.name).string());
        const LoadedDocument loaded = LoadDocumentFile(path, services);
        EXPECT_EQ(loaded.outcome, c.outcome) << c.name;
        EXPECT_EQ(services.passwordPrompts, 0) << c.name;
        // An empty text means that only the outcome matters for the row.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(LoadFailureText(loaded.outcome, path), c.text) << c.name;
        }
        if (loaded.document)
            PDSDK_ReleaseDocument(loaded.document);
    }
}

}  // namespace
