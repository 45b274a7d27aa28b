// Replacing found text in a document window: the replacement reaches the saved file, Replace
// All is one undo step that gives the old text back (also after the document was saved and
// read again), and a match that cannot be replaced, or a replacement whose text is gone, is
// reported while the document stays as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "pdsdk.h"

#include "app/panels/panel_test_support.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/search/SearchPanel.h"
#include "panels/search/SearchReplaceDialog.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"
#include "document/UndoManager.h"

namespace {

constexpr char kLoremFile[] = "002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf";

int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

class SearchReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PELCARO_REQUIRE_CORPUS();
        window_ = panel_test::OpenCorpusCopy(kLoremFile);
        ASSERT_TRUE(window_->document);
        NavigationPanel* panel = window_->view->NavPanel();
        panel->OnCommand(nav_panel::kSearch);
        auto* view = static_cast<SearchPanel*>(panel->View(nav_panel::kSearch));
        ASSERT_NE(view, nullptr);
        view->ShowReplacePage();
        page_ = view->ReplacePage();
        original_ = pelcaro_test::PageText(window_->file, 1);
        ASSERT_EQ(Occurrences(original_, "amet"), 4) << original_;
    }

    // The file the document belongs to now.
    std::filesystem::path DocumentFile() const {
        return std::filesystem::path(std::u16string(window_->document->GetPathName()));
    }

    std::string SavedText() {
        EXPECT_EQ(window_->document->Save(), 1);
        return pelcaro_test::PageText(DocumentFile(), 1);
    }

    // "Save As" a new file beside the first; the document belongs to that file afterwards.
    std::string SavedAsText(const char* name) {
        const std::filesystem::path target = window_->file.parent_path() / name;
        window_->services.savePath = QString::fromStdString(target.string());
        EXPECT_EQ(window_->document->SaveCopy(), 1);
        EXPECT_EQ(DocumentFile(), target);
        return pelcaro_test::PageText(target, 1);
    }

    // Makes a replacement, then takes it back and makes it again around saves and a "Save As";
    // every saved file holds exactly the text it should, and nothing is reported.
    void CheckUndoAndRedoAcrossSaves(const std::function<void()>& replace) {
        std::vector<QString> told;
        page_->SetUndoProblemReporter([&told](const QString& message) { told.push_back(message); });
        replace();
        ASSERT_EQ(Undo().GetCount(), 1);
        const std::string replaced = SavedText();
        ASSERT_NE(replaced, original_);
        Undo().Undo();
        EXPECT_EQ(SavedText(), original_);
        Undo().Redo();
        EXPECT_EQ(SavedText(), replaced);
        Undo().Undo();
        EXPECT_EQ(SavedAsText("saved-as.pdf"), original_);
        Undo().Redo();
        EXPECT_EQ(SavedText(), replaced);
        Undo().Undo();
        EXPECT_EQ(SavedText(), original_);
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", DocumentFile().string()}), 0);
        EXPECT_TRUE(told.empty()) << told.front().toStdString();
    }

    // The page's text in a copy written by the engine; the document stays bound to its file.
    std::string CopiedText(const char* name) {
        const std::filesystem::path copy = window_->file.parent_path() / name;
        IPDF_Creator* creator = PDSDK_NewCreator();
        EXPECT_TRUE(creator->Attach(window_->document->GetPDFDocument(), 0));
        EXPECT_EQ(creator->SaveToFile(copy.c_str(), nullptr, nullptr), kSaveDone);
        creator->Release();
        return pelcaro_test::PageText(copy, 1);
    }

    UndoManager& Undo() { return *window_->document->GetUndoManager(); }

    std::unique_ptr<panel_test::OpenWindow> window_;
    SearchReplaceDialog* page_ = nullptr;
    std::string original_;
};

TEST_F(SearchReplaceTest, ReplaceAllIsOneUndoStepThatUndoAndRedoTakeBackAndMakeAgain) {
    page_->FindBox()->setText("amet");
    page_->ReplaceBox()->setText("cake");
    ASSERT_TRUE(page_->ReplaceAllButton()->isEnabled());
    page_->ReplaceAllButton()->click();
    EXPECT_EQ(page_->ResultLine(), "Total searched: 4, Replaced: 4");
    EXPECT_TRUE(window_->document->IsModified());
    EXPECT_EQ(Undo().GetCount(), 1);

    const std::string replaced = CopiedText("replaced.pdf");
    EXPECT_EQ(Occurrences(replaced, "amet"), 0) << replaced;
    EXPECT_EQ(Occurrences(replaced, "cake"), 4) << replaced;
    EXPECT_NE(replaced.find("Lorem ipsum dolor sit cake, consetetur"), std::string::npos) << replaced;
    Undo().Undo();
    EXPECT_EQ(CopiedText("undone.pdf"), original_);
    Undo().Redo();
    EXPECT_EQ(CopiedText("redone.pdf"), replaced);

    EXPECT_EQ(SavedText(), replaced);
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--check", window_->file.string()}), 0);
    // A new replacement works on the pages saving read again.
    page_->FindBox()->setText("cake");
    page_->ReplaceBox()->setText("pie");
    page_->ReplaceAllButton()->click();
    EXPECT_EQ(Occurrences(SavedText(), "pie"), 4);
}

