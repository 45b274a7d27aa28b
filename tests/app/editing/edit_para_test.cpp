// The paragraph tool as a user drives it: a click places the caret, typed and deleted text is
// one undo step each and reaches the saved file whichever way the paragraph is left.
#include <QImage>
#include <QComboBox>
#include <QToolButton>

#include <functional>
#include <vector>

#include "IPDF_Font.h"
#include "base/host/AppHostCore.h"
#include "editing/PageContentCommit.h"
#include "editing/SurrogateJoiner.h"
#include "edit_view_fixture.h"

namespace edit_test {
namespace {

constexpr char16_t kFirstWords[] = u"Lorem ipsum dolor";
// After "Lorem ".
constexpr int kAfterFirstWord = 6;

class EditParaTest : public EditViewTest {
protected:
    // Clicks the caret into the first paragraph after its first word.
    IPDF_Paragraph* ClickAfterFirstWord() {
        IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
        EXPECT_TRUE(paragraph);
        if (!paragraph)
            return nullptr;
        Click(CaretPoint(paragraph, kAfterFirstWord));
        EXPECT_EQ(Tool().State().paragraph, paragraph);
        EXPECT_EQ(Tool().State().caret, kAfterFirstWord);
        return paragraph;
    }
    std::u16string Text(IPDF_Paragraph* paragraph) { return paragraph->GetText(-1, -1); }
    // Opens the page in the paragraph tool and selects "ipsum" with a click and a shift-click;
    // the bar is open.
    IPDF_Paragraph* SelectSecondWord() {
        Open();
        EditAll();
        IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
        EXPECT_TRUE(paragraph);
        if (!paragraph)
            return nullptr;
        Click(CaretPoint(paragraph, kAfterFirstWord));
        Click(CaretPoint(paragraph, 11), Qt::ShiftModifier);
        EXPECT_TRUE(Tool().FormatBar());
        return Tool().FormatBar() ? paragraph : nullptr;
    }
};

// A choice of the format bar and how the word after the caret place 8 shows it.
struct FormatChoice {
    const char* name;
    std::function<void(TextFormatBar&)> choose;
    std::function<bool(IPDF_Paragraph*)> changed;
};

std::vector<FormatChoice> FormatChoices() {
    return {
        {"size 24", [](TextFormatBar& bar) { emit bar.SizeBox()->activated(bar.SizeBox()->findData(24.0f)); },
         [](IPDF_Paragraph* p) { return p->GetFontSize(8) == 24.0f; }},
        {"red", [](TextFormatBar& bar) { bar.ChooseColour(0xFFFF0000); },
         [](IPDF_Paragraph* p) { return p->GetColor(8) == 0xFFFF0000u; }},
        {"centred", [](TextFormatBar& bar) { bar.AlignButton(1)->click(); },
         [](IPDF_Paragraph* p) { return p->GetAlignment(8) == 1; }},
    };
}

// Each way of leaving the paragraph, after typing or after deleting only.
struct LeaveCase {
    const char* name;
    std::function<void(AppHostCore&, PdfDocument&)> leave;
    // Saving writes the page and keeps the caret where it is.
    bool closesParagraph;
};

TEST_F(EditParaTest, EditsReachTheSavedFileWhicheverWayTheParagraphIsLeft) {
    PELCARO_REQUIRE_CORPUS();
    const LeaveCase ways[] = {
        {"another tool", [](AppHostCore& host, PdfDocument&) { host.SetCurrentToolByName("Hand", 1); }, true},
        {"another window", [](AppHostCore& host, PdfDocument& d) { host.FireDocDeactivated(&d); }, true},
        {"closing", [](AppHostCore& host, PdfDocument& d) { host.FireDocClosing(&d); }, true},
        {"saving", [](AppHostCore&, PdfDocument&) {}, false},
    };
    for (const bool deleteOnly : {false, true}) {
        for (const LeaveCase& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (deleteOnly ? ", deleted only" : ", typed"));
            Open();
            EditAll();
            IPDF_Paragraph* paragraph = ClickAfterFirstWord();
            ASSERT_TRUE(paragraph);
            if (deleteOnly)
                Key(Qt::Key_Delete);
            else
                Type(QStringLiteral("Zq"));
            EXPECT_TRUE(document_->IsModified());
            EXPECT_NE(Item()->GetChangeFlags() & page_change::kAny, 0);
            const int steps = document_->GetUndoManager()->GetCount();
            way.leave(services_.host, *document_);
            // Leaving writes the page and lets the paragraph go; the edit stays one undo step
            // and the document stays modified.
            if (way.closesParagraph) {
                EXPECT_FALSE(Tool().State().paragraph);
                EXPECT_EQ(Item()->GetChangeFlags() & page_change::kAny, 0);
            }
            EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps);
            EXPECT_TRUE(document_->IsModified());
            ASSERT_EQ(document_->Save(), 1);
            EXPECT_EQ(Item()->GetChangeFlags() & page_change::kAny, 0);
            const std::string text = SavedText();
            EXPECT_NE(text.find(deleteOnly ? "Lorem psum dolor" : "Lorem Zqipsum dolor"), std::string::npos) << text;
            EXPECT_EQ(QpdfCheck(), 0);
            TearDown();
        }
    }
}

