// The Attachment panel over a real document: the rows it lists, files added, described, saved
// and deleted, each read back from the saved file with qpdf; opening writes into a private
// folder and opens only data.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFileInfo>
#include <QTest>

#include "app/panels/panel_test_support.h"
#include "panels/attachments/AttachmentCommandIds.h"
#include "panels/attachments/AttachmentPanelHeader.h"
#include "panels/attachments/AttachmentsPanel.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// One document-level attachment, "image.png".
constexpr char kAttachment[] = "025-attachment/with-attachment.pdf";

// Answers in place of the dialogs and remembers what the view told.
struct Answers {
    // Returned as it stands by AskFilesToAdd; the test fills it before it sends the add command.
    QStringList filesToAdd;
    QString savePath;
    // While this is false, AskDescription reports no answer and leaves the caller's text
    // untouched.
    bool describe = false;
    QString description;
    // Messages pile up over a whole test, so a count of one also proves that the earlier commands
    // reported nothing.
    QStringList failures;
    // Paths are collected here and no desktop viewer is started.
    QStringList shown;
};

// Holds a reference to the fixture's answers. The view takes ownership of this object, yet a test
// can still change the answers between two commands and read what was reported.
class FakePrompts final : public AttachmentPrompts {
public:
    explicit FakePrompts(Answers& answers) : answers_(answers) {}
    QStringList AskFilesToAdd(QWidget*) override { return answers_.filesToAdd; }
    QString AskSavePath(QWidget*, const QString&) override { return answers_.savePath; }
    bool AskDescription(QWidget*, const QRect&, QString& description) override {
        if (answers_.describe)
            description = answers_.description;
        return answers_.describe;
    }
    void ReportFailure(QWidget*, const QString& message) override { answers_.failures << message; }
    void ShowInDesktopViewer(const QString& path) override { answers_.shown << path; }

private:
    Answers& answers_;
};

// Returns the verbose listing as text, which QpdfAttachment searches for the object number of a
// stream.
std::string QpdfList(const std::filesystem::path& file) {
    std::string output;
    pelcaro_test::RunTool({"qpdf", "--list-attachments", "--verbose", file}, &output);
    return output;
}

// The decoded data of the attachment qpdf lists with that preferred name (the "/F -> N,0"
// line of its data streams), read by object number.
std::string QpdfAttachment(const std::filesystem::path& file, const std::string& name) {
    const std::string list = "\n" + QpdfList(file);
    // The line break is part of the search, so a name that merely begins with the wanted one does
    // not match. Each later search starts at the previous hit, which keeps it from finding the
    // stream of an attachment listed earlier.
    std::size_t at = list.find("preferred name: " + name + "\n");
    if (at != std::string::npos)
        at = list.find("all data streams:", at);
    if (at != std::string::npos)
        at = list.find("/F -> ", at);
    // An attachment that is not listed gives empty data, which fails a comparison with real
    // contents.
    if (at == std::string::npos)
        return {};
    // Steps over the six characters of "/F -> ". From "/F -> 12,0" the text up to the comma is
    // then "12", the object number qpdf is asked for.
    at += 6;
    const std::string object = list.substr(at, list.find(',', at) - at);
    std::string output;
    // The filters are undone by qpdf, so the result can be compared with the bytes of the original
    // file whatever compression the document uses.
    pelcaro_test::RunTool({"qpdf", "--show-object=" + object, "--filtered-stream-data", file}, &output);
    return output;
}