TEST_F(SearchReplaceTest, ReplaceAllIsUndoneAndRedoneAcrossSaves) {
    CheckUndoAndRedoAcrossSaves([this] {
        page_->FindBox()->setText("amet");
        page_->ReplaceBox()->setText("cake");
        page_->ReplaceAllButton()->click();
        EXPECT_EQ(page_->ResultLine(), "Total searched: 4, Replaced: 4");
    });
}

TEST_F(SearchReplaceTest, OneReplacementIsUndoneAndRedoneAcrossSaves) {
    CheckUndoAndRedoAcrossSaves([this] {
        page_->FindBox()->setText("sit");
        page_->ReplaceBox()->setText("stand");
        page_->FindNext();
        page_->FindNext();
        page_->ReplaceButton()->click();
    });
}

// A step whose text is no longer on the page after a save (a later change it knows nothing of
// replaced it) says so and leaves the page as it is.
TEST_F(SearchReplaceTest, UndoingAReplacementWhoseTextIsGoneSaysSoAndChangesNothing) {
    std::vector<QString> told;
    page_->SetUndoProblemReporter([&told](const QString& message) { told.push_back(message); });
    page_->FindBox()->setText("amet");
    page_->ReplaceBox()->setText("cake");
    page_->ReplaceAllButton()->click();
    ASSERT_EQ(Occurrences(SavedText(), "cake"), 4);
    page_->FindBox()->setText("cake");
    page_->ReplaceBox()->setText("pie");
    page_->ReplaceAllButton()->click();
    // The second step leaves the stack but not the page.
    Undo().DiscardLast();
    Undo().Undo();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(), LoadLangString(strings::kReplaceUndoLost));
    const std::string saved = SavedText();
    EXPECT_EQ(Occurrences(saved, "pie"), 4) << saved;
    EXPECT_EQ(Occurrences(saved, "amet"), 0) << saved;
}

TEST_F(SearchReplaceTest, ReplaceChangesTheMatchShownAndShowsTheNextOne) {
    page_->FindBox()->setText("sit");
    page_->ReplaceBox()->setText("stand");
    page_->FindNext();
    page_->FindNext();
    page_->ReplaceButton()->click();
    EXPECT_EQ(Undo().GetCount(), 1);
    // The third match is shown now.
    EXPECT_GT(page_->FirstSelection().right, page_->FirstSelection().left);
    const std::string replaced = SavedText();
    EXPECT_EQ(Occurrences(replaced, "stand"), 1) << replaced;
    EXPECT_EQ(Occurrences(replaced, "sit"), Occurrences(original_, "sit") - 1);
    // The first match stays; the second became the new word.
    EXPECT_LT(replaced.find("sit"), replaced.find("stand"));
}

TEST_F(SearchReplaceTest, TextNoFontCanShowIsRefusedAndTheDocumentStays) {
    page_->FindBox()->setText("amet");
    // A private-use character: no font of the document or stand-in shows it.
    page_->ReplaceBox()->setText(QString(QChar(0xE000)));
    page_->ReplaceButton()->click();
    EXPECT_EQ(page_->ResultLine(), LoadLangString(strings::kReplaceFontCannotShow));
    page_->ReplaceAllButton()->click();
    EXPECT_TRUE(page_->ResultLine().contains(LoadLangString(strings::kReplaceFontCannotShow)));
    EXPECT_TRUE(page_->ResultLine().startsWith("Total searched: 4, Replaced: 0"));
    EXPECT_FALSE(window_->document->IsModified());
    EXPECT_EQ(Undo().GetCount(), 0);
}

// A typeset page spaces its words by TJ adjustments instead of space characters. Replacing words
// there keeps every space, and taking the replacement back gives the page's lines back exactly
// as they were, before and after a save.
struct TypesetReplacement {
    const char* name;
    const char* word;
    const char* by;
    bool all;         // Replace All, or Replace on the first match
    bool saveBefore;  // the document is saved (and its pages read again) before the undo
};

