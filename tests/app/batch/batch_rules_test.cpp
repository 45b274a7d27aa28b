// The rules a batch run follows before it touches a file: which files a task takes, the task
// table, the pages a mark goes on, and output names that never stand for an existing file.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <filesystem>
#include <sys/stat.h>

#include "batch/BatchOutputPlace.h"
#include "batch/BatchPageSteps.h"
#include "batch/BatchTasks.h"
#include "batch_fixture.h"
#include "support/test_env.h"

namespace {

using namespace batch;
using batch_test::Q;
namespace fs = std::filesystem;

// The dot must follow a name and sit in the last path part: "/docs/.pdf" is a bare name without an
// extension, and the dot in "/docs.pdf/a" belongs to the folder.
TEST(BatchRules, ExtensionsAreComparedWholeInAnyLetterCase) {
    const struct {
        const char* path;
        bool pdf;
    } kCases[] = {
        {"/docs/a.pdf", true}, {"/docs/a.PDF", true},      {"/docs/a.Pdf", true},
        {"/docs/a.df", false}, {"/docs/a.pdfx", false},    {"/docs/pdf", false},
        {"/docs/.pdf", false}, {"/docs/a.pdf.bak", false}, {"/docs.pdf/a", false},
    };
    for (const auto& row : kCases)
        EXPECT_EQ(HasExtensionIn(QString::fromUtf8(row.path), {"pdf"}), row.pdf) << row.path;
    // Entries lose surrounding spaces and a leading dot, empty ones drop out, and letter case
    // stays as written.
    EXPECT_EQ(ExtensionList(" pdf, .PNG,,jpg "), QStringList({"pdf", "PNG", "jpg"}));
}

// A type without a create task, such as "ofd", gives an empty operation, and so does a missing
// extension.
TEST(BatchRules, CreateTasksFollowTheFileType) {
    const struct {
        const char* extension;
        const char* operation;
    } kCases[] = {{"DOCX", "word-to-pdf"},
                  {"doc", "word-to-pdf"},
                  {"xlsx", "excel-to-pdf"},
                  {"PPT", "ppt-to-pdf"},
                  {"txt", "text-to-pdf"},
                  {"tiff", "images-to-pdf"},
                  {"Jpeg", "images-to-pdf"},
                  {"ofd", ""},
                  {"", ""}};
    for (const auto& row : kCases)
        EXPECT_EQ(MapExtensionToOperation(QString::fromUtf8(row.extension)), QString::fromUtf8(row.operation))
            << row.extension;
    EXPECT_TRUE(IsImageFile("/a/b.TIF"));
    EXPECT_FALSE(IsImageFile("/a/b"));
}

TEST(BatchRules, TaskTableFindsTheFirstRowOfAName) {
    EXPECT_EQ(TaskTable().size(), 33u);
    EXPECT_EQ(TaskCodeOf("pdf-to-ocr"), kTaskOcrEditable);
    EXPECT_EQ(TaskRowOf("split"), 26);
    EXPECT_EQ(TaskCodeOf("compress"), kTaskCompress);
    // Names match by exact letter case, and an unknown name gives -1, so a row number needs that
    // check before it indexes the table.
    EXPECT_EQ(TaskCodeOf("Compress"), -1);
    EXPECT_EQ(TaskCodeOf("double-layer"), -1);
    EXPECT_EQ(QString::fromUtf8(TaskTable()[TaskRowOf("pdf-to-jpg")].extension), ".jpg");
}

// Ranges and results count pages from 0, while odd and even refer to page numbers counted from 1.
// Start 1 and end 6 cover page numbers 2 to 7; the odd ones are 3, 5 and 7, so the steps run from
// index 2 to 6 by 2. A range of -1 to -1 takes the whole document, and ticking both odd and even
// takes each page, like ticking neither.
TEST(BatchRules, PageMarkRangesHonourOddAndEvenPages) {
    const struct {
        int start, end;
        bool odd, even;
        int pages;
        PageSteps steps;
    } kCases[] = {
        {-1, -1, false, false, 5, {0, 4, 1}}, {1, 6, true, false, 9, {2, 6, 2}},  // page numbers 3, 5, 7
        {1, 6, false, true, 9, {1, 5, 2}},                                        // page numbers 2, 4, 6
        {-1, -1, false, true, 6, {1, 5, 2}},  {-1, -1, true, false, 5, {0, 4, 2}}, {2, 3, true, true, 9, {2, 3, 1}},
    };
    for (const auto& row : kCases) {
        const PageSteps steps = PageMarkSteps(row.start, row.end, row.odd, row.even, row.pages);
        EXPECT_EQ(steps.first, row.steps.first) << row.start << ".." << row.end;
        EXPECT_EQ(steps.last, row.steps.last) << row.start << ".." << row.end;
        EXPECT_EQ(steps.step, row.steps.step) << row.start << ".." << row.end;
    }
}

TEST(BatchRules, FreeNamesSkipExistingFilesAndSources) {
    const fs::path folder = pelcaro_test::NewTempFolder("batch-names");
    // With the plain name and number 1 both taken, the first free name is number 2.
    pelcaro_test::WriteFile(folder / "report_Compressed.pdf", "taken");
    pelcaro_test::WriteFile(folder / "report_Compressed1.pdf", "taken");
    EXPECT_EQ(FreeFilePath(Q(folder), "report_Compressed", ".pdf"), Q(folder / "report_Compressed2.pdf"));
    // A source that does not exist yet is still never an output.
    EXPECT_EQ(FreeFilePath(Q(folder), "a", ".pdf", {Q(folder / "a.pdf")}), Q(folder / "a1.pdf"));
    // A folder name has no extension to keep at the end, so the number follows the whole name. A
    // plain file of that name blocks it too.
    EXPECT_EQ(FreeFolderPath(Q(folder), "report_Compressed.pdf"), Q(folder / "report_Compressed.pdf1"));
    EXPECT_TRUE(FreeFilePath(QString(), "a", ".pdf").isEmpty());
    // Each ".." and each slash turns into one underscore, which gives four of them before "etc",
    // so the stem cannot climb out of its folder.
    EXPECT_EQ(SafeFileStem("../../etc/passwd", "x"), "____etc_passwd");
    // What remains after trimming is still a usable stem, so the fallback "x" is not taken.
    EXPECT_EQ(SafeFileStem(" .. ", "x"), "_");
    EXPECT_EQ(BaseNameOf("/a.b/report"), "report");
    // Only the last suffix is cut off; earlier dots belong to the name.
    EXPECT_EQ(BaseNameOf("/a/my.report.pdf"), "my.report");
}

TEST(BatchRules, IntermediateFilesLiveInAPrivateFolderAndGoWithIt) {
    QString path;
    QString first;
    {
        // Lives in an inner scope so that its destructor has run before the last check looks for
        // the folder.
        PrivateTempFolder temp;
        ASSERT_TRUE(temp.IsValid());
        path = temp.Path();
        struct stat info {};
        ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
        // The mask drops the file type bits; 0700 leaves access to the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        first = temp.NewFile(".pdf");
        const QString second = temp.NewFile(".pdf");
        EXPECT_TRUE(first.endsWith(".pdf"));
        EXPECT_NE(first, second);
        // The file is there as soon as its name is handed out.
        EXPECT_TRUE(QFileInfo::exists(first));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
