// Search and extraction on the shared corpus, checked against pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "opened_page.h"
#include "support/param_names.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "unicode_text_pdf.h"

namespace {

// The word is UTF-8 and has to be spelled in the case the page uses, as both the engine search and
// the count are case-sensitive.
struct CorpusWord {
    const char* file;
    int page;  // from 0
    const char* word;
};

void PrintTo(const CorpusWord& c, std::ostream* os) { *os << c.word << " on page " << c.page << " of " << c.file; }

// A word box of pdftotext -bbox: page space from the top-left corner of the page.
struct WordBox {
    double xMin, yMin, xMax, yMax;
};

// Turns well-formed UTF-8 into the UTF-16 that FindStart takes; broken sequences are not detected.
std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. For "ä", C3 A4, that gives 3, and the next byte makes it (3 << 6)
        // | 0x24 = 0xE4.
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (utf8[i + k] & 0x3F);
        // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which splits
        // into D83D and DE00.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

std::string Pdftotext(const std::vector<std::string>& options, const CorpusWord& c) {
    // pdftotext counts pages from 1, the cases from 0.
    const std::string page = std::to_string(c.page + 1);
    std::vector<std::string> command = {"pdftotext", "-q", "-enc", "UTF-8"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"-f", page, "-l", page, (pelcaro_test::CorpusDir() / c.file).string(), "-"});
    return pelcaro_test::ToolOutput(command);
}

// Counts matches that do not overlap, also inside longer words, just as a search without a
// whole-word flag finds them. The word must not be empty, or the loop would never move on.
int CountOccurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

