// What the attachments view does with files: extensions and safe names, which
// attachments may be opened, the private folder and the writes that never damage a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>

#include "panels/attachments/AttachmentFiles.h"
#include "support/test_env.h"

namespace {

// The extension is what follows the last dot, with its case kept, and a dot in first place starts
// no extension, so ".profile" has none. The safe name is the last path component; when that is
// empty or "..", the fixed name "attachment" stands in, so a result can always serve as a plain
// file name.
TEST(AttachmentFiles, ExtensionsAndSafeNames) {
    EXPECT_EQ(AttachmentExtension("report.PDF"), "PDF");
    EXPECT_EQ(AttachmentExtension("a.pdf.txt"), "txt");
    EXPECT_EQ(AttachmentExtension("README"), "");
    EXPECT_EQ(AttachmentExtension(".profile"), "");
    EXPECT_EQ(AttachmentSafeName("../../etc/passwd"), "passwd");
    // Backslashes must count as separators here even though they are legal in file names on POSIX
    // systems.
    EXPECT_EQ(AttachmentSafeName("C:\\Users\\x\\evil.txt"), "evil.txt");
    EXPECT_EQ(AttachmentSafeName(".."), "attachment");
    EXPECT_EQ(AttachmentSafeName("dir/"), "attachment");
}

// Classification needs both the name and the data. "run.sh" holds plain words and is refused for
// its name, while "harmless.txt" and "photo.png" have harmless names and are refused for a "#!"
// line and an ELF header.
TEST(AttachmentFiles, OnlyDataIsOpenedAndPdfStaysInTheProgram) {
    const QByteArray pdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // The length is given because the data holds zero bytes; without it QByteArray would stop at
    // the first one, after 8 of the 16 bytes.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of "ELF" is one.
    const QByteArray elf(
        "\x7f"
        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3e\0",
        20);
    const QByteArray text("just some words\n");
    const struct {
        const char* name;
        QByteArray data;
        AttachmentOpenKind kind;
    } cases[] = {
        {"report.pdf", pdf, AttachmentOpenKind::Pdf},
        {"REPORT.PDF", pdf, AttachmentOpenKind::Pdf},
        {"notes.pdf.txt", text, AttachmentOpenKind::Data},
        {"picture.png", png, AttachmentOpenKind::Data},
        {"README", text, AttachmentOpenKind::Data},
        {"run.sh", text, AttachmentOpenKind::Refused},
        {"tool.py", text, AttachmentOpenKind::Refused},
        {"launcher.desktop", QByteArray("[Desktop Entry]\nExec=rm -rf ~\n"), AttachmentOpenKind::Refused},
        {"setup.exe", QByteArray("MZ\x90\0", 4), AttachmentOpenKind::Refused},
        {"harmless.txt", QByteArray("#!/bin/sh\nrm -rf ~\n"), AttachmentOpenKind::Refused},
        {"photo.png", elf, AttachmentOpenKind::Refused},
        {"page.js", text, AttachmentOpenKind::Refused},
        {"app.jar", QByteArray("PK\x03\x04", 4), AttachmentOpenKind::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyAttachment(QString::fromLatin1(c.name), c.data), c.kind) << c.name;
}

// Two calls in a row must give two folders, so files opened one after the other with the same name
// cannot meet.
TEST(AttachmentFiles, PrivateFolderIsNewAndOnlyTheUsersEach) {
    QString error;
    const QString first = MakePrivateAttachmentFolder(error);
    const QString second = MakePrivateAttachmentFolder(error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_NE(first, second);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(first).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits that st_mode also carries; 0700 leaves reading, writing
    // and entering to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AttachmentFiles, FailedWriteLeavesTheOldFileAndSaysWhy) {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("attachment-write");
    const std::filesystem::path target = folder / "kept.bin";
    pelcaro_test::WriteFile(target, "old contents");
    QString error;
    // First the ordinary case: an existing file is replaced by the new bytes, three of them here.
    ASSERT_TRUE(WriteAttachmentFile(QString::fromStdString(target.string()), QByteArray("new", 3), error));
    EXPECT_EQ(pelcaro_test::ReadFile(target), "new");

    // A target that is a folder cannot be replaced: nothing changes and the reason is given.
    const std::filesystem::path blocked = folder / "blocked";
    std::filesystem::create_directory(blocked);
    pelcaro_test::WriteFile(blocked / "inside.txt", "inside");
    // Cleared so that the text checked below must come from the refused write.
    error.clear();
    EXPECT_FALSE(WriteAttachmentFile(QString::fromStdString(blocked.string()), QByteArray("x"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(pelcaro_test::ReadFile(blocked / "inside.txt"), "inside");
    EXPECT_FALSE(WriteAttachmentFile(QString::fromStdString((folder / "missing" / "a.bin").string()), "x", error));

    // Nothing but the target is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    // The two entries are kept.bin and blocked. The iterator does not go into subfolders, so
    // inside.txt is not counted, and a temporary file left by a write would make three.
    EXPECT_EQ(entries, 2);
}

TEST(AttachmentFiles, FileTimesBecomePdfDatesWithTheirZone) {
    // The offset is 19800 seconds, so this is 01:35:04 UTC.
    const QDateTime time(QDate(2024, 3, 9), QTime(7, 5, 4), Qt::OffsetFromUTC, 5 * 3600 + 30 * 60);
    const std::string text = FileTimePdfDate(time);
    ASSERT_EQ(text.rfind("D:", 0), 0u) << text;
    // Whatever the local zone, the text names the same moment.
    const QDateTime read = QDateTime::fromString(QString::fromStdString(text.substr(2, 14)), "yyyyMMddHHmmss");
    ASSERT_TRUE(read.isValid()) << text;
    const QString zone = QString::fromStdString(text.substr(16));
    const int sign = zone.startsWith('-') ? -1 : 1;
    // After "D:" and 14 digits the zone starts at position 16. For +05'30' the hours are at 1 and
    // the minutes at 4, past the apostrophe: 5 * 3600 + 30 * 60 = 19800. A Z means offset 0.
    const int offset = zone.startsWith('Z') ? 0 : sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60);
    EXPECT_EQ(QDateTime(read.date(), read.time(), Qt::OffsetFromUTC, offset).toSecsSinceEpoch(),
              time.toSecsSinceEpoch())
        << text;
}

// A date shows as the locale shows it; text without a year shows nothing, never the time
// it is read at.
TEST(AttachmentFiles, OnlyARealDateIsShown) {
    for (const char* none : {"", "D:", "no date"})
        EXPECT_EQ(AttachmentDateText(QString::fromLatin1(none)), QString()) << none;
    const QString shown = AttachmentDateText(QStringLiteral("D:20240309070504+05'30'"));
    // Locales write the year with two or four digits, and "24" is found in both.
    EXPECT_TRUE(shown.contains(QStringLiteral("24"))) << shown.toStdString();
    // Left out months and days start at 01, while left out times start at 00.
    EXPECT_EQ(AttachmentDateText(QStringLiteral("D:2023")), AttachmentDateText(QStringLiteral("D:20230101000000")))
        << "fields the text leaves out start at their beginning";
}

}  // namespace
