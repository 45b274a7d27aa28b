// The files around applying: the backup keeps the whole file name and replaces an older
// backup only with a complete copy, never touching the document; the report is UTF-8 with a
// byte-order mark and CR LF line ends.
#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <string>

#include "security/redaction/RedactionFiles.h"
#include "support/test_env.h"

namespace {

using pelcaro_test::ReadFile;
using pelcaro_test::WriteFile;

// The older backup is 60 characters long and the document 24, so writing over it in place without
// cutting it short would leave its tail behind, and the exact comparison below would catch that.
TEST(RedactionBackup, KeepsTheWholeNameAndReplacesAnOlderBackupWhole) {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("backup");
    const std::filesystem::path document = folder / "a.pdf";
    WriteFile(document, "%PDF-1.7 the saved state");
    WriteFile(folder / "a.pdf.backup.pdf", "an older backup that is much longer than the document itself");
    QString backup;
    ASSERT_TRUE(WriteRedactionBackup(QString::fromStdString(document.string()), &backup));
    EXPECT_EQ(backup.toStdString(), (folder / "a.pdf.backup.pdf").string());
    EXPECT_EQ(ReadFile(folder / "a.pdf.backup.pdf"), "%PDF-1.7 the saved state");
    EXPECT_EQ(ReadFile(document), "%PDF-1.7 the saved state");
    // The suffix follows the whole name, extension included: a.pdf gives a.pdf.redacted.pdf, not
    // a.redacted.pdf.
    EXPECT_EQ(RedactedCopyPath(QStringLiteral("/x/a.pdf")), QStringLiteral("/x/a.pdf.redacted.pdf"));
}

// The failure is forced with a folder at the backup's path. The output string must stay empty, so
// a caller can't show the path of a backup that doesn't exist.
TEST(RedactionBackup, AFailedWriteLeavesWhatWasThereAndNoTemporaryFile) {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("backup-fail");
    const std::filesystem::path document = folder / "a.pdf";
    WriteFile(document, "%PDF-1.7 new");
    // A folder stands where the backup would go: it cannot be replaced by a file.
    std::filesystem::create_directory(folder / "a.pdf.backup.pdf");
    // With a file in it the folder can't be removed as an empty one either, and its text shows
    // that the contents were left alone.
    WriteFile(folder / "a.pdf.backup.pdf" / "kept.txt", "kept");
    QString backup;
    EXPECT_FALSE(WriteRedactionBackup(QString::fromStdString(document.string()), &backup));
    EXPECT_TRUE(backup.isEmpty());
    EXPECT_EQ(ReadFile(folder / "a.pdf.backup.pdf" / "kept.txt"), "kept");
    EXPECT_EQ(ReadFile(document), "%PDF-1.7 new");
    // The iterator doesn't go into subfolders, so the two entries are a.pdf and the folder
    // a.pdf.backup.pdf; kept.txt isn't counted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2)
        << "no temporary file is left behind";
}

// Both names lead to the same file data, so writing through the backup name would change the
// document itself. A link count still at 2 shows that the second name was neither removed nor
// replaced by a new file, which would bring it down to 1.
TEST(RedactionBackup, ABackupPathThatIsAHardLinkToTheDocumentIsTheDocument) {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("backup-link");
    const std::filesystem::path document = folder / "a.pdf";
    WriteFile(document, "%PDF-1.7 the saved state");
    std::filesystem::create_hard_link(document, folder / "a.pdf.backup.pdf");
    QString backup;
    EXPECT_FALSE(WriteRedactionBackup(QString::fromStdString(document.string()), &backup));
    EXPECT_TRUE(backup.isEmpty());
    EXPECT_EQ(std::filesystem::hard_link_count(document), 2u) << "the other name of the document is left alone";
    EXPECT_EQ(ReadFile(document), "%PDF-1.7 the saved state");
}

// Covers a path with no file behind it and an empty path. Both calls pass a null output pointer,
// so the failing route has to accept one.
TEST(RedactionBackup, AMissingDocumentWritesNothing) {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("backup-none");
    EXPECT_FALSE(WriteRedactionBackup(QString::fromStdString((folder / "gone.pdf").string()), nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder / "gone.pdf.backup.pdf"));
    EXPECT_FALSE(WriteRedactionBackup(QString(), nullptr));
}

TEST(RedactionReportFile, IsUtf8WithAByteOrderMarkAndCrLfLines) {
    const std::filesystem::path path = pelcaro_test::NewTempFolder("report") / "redact-report.txt";
    // The three counts differ, so a report that swaps marks, pages and objects fails the line
    // checks below.
    const RedactionReport report{3, 2, 7, QString::fromUtf8("/home/u/Überblick.pdf"),
                                 QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))};
    ASSERT_TRUE(WriteRedactionReport(QString::fromStdString(path.string()), report));
    const std::string bytes = ReadFile(path);
    // This has to stop the test: with fewer than three bytes, substr(3) below would throw.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const std::string text = bytes.substr(3);
    EXPECT_NE(text.find("Time: 2026-03-04 05:06:07\r\n"), std::string::npos) << text;
    // The literal is split because a hex escape takes every hex digit that follows it, and the
    // "be" of "berblick" would be read as part of \x9C.
    EXPECT_NE(text.find("Source file: /home/u/\xC3\x9C"
                        "berblick.pdf\r\n"),
              std::string::npos)
        << text;
    for (const char* line :
         {"Marks applied: 3\r\n", "Pages covered: 2\r\n", "Objects removed (page content and annotations): 7\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_EQ(text[at - 1], '\r') << "every line ends in CR LF";
}

}  // namespace