// Characters typed one after another are one step until the caret moves or another key edits;
// each other key is one more. One undo takes the last step back whole and redo brings it again;
// undoing every step gives the text back and the document as it was.
TEST_F(EditParaTest, CharactersTypedInARowAreOneUndoStep) {
    PELCARO_REQUIRE_CORPUS();
    const struct {
        const char* what;
        std::function<void()> keys;
        int steps;
        const char16_t* after;
    } cases[] = {
        {"a word", [this] { Type(QStringLiteral("Zq ")); }, 1, u"Lorem Zq ipsum"},
        {"Backspace and Delete after typing",
         [this] {
             Type(QStringLiteral("ab"));
             Key(Qt::Key_Backspace);
             Key(Qt::Key_Delete);
         },
         3, u"Lorem apsum"},
        {"a caret move between",
         [this] {
             Type(QStringLiteral("ab"));
             Key(Qt::Key_Left);
             Type(QStringLiteral("c"));
         },
         2, u"Lorem acbipsum"},
        {"a line break between",
         [this] {
             Type(QStringLiteral("ab"));
             Key(Qt::Key_Return);
             Type(QStringLiteral("c"));
         },
         3, nullptr},
        {"a click between",
         [this] {
             Type(QStringLiteral("ab"));
             IPDF_Paragraph* paragraph = Tool().State().paragraph;
             Click(CaretPoint(paragraph, kAfterFirstWord));
             Type(QStringLiteral("c"));
         },
         2, u"Lorem cabipsum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        EditAll();
        IPDF_Paragraph* paragraph = ClickAfterFirstWord();
        ASSERT_TRUE(paragraph);
        const std::u16string original = Text(paragraph);
        UndoManager& undo = *document_->GetUndoManager();
        const int before = undo.GetPosition();
        c.keys();
        ASSERT_TRUE(Tool().State().paragraph);
        const std::u16string typed = Text(Tool().State().paragraph);
        if (c.after) {
            EXPECT_TRUE(typed.starts_with(c.after)) << QString::fromStdU16String(typed).toStdString();
        }
        EXPECT_EQ(undo.GetPosition(), before + c.steps);
        view_->OnEditUndo();
        view_->OnEditRedo();
        ASSERT_TRUE(ParagraphStarting(u"Lorem"));
        EXPECT_EQ(Text(ParagraphStarting(u"Lorem")), typed);
        for (int i = 0; i < c.steps; ++i)
            view_->OnEditUndo();
        ASSERT_TRUE(ParagraphStarting(kFirstWords));
        EXPECT_EQ(Text(ParagraphStarting(kFirstWords)), original);
        EXPECT_FALSE(document_->IsModified());
        TearDown();
    }
}

TEST(SurrogateJoinerTest, PairsBecomeOneCharacterAndStrayHalvesAreDropped) {
    const struct {
        std::vector<uint32_t> units;
        std::vector<char32_t> typed;
    } cases[] = {
        {{0x41}, {0x41}},
        {{0x4E2D}, {0x4E2D}},
        {{0xD842, 0xDFB7}, {0x20BB7}},
        {{0xD83D, 0xDE00, 0x61}, {0x1F600, 0x61}},
        {{0xDFB7, 0x61}, {0x61}},
        {{0xD842, 0x61, 0xDFB7}, {0x61}},
    };
    for (const auto& c : cases) {
        SurrogateJoiner joiner;
        std::vector<char32_t> typed;
        for (const uint32_t unit : c.units) {
            if (const auto character = joiner.Feed(unit))
                typed.push_back(*character);
        }
        EXPECT_EQ(typed, c.typed);
    }
}

TEST_F(EditParaTest, ChineseIsTypedInAnInstalledFaceAndAPairIsNeverTypedInHalves) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    EditAll();
    IPDF_Paragraph* paragraph = ClickAfterFirstWord();
    ASSERT_TRUE(paragraph);
    // U+20BB7 comes as a high and a low surrogate in one key event: it is typed whole when a
    // font can show it and not at all otherwise, never as two halves.
    Type(QString::fromUcs4(U"\U00020BB7\u4E2D"));
    const std::u16string typed = Text(paragraph);
    EXPECT_TRUE(typed.starts_with(u"Lorem \u4E2Dipsum") || typed.starts_with(u"Lorem \U00020BB7\u4E2Dipsum"))
        << QString::fromStdU16String(typed).toStdString();
    for (const char16_t unit : typed.substr(0, 8))
        EXPECT_FALSE(unit >= 0xD800 && unit <= 0xDFFF && typed.find(u"\U00020BB7") == std::u16string::npos);
    ASSERT_EQ(document_->Save(), 1);
    const std::string text = SavedText();
    EXPECT_NE(text.find("\xE4\xB8\xAD"
                        "ipsum"),
              std::string::npos)
        << text;
    EXPECT_EQ(QpdfCheck(), 0);
}

