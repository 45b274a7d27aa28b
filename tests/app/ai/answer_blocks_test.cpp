// The answer text's blocks and spans: the line tests in their order, the counted list numbers,
// lazy quotes, paragraph joins and breaks, and the inline spans with their fallbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/transcript/AnswerBlocks.h"

namespace {

using K = AnswerBlockKind;
using S = AnswerSpanKind;

// A compact picture of the blocks: kind letter, level or number, then the spans as
// kind:text, e.g. "H2[T:Title]" or "L1.[T:a]".
std::string Picture(const std::vector<AnswerBlock>& blocks) {
    // Indexed by the numeric value of AnswerSpanKind, so the names must stay in the enum's order;
    // a kind added there needs its name at the same place here.
    static const char* kSpanNames[] = {"T", "B", "I", "BI", "C", "A", "IMG", "BR"};
    std::string out;
    for (const AnswerBlock& block : blocks) {
        switch (block.kind) {
        case K::Heading: out += "H" + std::to_string(block.level); break;
        case K::Paragraph: out += "P"; break;
        case K::CodeBlock: out += "CODE(" + block.language.toStdString() + "){" + block.text.toStdString() + "}"; break;
        case K::Quote: out += "Q"; break;
        case K::ListItem: out += block.ordered ? "L" + std::to_string(block.number) + "." : std::string("L-"); break;
        case K::Rule: out += "HR"; break;
        }
        // Code blocks and rules are pictured without spans; a code block's text already stands
        // between its braces.
        if (block.kind != K::CodeBlock && block.kind != K::Rule) {
            out += "[";
            for (size_t i = 0; i < block.spans.size(); ++i) {
                const AnswerSpan& span = block.spans[i];
                // One blank separates spans and comes on top of blanks inside their text, so a
                // span holding a single blank shows as "T:  I:it".
                out += (i ? " " : "") + std::string(kSpanNames[static_cast<int>(span.kind)]);
                if (span.kind != S::LineBreak)
                    out += ":" + span.text.toStdString();
                if (!span.target.isEmpty())
                    out += "->" + span.target.toStdString();
            }
            out += "]";
        }
        out += "|";
    }
    return out;
}

// List numbers are counted, not read: "1. a", "1. b" become 1 and 2, and a blank line or another
// block starts again at 1, even when the source says 3. The order of the line tests shows in "- -
// -", which would also pass as a list item but is a rule. Inside a quote, lines are joined until a
// blank one, whatever marks they start with.
TEST(AnswerBlocks, SplitsTheSubsetByItsRules) {
    struct Case {
        const char* name;
        const char* text;
        const char* picture;
    };
    const Case cases[] = {
        {"fence with language", "```cpp\nint x;\n```", "CODE(cpp){int x;}|"},
        {"unclosed fence takes the rest", "```\na\n\nb", "CODE(){a\n\nb}|"},
        {"leading empty code lines dropped, indentation kept", "  ```\n\n    x\n  ```\nafter",
         "CODE(){    x}|P[T:after]|"},
        {"numbers are counted", "1. a\n1. b\n\n1. c", "L1.[T:a]|L2.[T:b]|L1.[T:c]|"},
        {"another block restarts the count", "1) a\n- b\n3. c", "L1.[T:a]|L-[T:b]|L1.[T:c]|"},
        {"lazy quote", "> one\ntwo", "Q[T:one two]|"},
        {"quote ends at a blank line", "> one\n\ntwo", "Q[T:one]|P[T:two]|"},
        {"quote swallows a heading-looking line", "> a\n# b", "Q[T:a # b]|"},
        {"hard break joins with a break", "one  \ntwo", "P[T:one BR T:two]|"},
        {"soft join with a space", "one\ntwo", "P[T:one two]|"},
        {"hash with a word is a paragraph", "#tag", "P[T:#tag]|"},
        {"closing hashes go", "# Title #", "H1[T:Title]|"},
        {"level two with closing hashes", "## Title ##", "H2[T:Title]|"},
        {"seven hashes are text", "####### x", "P[T:####### x]|"},
        {"rule before list item", "- - -", "HR|"},
        {"four underscores", "____", "HR|"},
        {"two stars are no rule", "**", "P[T:**]|"},
        {"mixed marks are no rule", "*-*", "P[I:-]|"},
        {"paragraph ends at a list item", "text\n- item", "P[T:text]|L-[T:item]|"},
        {"blank lines only", "\n  \n\t\n", ""},
        {"empty", "", ""},
    };
    // No blocks at all give an empty picture, which is what the blank and empty cases expect.
    for (const Case& c : cases)
        EXPECT_EQ(Picture(ParseAnswerBlocks(QString::fromUtf8(c.text))), c.picture) << c.name;
}

// Marks without a partner stay as text. In "*a** b" one star opens, so one star of the closing run
// ends the italic and the other begins the following text. A single underscore within a word is
// plain, while a pair emphasises even there. Two blanks at the end of the text give a break
// although no line follows.
TEST(AnswerBlocks, ParsesInlineSpans) {
    struct Case {
        const char* name;
        const char* line;
        const char* picture;
    };
    const Case cases[] = {
        {"an underscore inside a word stays plain", "snake_case", "P[T:snake_case]|"},
        {"two underscores do emphasise", "a_b_c", "P[T:a I:b T:c]|"},
        {"bold, space, italic", "**bold** *it*", "P[B:bold T:  I:it]|"},
        {"bold italic", "***both***", "P[BI:both]|"},
        {"longer closing run leaves its extra", "*a** b", "P[I:a T:* b]|"},
        {"code span", "use `x = 1` here", "P[T:use  C:x = 1 T: here]|"},
        {"link", "see [docs](http://x)", "P[T:see  A:docs->http://x]|"},
        {"link without closing parenthesis", "[a](b", "P[T:[a](b]|"},
        {"image", "![chart](c.png)", "P[IMG:chart->c.png]|"},
        {"escape", "\\*not\\*", "P[T:*not*]|"},
        {"trailing backslash", "end\\", "P[T:end\\]|"},
        {"lone backtick", "a ` b", "P[T:a ` b]|"},
        {"trailing hard break", "last  ", "P[T:last BR]|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picture(ParseAnswerBlocks(QString::fromUtf8(c.line))), c.picture) << c.name;
}

// New plain text is merged into a text span that already ends the list, so the count stays at one;
// callers can therefore parse line by line into the same vector.
TEST(AnswerBlocks, SpanParserAppendsToWhatIsThere) {
    std::vector<AnswerSpan> spans{{S::Text, QStringLiteral("before "), {}}};
    ParseAnswerSpans(QStringLiteral("after"), spans);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, QStringLiteral("before after"));
}

TEST(AnswerBlocks, LineHelpers) {
    // Even a null string counts as one empty line.
    EXPECT_EQ(SplitAnswerLines(QString()).size(), 1u);
    // The carriage return goes with its line feed, and a final line feed leaves an empty last
    // line.
    EXPECT_EQ(SplitAnswerLines(QStringLiteral("a\r\nb\n")), (std::vector<QString>{"a", "b", ""}));
    // Only the right end is trimmed; the leading blank stays because indentation matters in code
    // blocks.
    EXPECT_EQ(TrimRightBlanks(QStringLiteral(" a \t\r ")), QStringLiteral(" a"));
    EXPECT_TRUE(IsRuleLine(QStringLiteral("* * *")));
    // Two marks are too few for a rule, which takes three, so such a line is left to the later
    // tests.
    EXPECT_FALSE(IsRuleLine(QStringLiteral("- -")));
}

}  // namespace