void PrintTo(const TypesetReplacement& r, std::ostream* out) { *out << r.name; }

class TypesetReplaceTest : public ::testing::TestWithParam<TypesetReplacement> {
protected:
    static std::string Layout(const std::filesystem::path& file) {
        std::string text;
        EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-layout", "-f", "1", "-l", "1", file.string(), "-"}, &text), 0);
        return text;
    }
    // The words of the text, one space between each.
    static std::string Words(const std::string& text) {
        std::istringstream in(text);
        std::string out, word;
        while (in >> word)
            out += (out.empty() ? "" : " ") + word;
        return out;
    }
    // The text with whole-word matches replaced: the first only, or every one.
    static std::string Replaced(std::string text, const std::string& word, const std::string& by, bool all) {
        const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
            const size_t end = at + word.size();
            if ((at > 0 && wordChar(text[at - 1])) || (end < text.size() && wordChar(text[end]))) {
                at = end;
                continue;
            }
            text.replace(at, word.size(), by);
            if (!all)
                break;
            at += by.size();
        }
        return text;
    }
};

TEST_P(TypesetReplaceTest, WordsKeepTheirSpacesAndUndoGivesTheLinesBack) {
    PELCARO_REQUIRE_CORPUS();
    const TypesetReplacement& r = GetParam();
    const std::unique_ptr<panel_test::OpenWindow> window =
        panel_test::OpenCorpusCopy("004-pdflatex-4-pages/pdflatex-4-pages.pdf");
    ASSERT_TRUE(window->document);
    const std::string layout = Layout(window->file);
    const std::string plain = pelcaro_test::PageText(window->file, 1);
    NavigationPanel* panel = window->view->NavPanel();
    panel->OnCommand(nav_panel::kSearch);
    auto* view = static_cast<SearchPanel*>(panel->View(nav_panel::kSearch));
    ASSERT_NE(view, nullptr);
    view->ShowReplacePage();
    SearchReplaceDialog* page = view->ReplacePage();
    std::vector<QString> told;
    page->SetUndoProblemReporter([&told](const QString& message) { told.push_back(message); });
    page->FindBox()->setText(r.word);
    page->ReplaceBox()->setText(r.by);
    if (page->WholeWordBox()->GetCheck() != 1)
        page->WholeWordBox()->click();
    if (r.all) {
        page->ReplaceAllButton()->click();
    } else {
        page->FindNext();
        page->ReplaceButton()->click();
    }
    UndoManager& undo = *window->document->GetUndoManager();
    ASSERT_EQ(undo.GetCount(), 1) << page->ResultLine().toStdString();
    // Copies written by the engine: the document stays bound to its pages, and undo and redo
    // follow the engine's records of the edits unless the document was saved before.
    int copies = 0;
    const auto copy = [&] {
        const std::filesystem::path file = window->file.parent_path() / ("copy-" + std::to_string(++copies) + ".pdf");
        IPDF_Creator* creator = PDSDK_NewCreator();
        EXPECT_TRUE(creator->Attach(window->document->GetPDFDocument(), 0));
        EXPECT_EQ(creator->SaveToFile(file.c_str(), nullptr, nullptr), kSaveDone);
        creator->Release();
        return file;
    };
    const std::string replaced = pelcaro_test::PageText(copy(), 1);
    // A paragraph may wrap its lines anew; every word keeps its spaces.
    EXPECT_EQ(Words(replaced), Words(Replaced(plain, r.word, r.by, r.all)));
    if (r.saveBefore) {
        ASSERT_EQ(window->document->Save(), 1);
        EXPECT_EQ(pelcaro_test::PageText(window->file, 1), replaced);
    }
    undo.Undo();
    EXPECT_EQ(Layout(copy()), layout);
    undo.Redo();
    EXPECT_EQ(pelcaro_test::PageText(copy(), 1), replaced);
    EXPECT_TRUE(told.empty()) << told.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Typeset, TypesetReplaceTest,
                         ::testing::Values(TypesetReplacement{"OneSameLength", "blind", "bnild", false, false},
                                           TypesetReplacement{"OneSameLengthSaved", "blind", "bnild", false, true},
                                           TypesetReplacement{"AllLonger", "blind", "blinder", true, false},
                                           TypesetReplacement{"OneLonger", "text", "texts", false, false},
                                           TypesetReplacement{"AllSameLength", "blind", "bnild", true, false},
                                           TypesetReplacement{"AllShorter", "some", "any", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
