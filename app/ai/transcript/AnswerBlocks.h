// The small Markdown subset of AI answers cut into blocks (headings, paragraphs, fenced code,
// quotes, list items, rules), each with its inline spans. No state, no failure: any text
// gives some blocks. The order of the line tests is part of the behaviour.
#pragma once

#include <QString>

#include <vector>

enum class AnswerBlockKind { Heading = 0, Paragraph = 1, CodeBlock = 2, Quote = 3, ListItem = 4, Rule = 5 };

enum class AnswerSpanKind {
    Text = 0,
    Bold = 1,
    Italic = 2,
    BoldItalic = 3,
    Code = 4,
    Link = 5,
    Image = 6,
    LineBreak = 7
};

struct AnswerSpan {
    AnswerSpanKind kind = AnswerSpanKind::Text;
    QString text;
    QString target;  // Link and Image only

    bool operator==(const AnswerSpan&) const = default;
};

struct AnswerBlock {
    AnswerBlockKind kind = AnswerBlockKind::Paragraph;
    int level = 0;         // Heading only
    bool ordered = false;  // ListItem only
    int number = 0;        // numbered ListItem only: counted, not read
    QString text;          // CodeBlock only
    QString language;      // CodeBlock only; kept, not shown
    std::vector<AnswerSpan> spans;
};

std::vector<AnswerBlock> ParseAnswerBlocks(const QString& text);
// Appends the spans of one line; never clears the array.
void ParseAnswerSpans(const QString& line, std::vector<AnswerSpan>& spans);
// Cut at every line feed, one carriage return dropped at each line's end; an empty text gives
// one empty line.
std::vector<QString> SplitAnswerLines(const QString& text);
// Trailing spaces, tabs and carriage returns removed.
QString TrimRightBlanks(const QString& text);
// Three or more of one of "*", "-", "_" with only blanks between them.
bool IsRuleLine(const QString& line);
