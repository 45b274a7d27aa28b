// Typing into a paragraph of a shown page as the user sees it: characters come out in the order
// typed where a line wraps, each key's text is on the page the moment the view is drawn, and a
// double-clicked word is replaced by what is typed.
#include <QImage>
#include <QMouseEvent>

#include <regex>
#include <sstream>
#include <string>

#include "IPDF_Font.h"
#include "edit_view_fixture.h"
#include "support/tool_run.h"

namespace edit_test {
namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kGoogleDoc[] = "011-google-doc-document/google-doc-document.pdf";
constexpr char16_t kFirstWords[] = u"Hello";
// After "Hello, ".
constexpr int kAfterFirstWord = 7;

class EditParaTypingTest : public EditViewTest {
protected:
    // Opens the four pages in the paragraph tool and clicks the caret into the first paragraph.
    IPDF_Paragraph* ClickIntoFirstParagraph() {
        Open(kFourPages);
        EditAll();
        IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
        EXPECT_TRUE(paragraph);
        if (!paragraph)
            return nullptr;
        Click(CaretPoint(paragraph, kAfterFirstWord));
        EXPECT_EQ(Tool().State().paragraph, paragraph);
        return paragraph;
    }
    // The first paragraph with the caret at the end of its first line, which is not its last;
    // null when the caret cannot be put there.
    IPDF_Paragraph* CaretAtFirstLineEnd() {
        IPDF_Paragraph* paragraph = ClickIntoFirstParagraph();
        if (!paragraph)
            return nullptr;
        Key(Qt::Key_End);
        const bool notLast = Tool().State().caret < paragraph->GetCharCount() - 1;
        EXPECT_TRUE(notLast) << "the first line is the last";
        return notLast ? paragraph : nullptr;
    }
    // The format at the caret where Enter is pressed.
    struct CaretFormat {
        std::u16string face;
        float size = 0;
        uint32_t colour = 0;
    };
    // The first paragraph with an empty line made by Enter at the end of its first line, the
    // caret on it; format gets the format at the caret before Enter. Null when that fails.
    IPDF_Paragraph* NewLineAfterFirstLine(CaretFormat& format) {
        IPDF_Paragraph* paragraph = CaretAtFirstLineEnd();
        if (!paragraph || !paragraph->GetFont(Tool().State().caret))
            return nullptr;
        const int lineEnd = Tool().State().caret;
        format = {paragraph->GetFont(lineEnd)->GetPsName(), paragraph->GetFontSize(lineEnd),
                  paragraph->GetColor(lineEnd)};
        Key(Qt::Key_Return);
        EXPECT_GT(Tool().State().caret, lineEnd);
        return paragraph;
    }
    // The characters before the places first to last are in the format.
    static void ExpectFormat(IPDF_Paragraph* paragraph, int first, int last, const CaretFormat& format) {
        for (int at = first; at <= last; ++at) {
            SCOPED_TRACE(at);
            IPDF_Font* font = paragraph->GetFont(at);
            ASSERT_TRUE(font);
            EXPECT_EQ(std::u16string(font->GetPsName()), format.face);
            EXPECT_FLOAT_EQ(paragraph->GetFontSize(at), format.size);
            EXPECT_EQ(paragraph->GetColor(at), format.colour);
        }
    }
    // The paragraph's text without its line breaks.
    static std::string Flat(IPDF_Paragraph* paragraph) {
        std::string flat;
        for (const char c : std::string(paragraph->GetTextUtf8(-1, -1))) {
            if (c != '\r' && c != '\n')
                flat += c;
        }
        return flat;
    }
    // What pdffonts lists for page 1 of the saved file.
    std::string SavedPageFonts() {
        std::string fonts;
        EXPECT_EQ(pelcaro_test::RunTool({"pdffonts", "-f", "1", "-l", "1", SavedPath()}, &fonts), 0);
        return fonts;
    }
    // Every font pdffonts lists carries its program (a standard face without one says "no");
    // the number of fonts listed.
    static int ExpectEveryFontEmbedded(const std::string& fonts) {
        const size_t header = fonts.find("emb");
        EXPECT_NE(header, std::string::npos) << fonts;
        if (header == std::string::npos)
            return 0;
        const size_t column = header - fonts.rfind('\n', header) - 1;
        std::istringstream rows(fonts);
        std::string row;
        int listed = 0;
        while (std::getline(rows, row)) {
            if (row.size() <= column + 3 || row.starts_with("name") || row.starts_with("---"))
                continue;
            EXPECT_EQ(row.substr(column, 3), "yes") << row;
            ++listed;
        }
        return listed;
    }
    // Two presses in quick succession at one point, as the system sends them.
    void DoubleClick(QPoint at) {
        const ulong time = 1u << 30;
        const auto send = [&](QEvent::Type type, ulong when) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), QPointF(view_->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
            event.setTimestamp(when);
            QCoreApplication::sendEvent(view_.get(), &event);
        };
        send(QEvent::MouseButtonPress, time);
        send(QEvent::MouseButtonRelease, time + 50);
        send(QEvent::MouseButtonDblClick, time + 100);
        send(QEvent::MouseButtonRelease, time + 150);
    }
    // The view as drawn now, inside the paragraph's box.
    QImage Shown(IPDF_Paragraph* paragraph) {
        QCoreApplication::processEvents();
        float quad[8];
        paragraph->GetBBox(quad);
        const IntRect box = Item()->PageToDeviceRect(FloatRect{quad[0], quad[1], quad[2], quad[5]});
        return view_->grab().toImage().copy(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)));
    }
};

