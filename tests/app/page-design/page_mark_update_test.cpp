// Updating a page mark through its dialog, as the user does it: a header and footer or a
// watermark added through the dialog and saved; then, in the same session or with the file
// opened again, Update opens the dialog with the mark's values, Apply (with the text changed
// or not) replaces the mark on every page it covered, and the saved file shows the new mark
// once per page.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_PageDesigner.h"
#include "app/view/view_test_support.h"
#include "frame/DocumentView.h"
#include "page-design/HeaderFooterDialog.h"
#include "page-design/WatermarkSettingsDialog.h"
#include "page-design/MarkTextBox.h"
#include "page-design/PageDesignDialogs.h"
#include "page-design/PageDesignPreview.h"
#include "page-design/RotationScaleRows.h"
#include "support/popup_menu_reading.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/when_dialog_shows.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"
#include "view/PdfView.h"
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
    auto* headerFooter = qobject_cast<HeaderFooterDialog*>(dialog);
    return headerFooter ? headerFooter->TextBox(HeaderFooterDialog::kHeaderCenter) : nullptr;
}

MarkTextBox* WatermarkText(QDialog* dialog) {
    auto* watermark = qobject_cast<WatermarkSettingsDialog*>(dialog);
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
        window_ = std::make_unique<DocumentView>(document_.get(), services_.host);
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

    int Count(const std::string& text, const std::string& word) const {
        int count = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++count;
        return count;
    }

    view_test::QuietServices services_;
    std::filesystem::path path_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<DocumentView> window_;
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
                    const std::string text = pelcaro_test::PageText(path_, page);
                    EXPECT_EQ(Count(text, expected), 1) << "page " << page << ":\n" << text;
                    EXPECT_EQ(Count(text, "FIRSTMARK") + Count(text, "SECONDMARK"), 1) << "page " << page;
                }
            }
        }
    }
}

// Update of an image watermark keeps the picture the document shows: the dialog applies
// without the picture file (gone by then), and the saved file shows the picture once on
// every page, at its size.
TEST_F(PageMarkUpdateTest, UpdateOfAnImageWatermarkKeepsItsPicture) {
    for (const bool openAgain : {false, true}) {
        SCOPED_TRACE(openAgain ? "opened again" : "same session");
        NewCopy();
        Open();
        const std::filesystem::path picture = path_.parent_path() / "mark.png";
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
        WhenDialogShows<WatermarkSettingsDialog>([&](WatermarkSettingsDialog* dialog) {
            EXPECT_TRUE(dialog->TakeSourceFile(QString::fromStdString(picture.string())));
            dialog->ApplyButton()->click();
        });
        ASSERT_TRUE(window_->GetPDFView()->OnPageMarkCommand(kWatermarkAdd));
        ASSERT_TRUE(document_->Save());
        std::filesystem::remove(picture);
        if (openAgain)
            Open();

        QString problem;
        bool applied = false;
        WhenDialogShows<WatermarkSettingsDialog>([&](WatermarkSettingsDialog* dialog) {
            EXPECT_EQ(dialog->ChosenSource(), WatermarkSettingsDialog::Source::Image);
            EXPECT_EQ(dialog->SourceFileLabel()->text(), QStringLiteral("mark.png"));
            dialog->Appearance()->RotationField()->SetIntValue(45);
            dialog->Preview()->Refresh();
            const QImage shown = dialog->Preview()->Picture();
            int red = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    red += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            EXPECT_GT(red, 0) << "the preview draws the picture the document shows";
            dialog->ApplyButton()->click();
            problem = dialog->ProblemText();
            applied = dialog->result() == QDialog::Accepted;
            if (!applied)
                dialog->reject();
        });
        ASSERT_TRUE(window_->GetPDFView()->OnPageMarkCommand(kWatermarkUpdate));
        EXPECT_TRUE(applied) << problem.toStdString();
        ASSERT_TRUE(document_->Save());
        std::string list;
        ASSERT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", path_.string()}, &list), 0);
        for (int page = 1; page <= kPageCount; ++page) {
            int pictures = 0;
            std::istringstream rows(list);
            for (std::string row; std::getline(rows, row);) {
                std::istringstream fields(row);
                int number = 0;
                std::string num, type;
                int width = 0, height = 0;
                if (fields >> number >> num >> type >> width >> height && number == page && width == 64 && height == 32)
                    ++pictures;
            }
            EXPECT_EQ(pictures, 1) << "page " << page << ":\n" << list;
        }
    }
}

// Update and Remove of a kind are offered only while the document carries a mark of it.
TEST_F(PageMarkUpdateTest, UpdateAndRemoveNeedAMarkOfTheirKind) {
    struct Menu {
        const char* name;
        int button;
        int add;
    };
    const Menu menus[] = {{"header and footer", kHeaderFooterMenu, kHeaderFooterAdd},
                          {"watermark", kWatermarkMenu, kWatermarkAdd}};
    const auto offered = [this](const Menu& menu) {
        std::map<int, bool> items{{menu.add, false}, {menu.add + 1, false}, {menu.add + 2, false}};
        pelcaro_test::ReadPopupMenu(items);
        window_->GetPDFView()->ShowPageMarkMenu(menu.button, QPoint(100, 100));
        return std::vector<bool>{items[menu.add], items[menu.add + 1], items[menu.add + 2]};
    };
    NewCopy();
    Open();
    for (const Menu& menu : menus)
        EXPECT_EQ(offered(menu), (std::vector<bool>{true, false, false})) << menu.name << ", no mark yet";
    RunWithDialog(kKinds[1], kWatermarkAdd, QStringLiteral("FIRSTMARK"));
    EXPECT_EQ(offered(menus[1]), (std::vector<bool>{true, true, true})) << "watermark added";
    EXPECT_EQ(offered(menus[0]), (std::vector<bool>{true, false, false})) << "a watermark is no header";
}

}  // namespace