// Opens a copy of the document, shows its Attachments panel and puts the fake prompts in place.
// Tests then act through row clicks and header commands, and check the view, the answers and the
// saved file.
class AttachmentsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        window_ = panel_test::OpenCorpusCopy(kAttachment);
        ASSERT_TRUE(window_->document);
        NavigationPanel* panel = window_->view->NavPanel();
        panel->SetExpanded(true);
        panel->OnCommand(nav_panel::kAttachments);
        view_ = panel->AttachmentsView();
        ASSERT_NE(view_, nullptr);
        header_ = static_cast<AttachmentPanelHeader*>(panel->Header(nav_panel::kAttachments));
        // This comes before any command is sent, so that no test waits on a real dialog.
        view_->SetPrompts(std::make_unique<FakePrompts>(answers_));
        // Loading is started here directly and checked on the next line, so each test begins with
        // its rows in place.
        view_->OnInitialUpdate();
        ASSERT_TRUE(view_->IsLoaded());
        folder_ = pelcaro_test::NewTempFolder("attachments");
    }

    // Sends a real mouse click to the middle of the row, so selection runs through the view's own
    // event handling and the header hears of it as in use.
    void ClickRow(int row) { QTest::mouseClick(view_, Qt::LeftButton, {}, view_->RowRect(row).center()); }

    std::unique_ptr<panel_test::OpenWindow> window_;
    AttachmentsPanel* view_ = nullptr;
    AttachmentPanelHeader* header_ = nullptr;
    Answers answers_;
    std::filesystem::path folder_;
};

TEST_F(AttachmentsViewTest, ListsTheDocumentsAttachmentAndFollowsTheSelection) {
    ASSERT_EQ(view_->RowCount(), 1);
    EXPECT_EQ(view_->FileName(0), "image.png");
    EXPECT_TRUE(view_->PageLabel(0).isEmpty());
    EXPECT_EQ(view_->DateText(0), QString()) << "the file gives the attachment no date";
    EXPECT_FALSE(header_->ItemButtonsEnabled());
    ClickRow(0);
    EXPECT_EQ(view_->SelectedRow(), 0);
    EXPECT_TRUE(header_->ItemButtonsEnabled());
    // One row does not reach down to the bottom edge, so this click lands on empty space and takes
    // the selection away.
    QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(10, view_->height() - 5));
    EXPECT_EQ(view_->SelectedRow(), -1);
    EXPECT_FALSE(header_->ItemButtonsEnabled());
    // Selecting and unselecting must not count as a change to the document.
    EXPECT_FALSE(window_->document->IsModified());
}

TEST_F(AttachmentsViewTest, AddedAndDescribedFilesRoundTripByteForByte) {
    std::string bytes;
    // 37 is odd, so each run of 256 steps goes through every byte value once (11, 48, 85 and so
    // on). Zero bytes and line breaks are therefore included, and text handling anywhere on the
    // way would show.
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<char>((i * 37 + 11) & 0xff));
    const std::filesystem::path added = folder_ / "data file.bin";
    pelcaro_test::WriteFile(added, bytes);
    const std::filesystem::path empty = folder_ / "empty.txt";
    pelcaro_test::WriteFile(empty, "");
    // One file that can be embedded between two checks: the empty one and the absent one must fail
    // without stopping the first from being added.
    answers_.filesToAdd = {QString::fromStdString(added.string()), QString::fromStdString(empty.string()),
                           QString::fromStdString((folder_ / "missing.txt").string())};
    header_->OnCommand(attachment_commands::kAddButton);

    // The two files that cannot be embedded add no row and are named in one message.
    ASSERT_EQ(view_->RowCount(), 2);
    EXPECT_EQ(view_->FileName(1), "data file.bin");
    // 3000 / 1024 is about 2.93, shown rounded to 3.
    EXPECT_EQ(view_->SizeText(1), "3 KB");
    ASSERT_EQ(answers_.failures.size(), 1);
    EXPECT_TRUE(answers_.failures[0].contains("empty.txt"));
    EXPECT_TRUE(answers_.failures[0].contains("missing.txt"));
    EXPECT_TRUE(window_->document->IsModified());

    ClickRow(1);
    answers_.describe = true;
    answers_.description = QString::fromUtf8("Measurements \u00e9t\u00e9");
    header_->OnCommand(attachment_commands::kDescribeButton);
    EXPECT_EQ(view_->Description(1), answers_.description);
    // An empty description leaves the old one.
    answers_.description.clear();
    header_->OnCommand(attachment_commands::kDescribeButton);
    EXPECT_EQ(view_->Description(1), QString::fromUtf8("Measurements \u00e9t\u00e9"));

    ASSERT_EQ(window_->document->Save(), 1);
    // Read by qpdf and not by the program, so an error made alike in writing and reading cannot
    // hide.
    EXPECT_EQ(QpdfAttachment(window_->file, "data file.bin"), bytes);
    EXPECT_NE(QpdfList(window_->file).find("Measurements"), std::string::npos) << QpdfList(window_->file);

    // Save as writes what qpdf reads from the document.
    answers_.savePath = QString::fromStdString((folder_ / "out.bin").string());
    // No row is clicked after Save, so the command must still act on the attachment selected
    // before it.
    header_->OnCommand(attachment_commands::kSaveAsButton);
    EXPECT_EQ(pelcaro_test::ReadFile(folder_ / "out.bin"), bytes);
    // The saved document lists its files by name.
    ASSERT_EQ(view_->FileName(1), "image.png");
    // The order by name puts "data file.bin" before "image.png", so row 1 is now the other
    // attachment and has to be clicked anew.
    ClickRow(1);
    answers_.savePath = QString::fromStdString((folder_ / "image.png").string());
    header_->OnCommand(attachment_commands::kSaveAsButton);
    EXPECT_EQ(pelcaro_test::ReadFile(folder_ / "image.png"), QpdfAttachment(window_->file, "image.png"))
        << QpdfList(window_->file);
}