// At the end of a full line the first character wraps to the next line; the ones after it
// follow it there, in the order typed.
TEST_F(EditParaTypingTest, TextTypedAtTheEndOfAFullLineKeepsItsOrder) {
    PELCARO_REQUIRE_CORPUS();
    IPDF_Paragraph* paragraph = CaretAtFirstLineEnd();
    ASSERT_TRUE(paragraph);
    Type(QStringLiteral("7 8 9"));
    const std::string text = Flat(paragraph);
    EXPECT_NE(text.find("7 8 9"), std::string::npos) << text;
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_NE(SavedText().find("7 8 9"), std::string::npos) << SavedText();
}

// Each key's character is seen on the page at once, not only after the next key.
TEST_F(EditParaTypingTest, EachTypedCharacterIsSeenOnThePageAtOnce) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages);
    view_->show();
    QCoreApplication::processEvents();
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    Click(CaretPoint(paragraph, kAfterFirstWord));
    QImage before = Shown(paragraph);
    // As the keyboard sends them: each key with its own code (Qt's codes of letters, digits and
    // the space bar are their upper-case characters).
    for (const QChar key : QStringLiteral("Q1 Q2")) {
        SCOPED_TRACE(QString(key).toStdString());
        Key(key.toUpper().unicode(), QString(key));
        const QImage after = Shown(paragraph);
        EXPECT_NE(after, before);
        before = after;
    }
}