TEST_F(EditParaTest, ABackwardSelectionIsDeletedWhole) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    // From after "ipsum" back to after "Lorem ": the caret ends before the anchor.
    Click(CaretPoint(paragraph, 11));
    Click(CaretPoint(paragraph, kAfterFirstWord), Qt::ShiftModifier);
    ASSERT_LT(Tool().State().caret, Tool().State().anchor);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Text(paragraph).starts_with(u"Lorem  dolor"))
        << QString::fromStdU16String(Text(paragraph)).toStdString();
    EXPECT_EQ(Tool().State().caret, kAfterFirstWord);
}

TEST_F(EditParaTest, BoldFromTheBarChangesTheSelectedWordAsOneStep) {
    PELCARO_REQUIRE_CORPUS();
    IPDF_Paragraph* paragraph = SelectSecondWord();
    ASSERT_TRUE(paragraph);
    TextFormatBar* bar = Tool().FormatBar();
    ASSERT_FALSE(paragraph->IsBold(8));
    const int steps = document_->GetUndoManager()->GetCount();
    bar->BoldButton()->click();
    EXPECT_TRUE(paragraph->IsBold(8));
    EXPECT_FALSE(paragraph->IsBold(13));
    EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
    view_->OnEditUndo();
    ASSERT_TRUE(ParagraphStarting(kFirstWords));
    EXPECT_FALSE(ParagraphStarting(kFirstWords)->IsBold(8));
}

TEST_F(EditParaTest, AddTextPlacesANewBoxAtTheClickThatTypingFills) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Choose(EditParagraphTool::kName, EditParagraphTool::kActivateAddText);
    EXPECT_EQ(Tool().GetSubMode(), 1);
    Click(At(100, 300));
    ASSERT_TRUE(Tool().State().paragraph);
    EXPECT_EQ(Tool().GetSubMode(), 0);
    Type(QStringLiteral("Hello box"));
    EXPECT_EQ(std::u16string(Tool().State().paragraph->GetText(-1, -1)), u"Hello box");
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_NE(SavedText().find("Hello box"), std::string::npos) << SavedText();
    EXPECT_EQ(QpdfCheck(), 0);
}

TEST_F(EditParaTest, DeleteInAnEmptyNewBoxTakesTheBoxAway) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Choose(EditParagraphTool::kName, EditParagraphTool::kActivateAddText);
    const int paragraphs = Item()->GetStructAnalyser()->CountParagraphs();
    Click(At(100, 300));
    ASSERT_TRUE(Tool().State().paragraph);
    ASSERT_EQ(Item()->GetStructAnalyser()->CountParagraphs(), paragraphs + 1);
    Key(Qt::Key_Delete);
    EXPECT_FALSE(Tool().State().paragraph);
    EXPECT_EQ(Item()->GetStructAnalyser()->CountParagraphs(), paragraphs);
}

// The bar of a new box shows what typing puts in: the new-text size before the first
// character, then the face and size the typed text got, as a click into that text shows them.
TEST_F(EditParaTest, TheBarOfANewBoxShowsTheFormatOfWhatIsTyped) {
    PELCARO_REQUIRE_CORPUS();
    Open();
    Choose(EditParagraphTool::kName, EditParagraphTool::kActivateAddText);
    Click(At(100, 300));
    ASSERT_TRUE(Tool().FormatBar());
    EXPECT_EQ(Tool().FormatBar()->State().size, EditParagraphTool::kNewTextSize);
    Type(QStringLiteral("Hi"));
    ASSERT_TRUE(Tool().FormatBar());
    const TextFormatShown typed = Tool().FormatBar()->State();
    IPDF_Paragraph* box = Tool().State().paragraph;
    ASSERT_TRUE(box);
    EXPECT_EQ(typed.size, box->GetFontSize(0));
    EXPECT_EQ(typed.size, EditParagraphTool::kNewTextSize);
    const QPoint end = CaretPoint(box, Tool().State().caret);
    // Away and back: the bar is filled afresh from the text at the caret.
    Click(At(400, 150));
    Click(end);
    ASSERT_EQ(Tool().State().paragraph, box);
    ASSERT_TRUE(Tool().FormatBar());
    EXPECT_FALSE(typed.fontName.isEmpty());
    EXPECT_EQ(typed.fontName, Tool().FormatBar()->State().fontName);
    EXPECT_EQ(typed.size, Tool().FormatBar()->State().size);
}