std::vector<WordBox> PdftotextBoxes(const CorpusWord& c) {
    const std::string xhtml = Pdftotext({"-bbox"}, c);
    const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<WordBox> boxes;
    for (std::sregex_iterator it(xhtml.begin(), xhtml.end(), word), end; it != end; ++it) {
        // Takes only words equal to the whole entry. One with a comma attached, or inside a longer
        // word, gives no box, so there can be fewer boxes than matches.
        if ((*it)[5] == c.word)
            boxes.push_back(
                WordBox{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    }
    return boxes;
}

class CorpusSearch : public testing::TestWithParam<CorpusWord> {};

// Two separate checks: the number of matches must equal the count in the plain text, and each box
// from pdftotext must lie in some match rectangle. The reverse is not asked, since a match inside
// a longer word has no box of its own.
TEST_P(CorpusSearch, FindsWhatPdftotextShowsWithBoxesAroundTheGlyphs) {
    PELCARO_REQUIRE_CORPUS();
    const CorpusWord& c = GetParam();
    OpenedPage opened(pelcaro_test::ReadFile(pelcaro_test::CorpusDir() / c.file), c.page);
    IPDF_PageText* text = opened.Text();
    ASSERT_TRUE(text);
    PageRect crop{};
    opened.Page()->GetBBox(&crop);

    std::vector<PageRect> found;
    if (text->FindStart(Utf16(c.word).c_str(), kFindMatchCase, 0) > 0) {
        while (text->FindNext() > 0) {
            // A match broken over two lines would have more than one rectangle, so words for the
            // table must stand unbroken on the page.
            ASSERT_EQ(text->CountMatchRects(), 1) << c.word;
            PageRect rect{};
            text->GetMatchRect(0, &rect);
            found.push_back(rect);
        }
    }
    EXPECT_EQ(static_cast<int>(found.size()), CountOccurrences(Pdftotext({}, c), c.word)) << c.file << " " << c.word;

    // Every word pdftotext places on its own lies inside one of the match rectangles.
    const std::vector<WordBox> boxes = PdftotextBoxes(c);
    // Without this, a word that pdftotext never lists on its own would skip the loop and pass
    // unchecked.
    EXPECT_FALSE(boxes.empty()) << c.word;
    for (const WordBox& box : boxes) {
        bool enclosed = false;
        for (const PageRect& r : found) {
            // PDF coordinates rise from the bottom, while the boxes fall from the top-left corner,
            // so y is flipped against the top of the page box: with a top of 792, a rectangle top
            // at 720 becomes 72.
            const double left = r.left - crop.left;
            const double right = r.right - crop.left;
            const double top = crop.top - r.top;
            const double bottom = crop.top - r.bottom;
            // Allows 0.5 of slack sideways and 1.5 up and down. The width limit stops a rectangle
            // around the whole line from passing: for a word from 100 to 130 it must be narrower
            // than 32.
            enclosed |= left <= box.xMin + 0.5 && right >= box.xMax - 0.5 && top <= box.yMin + 1.5 &&
                        bottom >= box.yMax - 1.5 && right - left < (box.xMax - box.xMin) + 2;
        }
        EXPECT_TRUE(enclosed) << c.word << " at " << box.xMin << "," << box.yMin;
    }
}

INSTANTIATE_TEST_SUITE_P(Words, CorpusSearch,
                         testing::Values(CorpusWord{"001-trivial/minimal-document.pdf", 0, "Lorem"},
                                         CorpusWord{"001-trivial/minimal-document.pdf", 0, "sed"},
                                         CorpusWord{"004-pdflatex-4-pages/pdflatex-4-pages.pdf", 0, "information"},
                                         CorpusWord{"004-pdflatex-4-pages/pdflatex-4-pages.pdf", 2, "text"},
                                         CorpusWord{"009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", 9, "Metrik"},
                                         CorpusWord{"009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", 9, "Räume"},
                                         CorpusWord{"011-google-doc-document/google-doc-document.pdf", 0, "better"},
                                         CorpusWord{"016-libre-office-link/libre-office-link.pdf", 0, "awesome"},
                                         CorpusWord{"021-pdfa/crazyones-pdfa.pdf", 0, "crazy"},
                                         CorpusWord{"021-pdfa/crazyones-pdfa.pdf", 0, "them"},
                                         CorpusWord{"026-latex-multicolumn/multicolumn.pdf", 0, "purus"}),
                         [](const auto& info) {
                             const CorpusWord& c = info.param;
                             // gtest needs a different name for each case. Word, page and file
                             // stem together provide it, as files and words repeat in the table.
                             return pelcaro_test::TestName(std::string(c.word) + " page " + std::to_string(c.page) +
                                                           " " + std::filesystem::path(c.file).stem().string());
                         });

struct OrderCase {
    const char* file;
    int page;
    std::u16string expected;
};

// Logical order puts the first letter read, U+062D, first in the string, although it stands
// rightmost on the page.
TEST(TextOrder, RightToLeftTextExtractsInLogicalOrder) {
    PELCARO_REQUIRE_CORPUS();
    const OrderCase cases[] = {
        {"015-arabic/habibi.pdf", 0, u"\u062D\u064E\u0628\u064A\u0628\u064A habibi"},
        {"015-arabic/habibi-oneline-cmap.pdf", 0, u"\u062D\u064E\u0628\u064A\u0628\u064A habibi"},
    };
    for (const OrderCase& c : cases) {
        OpenedPage opened(pelcaro_test::ReadFile(pelcaro_test::CorpusDir() / c.file), c.page);
        ASSERT_TRUE(opened.Text());
        // Called without a buffer, it returns the length to allocate; the second call fills the
        // text.
        const int length = opened.Text()->GetPageTextW(nullptr, nullptr);
        std::u16string text(static_cast<size_t>(length), u'\0');
        int capacity = length;
        opened.Text()->GetPageTextW(text.data(), &capacity);
        EXPECT_NE(text.find(c.expected), std::u16string::npos) << c.file;
        // U+FFFD would mean a glyph that could not be mapped to a character.
        EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos) << c.file;
    }
}

// Builds its page in memory, so it runs without the corpus.
TEST(TextOrder, CjkTextExtractsInLogicalOrder) {
    const std::u16string line = u"中文字符，日本語のテキスト。한국어";
    OpenedPage opened(pelcaro_test::UnicodeTextPdf({{72, 700, 12, line}}), 0);
    int length = 64;
    std::u16string text(64, u'\0');
    // The line has 17 UTF-16 units and its line end 2, well within 64; cutting to the returned
    // count drops the unused zeros before the exact comparison.
    text.resize(static_cast<size_t>(opened.Text()->GetPageTextW(text.data(), &length)));
    EXPECT_EQ(text, line + u"\r\n");
}

}  // namespace