// A double click on a word of the pdfTeX paragraph (its words stand apart by gaps, not by space
// characters) selects that word alone; what is typed replaces it in the paragraph's own font,
// and the saved page reads as before but for the new word.
TEST_F(EditParaTypingTest, ADoubleClickSelectsOneWordAndTypingReplacesItInThePagesFont) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages);
    std::string before;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-enc", "UTF-8", "-f", "1", "-l", "1", SavedPath(), "-"}, &before),
              0);
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    const int word = static_cast<int>(std::u16string(paragraph->GetText(-1, -1)).find(u"meaning"));
    ASSERT_GE(word, 0);
    DoubleClick(CaretPoint(paragraph, word + 3));
    const ParaEditState& state = Tool().State();
    ASSERT_TRUE(state.HasSelection());
    EXPECT_EQ(std::u16string(paragraph->GetText(state.SelectionStart(), state.SelectionEnd())), u"meaning");

    Type(QStringLiteral("purpose"));
    ASSERT_EQ(document_->Save(), 1);
    std::string after;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-enc", "UTF-8", "-f", "1", "-l", "1", SavedPath(), "-"}, &after), 0);
    std::string expected = before;
    expected.replace(expected.find("meaning"), 7, "purpose");
    EXPECT_EQ(after, expected);
    std::string fonts;
    ASSERT_EQ(pelcaro_test::RunTool({"pdffonts", "-f", "1", "-l", "1", SavedPath()}, &fonts), 0);
    EXPECT_NE(fonts.find("CMR10"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Helvetica"), std::string::npos) << fonts;
}

// Enter at the end of a line starts an empty line that goes on in the font, size and colour at
// the caret: text typed there is in the page's own font (its subset has the letters), and the
// saved page uses no font without its program (the blank, which the font lacks, is written
// in an embedded subset of an installed face).
TEST_F(EditParaTypingTest, ALineAddedWithEnterGoesOnInTheFormatAtTheCaret) {
    PELCARO_REQUIRE_CORPUS();
    CaretFormat format;
    IPDF_Paragraph* paragraph = NewLineAfterFirstLine(format);
    ASSERT_TRUE(paragraph);
    const int lineStart = Tool().State().caret;
    Type(QStringLiteral("the end"));
    ASSERT_NE(std::string(paragraph->GetTextUtf8(-1, -1)).find("the end"), std::string::npos);
    ExpectFormat(paragraph, lineStart + 1, lineStart + 3, format);
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
    ExpectEveryFontEmbedded(SavedPageFonts());
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-f", "1", "-l", "1", SavedPath(), "-"}, &text), 0);
    EXPECT_NE(text.find("the end"), std::string::npos) << text;
}

// The page's TeX font has no space: a typed blank goes in a stand-in font, and the word after
// it goes on in the font at the caret.
TEST_F(EditParaTypingTest, AfterABlankTheFontLacksTypingGoesOnInTheFontAtTheCaret) {
    PELCARO_REQUIRE_CORPUS();
    CaretFormat format;
    IPDF_Paragraph* paragraph = NewLineAfterFirstLine(format);
    ASSERT_TRUE(paragraph);
    Type(QStringLiteral("the end"));
    const int caret = Tool().State().caret;
    ExpectFormat(paragraph, caret - 2, caret, format);
}

// Text typed just before the first word of an indented line goes in at the caret, in the size and
// colour of the word, and the word moves along: on the saved page the new word stands where the
// old one started and the old one after it, neither over the other.
TEST_F(EditParaTypingTest, TextTypedBeforeTheFirstWordPushesTheWordAlong) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages);
    EditAll();
    IPDF_Paragraph* paragraph = ParagraphStarting(kFirstWords);
    ASSERT_TRUE(paragraph);
    int first = 0;
    while (first < paragraph->GetCharCount() && std::u16string(paragraph->GetText(first, first + 1)) != u"H")
        ++first;
    ASSERT_LT(first, paragraph->GetCharCount());
    const CaretFormat format{{}, paragraph->GetFontSize(first), paragraph->GetColor(first)};
    EXPECT_TRUE(paragraph->GetFont(first)) << "the caret before the first word has the word's font";
    float top[2];
    float bottom[2];
    paragraph->GetCaretPoints(first, top, bottom);
    const float wordStart = bottom[0];
    // The places of the indent stand before the word, not over it.
    for (int at = 1; at < first; ++at) {
        paragraph->GetCaretPoints(at, top, bottom);
        EXPECT_LT(bottom[0], wordStart) << at;
    }
    Click(CaretPoint(paragraph, first));
    ASSERT_EQ(Tool().State().caret, first);

    Type(QStringLiteral("New "));
    EXPECT_EQ(Flat(paragraph).substr(0, 10), "New Hello,");
    const int caret = Tool().State().caret;
    for (int at = caret - 3; at <= caret; ++at) {
        SCOPED_TRACE(at);
        EXPECT_FLOAT_EQ(paragraph->GetFontSize(at), format.size);
        EXPECT_EQ(paragraph->GetColor(at), format.colour);
    }
    ASSERT_EQ(document_->Save(), 1);
    std::string boxes;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", SavedPath(), "-"}, &boxes), 0);
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(boxes, m, word)) << boxes;
    EXPECT_EQ(m[3], "New");
    EXPECT_NEAR(std::stod(m[1]), wordStart, 0.5);
    const double newEnd = std::stod(m[2]);
    const std::string rest = m.suffix();
    ASSERT_TRUE(std::regex_search(rest, m, word)) << boxes;
    EXPECT_EQ(m[3], "Hello,");
    EXPECT_GE(std::stod(m[1]), newEnd) << boxes.substr(0, 600);
}

