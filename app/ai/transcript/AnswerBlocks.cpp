/*
 * Cuts the text into lines, lets a loop decide which block each line opens, then scans the block's
 * content once from left to right for inline marks. Branches that take several lines move the
 * loop's index themselves, so a line joined to a fence, quote or paragraph is not tested again. A
 * mark without its partner is kept as ordinary text, which is what the -1 of the inline parsers
 * stands for.
 */
#include "ai/transcript/AnswerBlocks.h"

#include <QStringList>

namespace {

constexpr int kFenceLength = 3;
constexpr int kMaxHeadingLevel = 6;
constexpr int kMaxEmphasisRun = 3;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString TrimLeftBlanks(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    return text.mid(start);
}

bool IsFence(const QString& line) {
    const QString trimmed = TrimLeftBlanks(line);
    return trimmed.size() >= kFenceLength && trimmed.startsWith(QStringLiteral("```"));
}

// The level of a heading line (trimmed left), 0 when it is none.
int HeadingLevel(const QString& trimmed) {
    int hashes = 0;
    while (hashes < trimmed.size() && trimmed[hashes] == u'#')
        ++hashes;
    // The space makes the heading: "## Plan" gives 2, while "#tag", a lone "#" and a run of seven
    // give 0.
    if (hashes < 1 || hashes > kMaxHeadingLevel || hashes >= trimmed.size() || trimmed[hashes] != u' ')
        return 0;
    return hashes;
}

bool IsBulletItem(const QString& trimmed) {
    return trimmed.size() >= 2 && (trimmed[0] == u'-' || trimmed[0] == u'*' || trimmed[0] == u'+') &&
           trimmed[1] == u' ';
}

// The length of the number, its mark and the space of a numbered item; 0 when it is none.
int NumberedPrefixLength(const QString& trimmed) {
    int digits = 0;
    while (digits < trimmed.size() && trimmed[digits] >= u'0' && trimmed[digits] <= u'9')
        ++digits;
    // The mark and the space are read below, so two characters must follow the digits. "3." gives
    // 0; "12. Buy" gives 4, the index of "B".
    if (digits == 0 || digits + 1 >= trimmed.size())
        return 0;
    if (trimmed[digits] != u'.' && trimmed[digits] != u')')
        return 0;
    return trimmed[digits + 1] == u' ' ? digits + 2 : 0;
}

// Repeats the line tests of ParseAnswerBlocks. A block kind added there needs its test here too,
// or a paragraph above swallows its lines.
bool EndsParagraph(const QString& line) {
    const QString trimmed = TrimLeftBlanks(line);
    return TrimRightBlanks(trimmed).isEmpty() || IsFence(line) || HeadingLevel(trimmed) > 0 || IsRuleLine(trimmed) ||
           trimmed.startsWith(u'>') || IsBulletItem(trimmed) || NumberedPrefixLength(trimmed) > 0;
}

QString DropQuoteMark(const QString& trimmed) {
    QString rest = trimmed.mid(1);
    if (rest.startsWith(u' '))
        rest.remove(0, 1);
    return rest;
}

// Gathers plain characters into one Text span. pending_ holds what the caller's vector does not
// have yet, so Flush must run before anything else is pushed there and at the end of the scan.
class SpanWriter {
public:
    explicit SpanWriter(std::vector<AnswerSpan>& spans) : spans_(spans) {}
    void AddChar(QChar c) { pending_.append(c); }
    void Flush() {
        if (pending_.isEmpty())
            return;
        // In "2 * 3" the star fails as emphasis after "2 " was already pushed; joining here still
        // leaves one span.
        if (!spans_.empty() && spans_.back().kind == AnswerSpanKind::Text)
            spans_.back().text += pending_;
        else
            spans_.push_back({AnswerSpanKind::Text, pending_, {}});
        pending_.clear();
    }
    void Add(AnswerSpanKind kind, const QString& text, const QString& target = {}) {
        Flush();
        spans_.push_back({kind, text, target});
    }

private:
    std::vector<AnswerSpan>& spans_;
    QString pending_;
};

// "*" or "_" runs at p: the emphasis found, or -1 when there is none.
qsizetype ParseEmphasisSpan(const QString& line, qsizetype p, SpanWriter& out) {
    const qsizetype n = line.size();
    const QChar c = line[p];
    qsizetype m = 0;
    // The cap keeps m at 1 to 3, the range that kKinds[m - 1] can serve.
    while (p + m < n && line[p + m] == c && m < kMaxEmphasisRun)
        ++m;
    const qsizetype start = p + m;
    if (start >= n)
        return -1;
    qsizetype d = start;
    while (d < n) {
        if (line[d] != c) {
            ++d;
            continue;
        }
        qsizetype run = 0;
        while (d + run < n && line[d + run] == c)
            ++run;
        // A longer closing run is accepted, a shorter one passed over: "**a*b**" gives the bold
        // text "a*b". Marks inside the text are not parsed.
        if (run >= m) {
            static constexpr AnswerSpanKind kKinds[] = {AnswerSpanKind::Italic, AnswerSpanKind::Bold,
                                                        AnswerSpanKind::BoldItalic};
            out.Add(kKinds[m - 1], line.mid(start, d - start));
            return d + m;
        }
        d += run;
    }
    return -1;
}

// "[text](target)" with "[" at open: the position after ")" and the parts, or -1.
qsizetype ParseBracketTarget(const QString& line, qsizetype open, QString& text, QString& target) {
    const qsizetype n = line.size();
    // For "[a](b)" with open 0, close is 2, end is 5 and the result is 6. Each part ends at the
    // first closing mark found, so a target cannot contain ")".
    const qsizetype close = line.indexOf(u']', open + 1);
    if (close < 0 || close + 1 >= n || line[close + 1] != u'(' || close + 2 >= n)
        return -1;
    const qsizetype end = line.indexOf(u')', close + 2);
    if (end < 0)
        return -1;
    text = line.mid(open + 1, close - open - 1);
    target = line.mid(close + 2, end - close - 2);
    return end + 1;
}

// The line feeds are the hard breaks put in by ParseAnswerBlocks. Each segment is scanned alone,
// so a mark cannot pair across one.
void AppendParagraph(const QString& text, AnswerBlock& block) {
    const QStringList segments = text.split(u'\n');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            block.spans.push_back({AnswerSpanKind::LineBreak, {}, {}});
        ParseAnswerSpans(segments[i], block.spans);
    }
}

}  // namespace