// Each choice of the bar on a selected word, what it changes there, and that undo takes it back.
TEST_F(EditParaTest, SizeColourAndAlignmentFromTheBarAreOneStepEach) {
    PELCARO_REQUIRE_CORPUS();
    const std::vector<FormatChoice> choices = FormatChoices();
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name);
        IPDF_Paragraph* paragraph = SelectSecondWord();
        ASSERT_TRUE(paragraph);
        ASSERT_FALSE(choice.changed(paragraph));
        const int steps = document_->GetUndoManager()->GetCount();
        choice.choose(*Tool().FormatBar());
        EXPECT_TRUE(choice.changed(paragraph));
        EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
        view_->OnEditUndo();
        ASSERT_TRUE(ParagraphStarting(kFirstWords));
        EXPECT_FALSE(choice.changed(ParagraphStarting(kFirstWords)));
        view_->OnEditRedo();
        EXPECT_TRUE(choice.changed(ParagraphStarting(kFirstWords)));
        ASSERT_EQ(document_->Save(), 1);
        EXPECT_EQ(QpdfCheck(), 0);
        TearDown();
    }
}

// Saving reads the file back in under the pages, where the paragraphs are found anew: a text
// change made before the save cannot be replayed on them. Its step is let go, so Undo never
// silently does nothing, and the user is told why; the saved text stays as edited.
TEST_F(EditParaTest, ASaveLetsGoOfTextStepsItCannotReplayAndSaysSo) {
    PELCARO_REQUIRE_CORPUS();
    // Size and colour, which the word itself carries on the saved page; the alignment is a
    // guess of the analysis when the page is read again.
    std::vector<FormatChoice> choices = FormatChoices();
    choices.pop_back();
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name);
        ASSERT_TRUE(SelectSecondWord());
        UndoManager* undo = document_->GetUndoManager();
        const int before = undo->GetPosition();
        choice.choose(*Tool().FormatBar());
        ASSERT_EQ(undo->GetPosition(), before + 1);
        ASSERT_EQ(document_->Save(), 1);
        const auto* tip = view_->findChild<QWidget*>(QStringLiteral("UndoEndsAtSaveTip"));
        EXPECT_EQ(undo->GetPosition(), before);
        ASSERT_TRUE(tip);
        EXPECT_FALSE(tip->isHidden());
        ASSERT_TRUE(ParagraphStarting(kFirstWords));
        EXPECT_TRUE(choice.changed(ParagraphStarting(kFirstWords)));
        EXPECT_EQ(QpdfCheck(), 0);
        TearDown();
    }
}

// The note comes with the first save that lets go of steps; later ones in the same document
// let their steps go without saying it again.
TEST_F(EditParaTest, TheUndoEndsAtSaveNoteComesOncePerDocument) {
    PELCARO_REQUIRE_CORPUS();
    const std::vector<FormatChoice> choices = FormatChoices();
    ASSERT_TRUE(SelectSecondWord());
    UndoManager* undo = document_->GetUndoManager();
    const int before = undo->GetPosition();
    for (const FormatChoice& choice : {choices[0], choices[1]}) {
        SCOPED_TRACE(choice.name);
        IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
        ASSERT_TRUE(paragraph);
        Click(CaretPoint(paragraph, kAfterFirstWord));
        Click(CaretPoint(paragraph, 11), Qt::ShiftModifier);
        ASSERT_TRUE(Tool().FormatBar());
        choice.choose(*Tool().FormatBar());
        ASSERT_EQ(undo->GetPosition(), before + 1);
        ASSERT_EQ(document_->Save(), 1);
        EXPECT_EQ(undo->GetPosition(), before);
        EXPECT_EQ(view_->findChildren<QWidget*>(QStringLiteral("UndoEndsAtSaveTip")).size(), 1);
    }
}

}  // namespace
}  // namespace edit_test
