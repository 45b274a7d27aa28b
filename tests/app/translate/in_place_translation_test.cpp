// Pages rewritten in another language, read back with pdftotext: what the request holds,
// where the translated lines stand, and what an incomplete or failed answer leaves.
#include <QString>

#include <QRegularExpression>

#include <cmath>
#include <set>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "support/engine_handles.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "translate-compare/translate/InPlaceTranslation.h"
#include "translate_fixture.h"

namespace {

namespace fs = std::filesystem;
using pelcaro_test::Released;

// A one-line paragraph "Hello" and, below it, a paragraph of two lines.
std::string TwoParagraphs() {
    pelcaro_test::TestPage page;
    // The third value is the size in points and the second the baseline, measured from the bottom
    // of the page. The gap of 120 points between 720 and 600 starts a new paragraph, while the 14
    // points between 600 and 586 are ordinary line spacing at size 12, so those two lines stay
    // together.
    page.texts = {{72, 720, 12, "Hello"}, {72, 600, 12, "Line one"}, {72, 586, 12, "Line two"}};
    return pelcaro_test::PdfBuilder().AddPage(page).Bytes();
}

// Applies the pairs in order, each to the result of the one before. The search goes on behind the
// inserted text, so a replacement that contains its own source word is not replaced again. A
// source word must not be empty: an empty one matches at any position and the loop would not end.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& words) {
    for (const auto& [from, to] : words)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

class InPlaceTranslation : public TranslateFixture {
protected:
    // Writes the two-paragraph file and opens its first page. The checks are EXPECT because
    // gtest's ASSERT returns from the function, which a constructor does not allow; a test that
    // dereferences the page has to check it itself.
    InPlaceTranslation() : folder(pelcaro_test::NewTempFolder("in-place")) {
        source = folder / "source.pdf";
        pelcaro_test::WriteFile(source, TwoParagraphs());
        document.reset(PDSDK_NewDocument());
        EXPECT_EQ(document->LoadFromFile(source.c_str(), 0), kLoadSuccess);
        page.reset(document->LoadPage(0));
    }

    // The same document is passed in both document places, so the page that is read is also the
    // page that is rewritten. The tests expect 1 when the service answered and 0 otherwise, with
    // the service's message in error. Key 13 reaches the service as "fr".
    int Translate(int languageKey = 13) {
        return translate::TranslateParagraphsInPlace(Ai(), nullptr, document.get(), 0, document.get(), page.get(), 7, 0,
                                                     languageKey, &error);
    }

    // Writes the document as it now stands in memory to a new file in the test's folder.
    // source.pdf is not overwritten, so its word positions can still be read after a translation.
    fs::path Saved(const std::string& name) {
        Released<IPDF_Creator> creator(PDSDK_NewCreator());
        EXPECT_TRUE(creator->Attach(document.get(), 12));
        const fs::path file = folder / name;
        EXPECT_EQ(creator->SaveToFile(file.c_str(), nullptr, nullptr), kSaveDone);
        return file;
    }