TEST_F(AttachmentsViewTest, SaveAsIntoAFolderThatCannotTakeItIsReported) {
    const std::filesystem::path kept = folder_ / "kept.png";
    // A folder with the name of the target makes the write fail without touching permissions,
    // which would not stop a test run as root.
    std::filesystem::create_directory(kept);
    ClickRow(0);
    answers_.savePath = QString::fromStdString(kept.string());
    header_->OnCommand(attachment_commands::kSaveAsButton);
    ASSERT_EQ(answers_.failures.size(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(kept));
}

TEST_F(AttachmentsViewTest, DeleteRemovesTheRowAndTheFileFromTheSavedDocument) {
    ClickRow(0);
    header_->OnCommand(attachment_commands::kDeleteButton);
    EXPECT_EQ(view_->RowCount(), 0);
    // The selection must go with the row, or the header's buttons would act on an attachment that
    // is no longer there.
    EXPECT_EQ(view_->SelectedRow(), -1);
    EXPECT_FALSE(header_->ItemButtonsEnabled());
    EXPECT_TRUE(window_->document->IsModified());
    ASSERT_EQ(window_->document->Save(), 1);
    EXPECT_EQ(QpdfList(window_->file).find("image.png"), std::string::npos) << QpdfList(window_->file);
}

// Opens a picture first and a script second, so the refusal is checked against a view that has
// already opened something.
TEST_F(AttachmentsViewTest, OpeningWritesIntoAPrivateFolderAndRefusesScripts) {
    ClickRow(0);
    header_->OnCommand(attachment_commands::kOpenButton);
    ASSERT_EQ(answers_.shown.size(), 1);
    const QFileInfo opened(answers_.shown[0]);
    EXPECT_EQ(opened.fileName(), "image.png");
    struct stat info {};
    // The check is on the folder that holds the written file, since its mode is what keeps other
    // users out.
    ASSERT_EQ(stat(QFile::encodeName(opened.absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(pelcaro_test::ReadFile(opened.filePath().toStdString()), QpdfAttachment(window_->file, "image.png"));

    const std::filesystem::path script = folder_ / "install.sh";
    pelcaro_test::WriteFile(script, "#!/bin/sh\necho hi\n");
    answers_.filesToAdd = {QString::fromStdString(script.string())};
    // Adding a script is allowed; the refusal comes when it is opened.
    header_->OnCommand(attachment_commands::kAddButton);
    ASSERT_EQ(view_->RowCount(), 2);
    ClickRow(1);
    const QString before = view_->LastOpenedPath();
    header_->OnCommand(attachment_commands::kOpenButton);
    // The one entry is still image.png from the first half of the test, so nothing was handed to
    // the viewer for the script.
    EXPECT_EQ(answers_.shown.size(), 1);
    EXPECT_EQ(view_->LastOpenedPath(), before);
    // Exactly one message shows that adding the script went without complaint and that the refusal
    // was reported once.
    ASSERT_EQ(answers_.failures.size(), 1);
    EXPECT_TRUE(answers_.failures[0].contains("install.sh"));
}

}  // namespace