std::vector<QString> SplitAnswerLines(const QString& text) {
    std::vector<QString> lines;
    qsizetype start = 0;
    while (true) {
        const qsizetype feed = text.indexOf(u'\n', start);
        QString line = text.mid(start, feed < 0 ? -1 : feed - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(std::move(line));
        if (feed < 0)
            return lines;
        start = feed + 1;
    }
}

QString TrimRightBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (IsBlank(text[end - 1]) || text[end - 1] == u'\r'))
        --end;
    return text.left(end);
}

bool IsRuleLine(const QString& line) {
    QString rest;
    for (QChar c : line) {
        if (!IsBlank(c))
            rest.append(c);
    }
    if (rest.size() < kFenceLength || (rest[0] != u'*' && rest[0] != u'-' && rest[0] != u'_'))
        return false;
    return rest.count(rest[0]) == rest.size();
}

void ParseAnswerSpans(const QString& rawLine, std::vector<AnswerSpan>& spans) {
    // Read before the trim that removes the two spaces. Headings and list items arrive trimmed and
    // so get no LineBreak here.
    const bool hardBreak = rawLine.size() > 1 && rawLine.endsWith(QStringLiteral("  "));
    const QString line = TrimRightBlanks(rawLine);
    const qsizetype n = line.size();
    SpanWriter out(spans);
    qsizetype p = 0;
    while (p < n) {
        const QChar c = line[p];
        if (c == u'`' && p + 1 < n) {
            const qsizetype close = line.indexOf(u'`', p + 1);
            // Without a closing backtick control falls through to AddChar, as it does for the
            // other marks that fail.
            if (close >= 0) {
                out.Add(AnswerSpanKind::Code, line.mid(p + 1, close - p - 1));
                p = close + 1;
                continue;
            }
        } else if (c == u'!' && p + 2 < n && line[p + 1] == u'[') {
            QString text, target;
            const qsizetype next = ParseBracketTarget(line, p + 1, text, target);
            if (next >= 0) {
                out.Add(AnswerSpanKind::Image, text, target);
                p = next;
                continue;
            }
        } else if (c == u'[' && p + 1 < n) {
            QString text, target;
            const qsizetype next = ParseBracketTarget(line, p, text, target);
            if (next >= 0) {
                out.Add(AnswerSpanKind::Link, text, target);
                p = next;
                continue;
            }
        } else if (c == u'*' || c == u'_') {
            out.Flush();
            const qsizetype next = ParseEmphasisSpan(line, p, out);
            // On failure one mark becomes text and the scan retries at the next: "**a*" gives the
            // text "*" and an italic "a".
            if (next >= 0) {
                p = next;
                continue;
            }
        } else if (c == u'\\' && p + 1 < n) {
            // Added unexamined, so an escaped mark cannot open a span.
            out.AddChar(line[p + 1]);
            p += 2;
            continue;
        }
        out.AddChar(c);
        ++p;
    }
    out.Flush();
    if (hardBreak)
        spans.push_back({AnswerSpanKind::LineBreak, {}, {}});
}