// Characters the paragraph's font lacks (its subset holds no "z", "Q" or "@") go into an
// installed face embedded and cut down to them, the others into the paragraph's own font: the
// saved page reads what was typed, and every font on it carries its program, so that every
// reader draws it as typed.
TEST_F(EditParaTypingTest, CharactersThePagesFontLacksGoIntoAnEmbeddedFace) {
    PELCARO_REQUIRE_CORPUS();
    const struct {
        const char* file;
        std::u16string words;
        QString typed;
        const char* read;
    } cases[] = {
        {kFourPages, kFirstWords, QStringLiteral(" Quiz@"), "Quiz@"},
        {kWriterPage, u"Lorem", QStringLiteral("Qwerty"), "Qwerty"},
        {kGoogleDoc, u"Example", QStringLiteral(" Qwz!"), "Qwz!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (document_)
            services_.host.FireDocClosing(document_.get());
        Open(c.file);
        EditAll();
        IPDF_Paragraph* paragraph = ParagraphStarting(c.words);
        ASSERT_TRUE(paragraph);
        Click(CaretPoint(paragraph, static_cast<int>(c.words.size())));
        IPDF_Font* own = paragraph->GetFont(Tool().State().caret);
        ASSERT_TRUE(own);
        Type(c.typed);
        EXPECT_NE(Flat(paragraph).find(c.read), std::string::npos) << Flat(paragraph);
        ASSERT_EQ(document_->Save(), 1);
        EXPECT_EQ(QpdfCheck(), 0);
        EXPECT_NE(SavedText().find(c.read), std::string::npos) << SavedText();
        const std::string fonts = SavedPageFonts();
        EXPECT_GT(ExpectEveryFontEmbedded(fonts), 1) << "the page's font and the face of what it lacks: " << fonts;
    }
}

// Ctrl+A in a paragraph and typing replaces its whole text in the style of its first character:
// the pdfTeX paragraph's own font at its size, not a standard face at 12 points.
TEST_F(EditParaTypingTest, TypingOverTheWholeParagraphKeepsItsFirstCharactersStyle) {
    PELCARO_REQUIRE_CORPUS();
    IPDF_Paragraph* paragraph = ClickIntoFirstParagraph();
    ASSERT_TRUE(paragraph);
    const CaretFormat format{paragraph->GetFont(1)->GetPsName(), paragraph->GetFontSize(1), paragraph->GetColor(1)};
    Key(Qt::Key_A, QString(), Qt::ControlModifier);
    ASSERT_TRUE(Tool().State().HasSelection());
    Type(QStringLiteral("Hello"));
    EXPECT_EQ(Flat(paragraph), "Hello");
    ExpectFormat(paragraph, 1, 5, format);
    ASSERT_EQ(document_->Save(), 1);
    EXPECT_EQ(QpdfCheck(), 0);
    ExpectEveryFontEmbedded(SavedPageFonts());
}

}  // namespace
}  // namespace edit_test
