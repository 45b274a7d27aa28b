// Replacing found words on corpus pages the way the search panel does: each match is found in the
// page text, its range located in the paragraph under it, deleted, and the new text typed at the
// same caret. The saved page must read as before with only the words changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "IPDF_Paragraph.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using pelcaro_test::Released;

namespace {

namespace fs = std::filesystem;

// The words of the text, one space between each.
std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string out, word;
    while (in >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The text with the first `count` whole-word occurrences of word replaced (-1: all of them).
std::string ReplacedWords(std::string text, const std::string& word, const std::string& by, int count) {
    size_t at = 0;
    for (int done = 0; count < 0 || done < count;) {
        at = text.find(word, at);
        if (at == std::string::npos)
            break;
        const size_t end = at + word.size();
        if ((at > 0 && IsWordChar(text[at - 1])) || (end < text.size() && IsWordChar(text[end]))) {
            at = end;
            continue;
        }
        text.replace(at, word.size(), by);
        at += by.size();
        ++done;
    }
    return text;
}

void Save(IPDF_Document* document, const fs::path& file) {
    Released<IPDF_Creator> creator(PDSDK_NewCreator());
    ASSERT_TRUE(creator->Attach(document, 12));
    ASSERT_EQ(creator->SaveToFile(file.c_str(), nullptr, nullptr), kSaveDone);
}

struct ParagraphRange {
    IPDF_Paragraph* paragraph = nullptr;
    int start = -1;
    int end = -1;
};

// The paragraph range under a match, found from its first and last rectangles.
ParagraphRange Locate(IPDF_LogicalStructAnalyser& analyser, const PageRect& first, const PageRect& last) {
    const float startPoint[2] = {first.left, (first.top + first.bottom) / 2};
    const float endPoint[2] = {last.right, (last.top + last.bottom) / 2};
    IPDF_Paragraph* paragraph = analyser.GetParagraphAtPoint(FloatPoint{startPoint[0], startPoint[1]});
    if (!paragraph)
        return {};
    const int start = paragraph->HitTestIndex(startPoint);
    const int end = paragraph->HitTestIndex(endPoint);
    return {paragraph, std::min(start, end), std::max(start, end)};
}

bool ShowsAll(IPDF_Font* font, const std::u16string& text) {
    return font && std::all_of(text.begin(), text.end(), [font](char16_t c) { return font->CanShowChar(c) != 0; });
}

struct Replacement {
    const char* name;
    const char* file;
    int page;
    std::u16string word;
    std::u16string by;
    int limit;  // how many matches to replace, from the first; -1 for all
    // Whether the lines stay as they were; otherwise a wider word may move words to the next line.
    bool sameLines;
    // Whether the text's own font must show the new word, so that it joins the text's own run.
    bool ownFont = false;
};

void PrintTo(const Replacement& r, std::ostream* out) { *out << r.name; }

class CorpusReplace : public ::testing::TestWithParam<Replacement> {};

TEST_P(CorpusReplace, SavedPageReadsAsBeforeWithOnlyTheWordsReplaced) {
    PELCARO_REQUIRE_CORPUS();
    const Replacement& r = GetParam();
    const fs::path source = pelcaro_test::CorpusDir() / r.file;
    const fs::path folder = pelcaro_test::NewTempFolder("corpus-replace");
    pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    ASSERT_EQ(document->LoadFromFile(source.c_str(), 0), kLoadSuccess);
    Released<IPDF_Page> page(document->LoadPage(r.page));
    ASSERT_TRUE(page);
    Released<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
    ASSERT_EQ(analyser->Analyse(page.get()), 1);
    // The analysed page as the engine writes it without edits: what the edited page is compared
    // with.
    page->GenerateContent();
    const fs::path unedited = folder / "unedited.pdf";
    Save(document.get(), unedited);
    Released<IPDF_PageText> pageText(page->CreatePageText());
    ASSERT_EQ(pageText->Load(), 1);
    std::vector<std::pair<PageRect, PageRect>> matches;
    ASSERT_GT(pageText->FindStart(r.word.c_str(), kFindMatchCase | kFindWholeWord, 0), 0);
    while (pageText->FindNext() > 0) {
        const int count = pageText->CountMatchRects();
        PageRect first{}, last{};
        pageText->GetMatchRect(0, &first);
        pageText->GetMatchRect(count - 1, &last);
        matches.emplace_back(first, last);
    }
    ASSERT_FALSE(matches.empty());
    if (r.limit >= 0 && static_cast<int>(matches.size()) > r.limit)
        matches.resize(static_cast<size_t>(r.limit));

    std::vector<ParagraphRange> ranges;
    for (const auto& [first, last] : matches) {
        const ParagraphRange range = Locate(*analyser, first, last);
        ASSERT_TRUE(range.paragraph);
        ASSERT_EQ(std::u16string(range.paragraph->GetText(range.start, range.end)), r.word);
        ranges.push_back(range);
    }
    // From the last to the first, so that the indexes of earlier matches stay valid.
    std::stable_sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.start > b.start; });
    IPDF_Font* standard = document->AddStandardFont("Helvetica", 0);
    for (const ParagraphRange& range : ranges) {
        IPDF_Paragraph* paragraph = range.paragraph;
        const int styled = range.start + 1;
        IPDF_Font* font = ShowsAll(paragraph->GetFont(styled), r.by) ? paragraph->GetFont(styled) : standard;
        ASSERT_TRUE(!r.ownFont || font != standard);
        const float size = paragraph->GetFontSize(styled);
        const uint32_t color = paragraph->GetColor(styled) & 0x00FFFFFFu;
        paragraph->DeleteRange(range.start, range.end, nullptr);
        ASSERT_EQ(paragraph->InsertText(range.start, font, size, color, r.by.c_str(), 0, 0, 0, nullptr), 1);
        paragraph->ApplyToPage();
    }
    page->GenerateContent();
    const fs::path saved = folder / "replaced.pdf";
    Save(document.get(), saved);
    const std::string word(r.word.begin(), r.word.end());
    const std::string by(r.by.begin(), r.by.end());
    const std::string expected = ReplacedWords(pelcaro_test::PageText(unedited, r.page + 1), word, by, r.limit);
    if (r.sameLines)
        EXPECT_EQ(pelcaro_test::PageText(saved, r.page + 1), expected);
    else
        EXPECT_EQ(Words(pelcaro_test::PageText(saved, r.page + 1)), Words(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, CorpusReplace,
    ::testing::Values(
        Replacement{"GapSpacedWordsOne", "011-google-doc-document/google-doc-document.pdf", 0, u"better", u"BETTER", 1,
                    true},
        Replacement{"GapSpacedWordsAll", "011-google-doc-document/google-doc-document.pdf", 0, u"better", u"BETTER", -1,
                    true},
        Replacement{"TypesetPageOne", "004-pdflatex-4-pages/pdflatex-4-pages.pdf", 0, u"the", u"THE", 1, false},
        Replacement{"TypesetPageMany", "004-pdflatex-4-pages/pdflatex-4-pages.pdf", 0, u"the", u"THE", 12, false},
        // Typeset words end in a word gap made by a TJ adjustment: a word in the text's own font
        // keeps the space after the word it replaced, at the start, middle and end of a line.
        Replacement{"TypesetLongerAtLineStart", "004-pdflatex-4-pages/pdflatex-4-pages.pdf", 0, u"will", u"would", 1,
                    false, true},
        Replacement{"TypesetShorterInLine", "004-pdflatex-4-pages/pdflatex-4-pages.pdf", 0, u"some", u"any", 1, false,
                    true},
        Replacement{"TypesetLongerAtLineEnd", "004-pdflatex-4-pages/pdflatex-4-pages.pdf", 0, u"text", u"texts", 6,
                    false, true},
        Replacement{"TypesetShorterEverywhere", "004-pdflatex-4-pages/pdflatex-4-pages.pdf", 0, u"the", u"a", -1, false,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