std::vector<AnswerBlock> ParseAnswerBlocks(const QString& text) {
    std::vector<AnswerBlock> blocks;
    if (text.isEmpty())
        return blocks;
    const std::vector<QString> lines = SplitAnswerLines(text);
    const size_t count = lines.size();
    int itemCounter = 0;
    size_t i = 0;
    while (i < count) {
        const QString& line = lines[i];
        const QString trimmed = TrimLeftBlanks(line);
        AnswerBlock block;
        // Tested first, and its loop takes the lines as they are, so Markdown inside code is left
        // alone. Without a closing fence the block runs to the end of the text.
        if (IsFence(line)) {
            block.kind = AnswerBlockKind::CodeBlock;
            block.language = TrimLeftBlanks(trimmed.mid(kFenceLength));
            for (++i; i < count; ++i) {
                if (IsFence(lines[i])) {
                    ++i;
                    break;
                }
                if (!block.text.isEmpty())
                    block.text += u'\n';
                block.text += lines[i];
            }
            blocks.push_back(std::move(block));
            itemCounter = 0;
            continue;
        }
        if (TrimRightBlanks(trimmed).isEmpty()) {
            ++i;
            itemCounter = 0;
            continue;
        }
        // Must come before the bullet test, which "* * *" and "- - -" would pass too.
        if (IsRuleLine(trimmed)) {
            block.kind = AnswerBlockKind::Rule;
        } else if (const int level = HeadingLevel(trimmed); level > 0) {
            block.kind = AnswerBlockKind::Heading;
            block.level = level;
            // Skips the hashes and the space; closing hashes go too. "## Plan ##" becomes "Plan "
            // in the loop, hence the second trim.
            QString content = TrimRightBlanks(trimmed.mid(level + 1));
            while (content.endsWith(u'#'))
                content.chop(1);
            ParseAnswerSpans(TrimRightBlanks(content), block.spans);
        } else if (trimmed.startsWith(u'>')) {
            block.kind = AnswerBlockKind::Quote;
            QString content = DropQuoteMark(trimmed);
            // Runs on to the next blank line, joining lines without ">" as well, so a list
            // directly below a quote becomes part of it.
            while (i + 1 < count) {
                const QString next = TrimLeftBlanks(lines[i + 1]);
                if (next.isEmpty())
                    break;
                content += u' ';
                content += next.startsWith(u'>') ? DropQuoteMark(next) : next;
                ++i;
            }
            ParseAnswerSpans(content, block.spans);
        } else if (IsBulletItem(trimmed)) {
            block.kind = AnswerBlockKind::ListItem;
            ParseAnswerSpans(TrimRightBlanks(trimmed.mid(2)), block.spans);
        } else if (const int prefix = NumberedPrefixLength(trimmed); prefix > 0) {
            block.kind = AnswerBlockKind::ListItem;
            block.ordered = true;
            // Adjacent "4." and "9." become 1 and 2. The branch continues early to skip the reset
            // at the end of the loop, which restarts the count after other blocks.
            block.number = ++itemCounter;
            ParseAnswerSpans(TrimRightBlanks(trimmed.mid(prefix)), block.spans);
            blocks.push_back(std::move(block));
            ++i;
            continue;
        } else {
            QString gathered = line;
            while (i + 1 < count && !EndsParagraph(lines[i + 1])) {
                // Tested on the line joined last, before the trim takes its two spaces. With them
                // gone, ParseAnswerSpans cannot add a second LineBreak.
                const bool hardBreak = gathered.size() >= 2 && gathered.endsWith(QStringLiteral("  "));
                gathered = TrimRightBlanks(gathered);
                gathered += hardBreak ? u'\n' : u' ';
                gathered += lines[i + 1];
                ++i;
            }
            AppendParagraph(gathered, block);
        }
        blocks.push_back(std::move(block));
        ++i;
        itemCounter = 0;
    }
    return blocks;
}
