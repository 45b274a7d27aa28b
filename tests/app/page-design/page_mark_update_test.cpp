// Updating a page mark through its dialog, as the user does it: a header and footer or a
// watermark added through the dialog and saved; then, in the same session or with the file
// opened again, Update opens the dialog with the mark's values, Apply (with the text changed
// or not) replaces the mark on every page it covered, and the saved file shows the new mark
// once per page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "IPDF_PageDesigner.h"
#include "app/view/view_test_support.h"
#include "frame/CNorvantaView.h"
#include "page-design/CHeaderFooterDlg.h"
#include "page-design/CwatermarksettinDlg.h"
#include "page-design/MarkTextBox.h"
#include "page-design/PageDesignDialogs.h"
#include "support/test_env.h"
#include "support/when_dialog_shows.h"
#include "ui/kit/CVktEdt_PushButton.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewCommandIds.h"

namespace {

using namespace view_commands;
using pelcaro_test::WhenDialogShows;

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr int kPageCount = 4;

// A mark kind as its dialog writes it: the text box it is typed into, the add and update
// commands, and the tag its marks carry in the file.
struct MarkKind {
    const char* name;
    int add;
    int update;
    const char* tag;
    std::function<MarkTextBox*(QDialog*)> textBox;
};

MarkTextBox* HeaderCentre(QDialog* dialog) {
    auto* headerFooter = qobject_cast<CHeaderFooterDlg*>(dialog);
    return headerFooter ? headerFooter->TextBox(CHeaderFooterDlg::kHeaderCenter) : nullptr;
}

MarkTextBox* WatermarkText(QDialog* dialog) {
    auto* watermark = qobject_cast<CwatermarksettinDlg*>(dialog);
    return watermark ? watermark->TextBox() : nullptr;
}

const MarkKind kKinds[] = {
    {"header and footer", kHeaderFooterAdd, kHeaderFooterUpdate, "HeaderFooter", HeaderCentre},
    {"watermark", kWatermarkAdd, kWatermarkUpdate, "Watermark", WatermarkText},
};

class PageMarkUpdateTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    PageMarkUpdateTest() { InstallPageDesignDialogs(services_.host); }

    void SetUp() override { PELCARO_REQUIRE_CORPUS(); }

    ~PageMarkUpdateTest() override { Close(); }

    void Close() {
        window_.reset();
        document_.reset();
    }

    void Open() {
        Close();
        document_ = view_test::OpenDocument(QString::fromStdString(path_.string()), services_);
        ASSERT_TRUE(document_);
        window_ = std::make_unique<CNorvantaView>(document_.get(), services_.host);
        window_->resize(700, 600);
        window_->OnInitialUpdate();
    }

    void NewCopy() {
        path_ = pelcaro_test::NewTempFolder("mark-update") / "doc.pdf";
        pelcaro_test::CopyWritable(view_test::CorpusPath(kFourPages).toStdString(), path_);
    }

    // Runs the command; its dialog shows what the mark holds (`shown` is filled with it),
    // takes `typed` in place of it unless that is empty, and is applied.
    void RunWithDialog(const MarkKind& kind, int command, const QString& typed, QString* shown = nullptr) {
        bool answered = false;
        WhenDialogShows<PageDesignDialog>([&](PageDesignDialog* dialog) {
            MarkTextBox* box = kind.textBox(dialog);
            ASSERT_TRUE(box);
            if (shown)
                *shown = box->MarkText();
            if (!typed.isEmpty())
                box->SetMarkText(typed);
            answered = true;
            dialog->ApplyButton()->click();
        });
        ASSERT_TRUE(window_->GetPDFView()->OnPageMarkCommand(command));
        ASSERT_TRUE(answered);
    }

    std::string PageText(int page) const {
        std::string text;
        pelcaro_test::RunCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                                     path_.string() + "' -",
                                 &text);
        return text;
    }

    int Count(const std::string& text, const std::string& word) const {
        int count = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++count;
        return count;
    }

    view_test::QuietServices services_;
    std::filesystem::path path_;
    std::unique_ptr<CNorvantaDoc> document_;
    std::unique_ptr<CNorvantaView> window_;
};

// Update, with the text changed and with it kept, right after the save or with the file
// opened again, replaces the saved mark on every page: the saved file shows the new text
// once per page and the old one nowhere.
TEST_F(PageMarkUpdateTest, UpdateReplacesTheMarkOnEveryPage) {
    for (const MarkKind& kind : kKinds) {
        for (const bool openAgain : {false, true}) {
            for (const bool changeText : {true, false}) {
                SCOPED_TRACE(std::string(kind.name) + (openAgain ? ", opened again" : ", same session") +
                             (changeText ? ", text changed" : ", text kept"));
                NewCopy();
                Open();
                RunWithDialog(kind, kind.add, QStringLiteral("FIRSTMARK"));
                ASSERT_TRUE(document_->Save());
                if (openAgain)
                    Open();
                QString shown;
                RunWithDialog(kind, kind.update, changeText ? QStringLiteral("SECONDMARK") : QString(), &shown);
                EXPECT_EQ(shown, QStringLiteral("FIRSTMARK")) << "the dialog opens with the mark's text";
                ASSERT_TRUE(document_->Save());
                const std::string expected = changeText ? "SECONDMARK" : "FIRSTMARK";
                for (int page = 1; page <= kPageCount; ++page) {
                    const std::string text = PageText(page);
                    EXPECT_EQ(Count(text, expected), 1) << "page " << page << ":\n" << text;
                    EXPECT_EQ(Count(text, "FIRSTMARK") + Count(text, "SECONDMARK"), 1) << "page " << page;
                }
            }
        }
    }
}

}  // namespace