    // Gives the first match or null. The pointer refers into the caller's vector, so that vector
    // has to be a named variable that outlives it, not a temporary.
    static const PlacedWord* Find(const std::vector<PlacedWord>& words, const std::string& text) {
        for (const PlacedWord& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }

    fs::path folder;
    fs::path source;
    // Declared before page because members are destroyed in reverse order: the page goes first,
    // then the document it was loaded from.
    pelcaro_test::DocumentPtr document;
    Released<IPDF_Page> page;
    QString error;
};

TEST_F(InPlaceTranslation, TheRequestMarksEveryParagraphAndEveryLine) {
    ASSERT_TRUE(page);
    // Paragraphs are numbered from 0 with the marker in front of their text. The line marker
    // stands only between two lines, so the one-line "Hello" has none.
    EXPECT_EQ(translate::BuildPageRequestOf(*page), QStringLiteral("[P_0]Hello[P_1]Line one[R_T_N]Line two"));
}

TEST_F(InPlaceTranslation, TranslatedLinesStandWhereTheirSourceLinesStood) {
    // The fake service changes the words and leaves the markers alone, so the answer has the same
    // structure as the request.
    AnswerTranslations([](const std::string& text) {
        return Replaced(text, {{"Hello", "Bonjour"}, {"Line one", "Ligne un"}, {"Line two", "Ligne deux"}});
    });
    ASSERT_EQ(Translate(), 1) << error.toStdString();
    EXPECT_EQ(SentField("text"), "[P_0]Hello[P_1]Line one[R_T_N]Line two");
    EXPECT_EQ(SentField("mode"), "document");
    EXPECT_EQ(SentField("target_lang"), "fr");

    // Read after the translation, yet these are still the source positions, as the translation
    // changed only the document in memory.
    const std::vector<PlacedWord> before = WordsOnPage(source);
    const std::vector<PlacedWord> after = WordsOnPage(Saved("translated.pdf"));
    EXPECT_EQ(PageWords(folder / "translated.pdf"), "Bonjour Ligne un Ligne deux");
    // The last word of each line identifies it. "Line" would not do, since it occurs twice and
    // Find gives the first.
    const std::pair<const char*, const char*> moved[] = {{"Hello", "Bonjour"}, {"one", "un"}, {"two", "deux"}};
    for (const auto& [from, to] : moved) {
        const PlacedWord* was = Find(before, from);
        const PlacedWord* is = Find(after, to);
        ASSERT_TRUE(was && is) << from;
        const double lineHeight = was->yMax - was->yMin;
        EXPECT_LT(std::abs(is->yMin - was->yMin), lineHeight) << to;
        // 72 is the x at which the lines were placed. "un" and "deux" stand further right, so the
        // line's first word is measured instead. Wrapping the literal in std::string makes this a
        // comparison of text, not of addresses.
        EXPECT_LT(std::abs(Find(after, to == std::string("Bonjour") ? "Bonjour" : "Ligne")->xMin - 72), 2) << to;
    }
}

TEST_F(InPlaceTranslation, AParagraphTheAnswerLeavesOutKeepsItsSourceText) {
    // Paragraph 0's marker is missing; paragraph 1's text carries stray markers.
    AnswerTranslations([](const std::string&) { return "[P_1]Ligne [NL]un[P_]x[R_T_N]Ligne deux[P_7]"; });
    // One paragraph missing from the answer does not fail the call; the other is still rewritten.
    ASSERT_EQ(Translate(), 1) << error.toStdString();
    const std::string words = PageWords(Saved("partial.pdf"));
    // Position 0 means that "Hello" is still the first word on the page.
    EXPECT_EQ(words.find("Hello"), 0u) << words;
    EXPECT_NE(words.find("Ligne"), std::string::npos) << words;
    EXPECT_EQ(words.find('['), std::string::npos) << "no marker reaches the page: " << words;
    // "Ligne" does not contain "Line", so any hit here would be a source line left behind under
    // its translation.
    EXPECT_EQ(words.find("Line"), std::string::npos) << words;
}

TEST_F(InPlaceTranslation, AnEmptyTranslationKeepsTheParagraph) {
    // Paragraph 0 gets an empty text. Paragraph 1 gets an empty first line, for which the line
    // split yields no lines at all, so its second line is not written either and both source lines
    // stay.
    AnswerTranslations([](const std::string&) { return "[P_0][P_1][R_T_N]Ligne deux"; });
    // Still 1, although no paragraph changed: the result tells that the service answered, not that
    // text was replaced.
    ASSERT_EQ(Translate(), 1);
    EXPECT_EQ(PageWords(Saved("empty.pdf")), "Hello Line one Line two");
}

TEST_F(InPlaceTranslation, AFailingServiceLeavesThePageAsItWasWithItsError) {
    RefuseTranslations(503, "The translator is busy.");
    EXPECT_EQ(Translate(), 0);
    EXPECT_EQ(error, QStringLiteral("The translator is busy."));
    EXPECT_EQ(PageWords(Saved("failed.pdf")), "Hello Line one Line two");
}

TEST_F(InPlaceTranslation, AnotherKindOrAPageWithoutTextSendsNothing) {
    // An echo stands ready, so a request sent by mistake would get a usable answer and show up in
    // the recorded requests.
    AnswerTranslations([](const std::string& text) { return text; });
    // Only the kind differs from the fixture's call, 6 in place of 7; the page and its text are
    // the same.
    EXPECT_EQ(translate::TranslateParagraphsInPlace(Ai(), nullptr, document.get(), 0, document.get(), page.get(), 6, 0,
                                                    13, &error),
              0);
    pelcaro_test::TestPage blank;
    const fs::path empty = pelcaro_test::PdfBuilder().AddPage(blank).WriteTo(folder / "blank.pdf");
    pelcaro_test::DocumentPtr other(PDSDK_NewDocument());
    ASSERT_EQ(other->LoadFromFile(empty.c_str(), 0), kLoadSuccess);
    EXPECT_EQ(
        translate::TranslateParagraphsInPlace(Ai(), nullptr, other.get(), 0, other.get(), nullptr, 7, 0, 13, &error),
        0);
    // Covers both calls above, as the recorded requests are not cleared between them.
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(InPlaceTranslation, ChineseIsWrittenInAFaceThatHoldsIt) {
    AnswerTranslations([](const std::string& text) {
        // UTF-8 bytes written as escapes, so the strings do not depend on the encoding of this
        // source file.
        return Replaced(text, {{"Hello", "\xe4\xbd\xa0\xe5\xa5\xbd"},
                               {"Line one", "\xe7\xac\xac\xe4\xb8\x80"},
                               {"Line two", "\xe7\xac\xac\xe4\xba\x8c"}});
    });
    ASSERT_EQ(Translate(6), 1) << error.toStdString();
    EXPECT_EQ(SentField("target_lang"), "zh-CN");
    std::string text;
    ASSERT_EQ(pelcaro_test::RunTool({"pdftotext", Saved("zh.pdf").string(), "-"}, &text), 0);
    // Finding the characters in the extracted text shows more than drawn glyphs: the font written
    // to the file also maps them back to Unicode.
    EXPECT_NE(text.find("\xe4\xbd\xa0\xe5\xa5\xbd"), std::string::npos) << text;
    EXPECT_NE(text.find("\xe7\xac\xac\xe4\xba\x8c"), std::string::npos) << text;
}

// A translation longer than its source shrinks and wraps inside the paragraph's box: no word
// runs past the source paragraph's right edge, none is lost, and the lines keep their order.
TEST_F(InPlaceTranslation, ALongerTranslationStaysInsideTheParagraphsBox) {
    AnswerTranslations([](const std::string&) {
        return std::string("[P_0]Bonjour[P_1]Ligne un et encore des mots[R_T_N]Ligne deux");
    });
    const std::vector<PlacedWord> before = WordsOnPage(source);
    // Becomes the right edge of the second paragraph, the wider of its two lines. "Hello" is left
    // out, since it belongs to the other paragraph.
    double right = 0;
    for (const PlacedWord& w : before)
        if (w.text == "one" || w.text == "two" || w.text == "Line")
            right = std::max(right, w.xMax);
    // Guards the limit itself: had no word matched, right would still be 0.
    ASSERT_GT(right, 72);
    ASSERT_EQ(Translate(), 1) << error.toStdString();
    const fs::path translated = Saved("longer.pdf");
    EXPECT_EQ(PageWords(translated), "Bonjour Ligne un et encore des mots Ligne deux");
    const std::vector<PlacedWord> after = WordsOnPage(translated);
    ASSERT_FALSE(after.empty());
    for (const PlacedWord& w : after) {
        EXPECT_LE(w.xMax, right + 1.5) << w.text << " runs past the paragraph";
        EXPECT_GE(w.xMin, 0) << w.text;
        EXPECT_LE(w.yMax, 792) << w.text;
    }
    // The first translated line stands where the first source line stood.
    const PlacedWord* was = Find(before, "Line");
    const PlacedWord* is = Find(after, "Ligne");
    ASSERT_TRUE(was && is);
    EXPECT_LT(std::abs(is->yMin - was->yMin), was->yMax - was->yMin);
}

// On a pdflatex page, whose words stand apart by moving the text rather than by space
// characters, the request holds the words pdftotext reads.
TEST(PageRequest, APdflatexPageSendsItsWordsApart) {
    PELCARO_REQUIRE_CORPUS();
    const fs::path file = fs::path(pelcaro_test::CorpusDir()) / "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
    std::string info;
    ASSERT_EQ(pelcaro_test::RunTool({"pdfinfo", file.string()}, &info), 0);
    // The test is about words set apart by movement, so it first makes sure that the file was
    // produced that way.
    ASSERT_NE(info.find("pdfTeX"), std::string::npos) << "not a pdflatex file";
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->LoadFromFile(file.c_str(), 0), kLoadSuccess);
    Released<IPDF_Page> page(document->LoadPage(0));
    ASSERT_TRUE(page);
    QString request = translate::BuildPageRequestOf(*page);
    // Markers turn into spaces instead of vanishing, otherwise the words on both sides of a line
    // break would join: "one[R_T_N]Line" has to give two words.
    request.replace(QRegularExpression(QStringLiteral(R"(\[P_\d+\]|\[R_T_N\]|\[NL\])")), QStringLiteral(" "));
    const QStringList sent = request.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A multiset, so a word sent three times needs three occurrences on the page to count three
    // times.
    std::multiset<std::string> read;
    for (const PlacedWord& w : WordsOnPage(file))
        read.insert(w.text);
    // Keeps the ratios below from passing on a nearly empty page.
    ASSERT_GT(read.size(), 50u);
    size_t found = 0;
    for (const QString& word : sent)
        if (auto at = read.find(word.toStdString()); at != read.end()) {
            // Erasing by iterator removes one occurrence; erasing by value would remove all equal
            // words at once.
            read.erase(at);
            ++found;
        }
    // More than nine in ten of the sent words must be real words of the page. Words run together
    // would match nothing and lower the share.
    EXPECT_GT(static_cast<double>(found), 0.9 * static_cast<double>(sent.size())) << request.toStdString();
    // The matched words were erased, so found plus what remains is the full number read. With 500
    // words on the page, more than 400 must have been sent.
    EXPECT_GT(static_cast<double>(sent.size()), 0.8 * static_cast<double>(found + read.size()));
}

}  // namespace
