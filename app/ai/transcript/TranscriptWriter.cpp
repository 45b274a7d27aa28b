/*
 * Fills a text document from scratch, either with the entries of a transcript or with the body of
 * a card. Both go through WriteAnswer, which parses the Markdown and appends one document block
 * per answer block; the helpers leave the cursor at the end for the next one. Entry indexes and
 * page numbers travel in anchors as a prefix and a number, and PageOfAnchor and EntryOfAnchor read
 * them back. An index is the position in the vector given to WriteTranscript, so anchors hold only
 * while that order does.
 */
#include "ai/transcript/TranscriptWriter.h"

#include <QFont>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrameFormat>
#include <QTextLength>

#include <algorithm>

#include "ai/transcript/AiPanelStyle.h"
#include "ai/transcript/AnswerBlocks.h"
#include "base/lang/LanguageLayer.h"
#include "ai/panel/AiPanelTexts.h"
#include "base/resources/StringTable.h"

namespace {

// The colours follow the theme: they are read at every write, and the transcript is written
// again when the theme changes.
QColor QuestionFill() { return StyleColor(AiPanelStyle::Get().userBubbleColor); }
QColor LinkColor() { return StyleColor(AiPanelStyle::Get().accentColor); }
QColor MutedText() { return StyleColor(AiPanelStyle::Get().secondaryTextColor); }
QColor CodeFill() { return StyleColor(AiPanelStyle::Get().mutedFillColor); }
QColor ChipFill() { return StyleColor(AiPanelStyle::Get().accentTintColor); }
// A constant, so unlike the colours above it does not change with the theme.
const QColor kErrorText(0xB9, 0x1C, 0x1C);
constexpr int kBlockGap = 6;
constexpr int kEntryGap = 14;
constexpr int kQuoteIndent = 14;
// Indexed by level - 1, one factor for each of the six levels. Levels 5 and 6 differ from normal
// text by weight alone.
constexpr double kHeadingScale[] = {1.45, 1.3, 1.18, 1.08, 1.0, 1.0};

// Changes go on top of base, so a link in a heading stays bold and code in a quote keeps the
// quote's colour.
QTextCharFormat SpanFormat(const AnswerSpan& span, const QTextCharFormat& base) {
    QTextCharFormat format = base;
    switch (span.kind) {
    case AnswerSpanKind::Bold: format.setFontWeight(QFont::Bold); break;
    case AnswerSpanKind::Italic: format.setFontItalic(true); break;
    case AnswerSpanKind::BoldItalic:
        format.setFontWeight(QFont::Bold);
        format.setFontItalic(true);
        break;
    case AnswerSpanKind::Code:
        format.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
        format.setBackground(CodeFill());
        break;
    // Only the look of a link: its target is not written to the document, whose anchors come from
    // WriteAction and the page chips.
    case AnswerSpanKind::Link:
        format.setForeground(LinkColor());
        format.setFontUnderline(true);
        break;
    case AnswerSpanKind::Image:
        format.setForeground(MutedText());
        format.setFontItalic(true);
        break;
    default: break;
    }
    return format;
}

void WriteSpans(QTextCursor& cursor, const std::vector<AnswerSpan>& spans, const QTextCharFormat& base) {
    for (const AnswerSpan& span : spans) {
        // The separator breaks the line inside the block; a new block would repeat the top margin
        // and a list item's hanging indent.
        if (span.kind == AnswerSpanKind::LineBreak)
            cursor.insertText(QString(QChar::LineSeparator), base);
        else
            cursor.insertText(span.text, SpanFormat(span, base));
    }
}

QTextBlockFormat BlockFormat(int topMargin) {
    QTextBlockFormat format;
    format.setTopMargin(topMargin);
    return format;
}

// Each block is opened with its own formats and then filled, so an empty answer adds nothing.
// Copying base per block keeps a heading's or quote's changes from reaching the next one.
void WriteAnswer(QTextCursor& cursor, const QString& answer, const QTextCharFormat& base) {
    for (const AnswerBlock& block : ParseAnswerBlocks(answer)) {
        QTextBlockFormat format = BlockFormat(kBlockGap);
        QTextCharFormat text = base;
        switch (block.kind) {
        case AnswerBlockKind::Heading:
            text.setFontWeight(QFont::Bold);
            // base carries no size, so the default font is scaled: 10 points give 14.5 at level 1.
            text.setFontPointSize(cursor.document()->defaultFont().pointSizeF() * kHeadingScale[block.level - 1]);
            cursor.insertBlock(format, text);
            WriteSpans(cursor, block.spans, text);
            break;
        case AnswerBlockKind::CodeBlock: {
            format.setBackground(CodeFill());
            format.setNonBreakableLines(true);
            text.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
            cursor.insertBlock(format, text);
            QString code = block.text;
            // insertText starts a new block at a line feed, which would put the block gap between
            // code lines. Separators keep the code in one block with one background.
            code.replace(u'\n', QChar::LineSeparator);
            cursor.insertText(code, text);
            break;
        }
        case AnswerBlockKind::Quote:
            format.setLeftMargin(kQuoteIndent);
            text.setForeground(MutedText());
            cursor.insertBlock(format, text);
            WriteSpans(cursor, block.spans, text);
            break;
        case AnswerBlockKind::ListItem: {
            format.setLeftMargin(kQuoteIndent);
            // Pulls the first line back to 0, so the mark stands in the margin and wrapped lines
            // start at 14.
            format.setTextIndent(-kQuoteIndent);
            cursor.insertBlock(format, text);
            const QString mark =
                block.ordered ? QString::number(block.number) + QStringLiteral(". ") : QStringLiteral("\u2022 ");
            cursor.insertText(mark, text);
            WriteSpans(cursor, block.spans, text);
            break;
        }
        case AnswerBlockKind::Rule:
            // A rule is an empty block for which Qt draws a line across its full width.
            format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                               QTextLength(QTextLength::PercentageLength, 100));
            cursor.insertBlock(format, text);
            break;
        case AnswerBlockKind::Paragraph:
            cursor.insertBlock(format, text);
            WriteSpans(cursor, block.spans, text);
            break;
        }
    }
}

void WriteNote(QTextCursor& cursor, const QString& note, const QColor& colour, const QTextCharFormat& base) {
    QTextCharFormat format = base;
    format.setForeground(colour);
    format.setFontItalic(true);
    cursor.insertBlock(BlockFormat(kBlockGap), format);
    cursor.insertText(note, format);
}

void WriteAction(QTextCursor& cursor, const QString& label, const QString& href, const QTextCharFormat& base) {
    QTextCharFormat action = base;
    action.setAnchor(true);
    action.setAnchorHref(href);
    action.setForeground(MutedText());
    cursor.insertText(label, action);
    // Written in base, so the gap is not part of the anchor.
    cursor.insertText(QStringLiteral("   "), base);
}

// Copy, Regenerate and the source chips of a finished answer.
void WriteActionRow(QTextCursor& cursor, size_t index, const std::vector<int>& pages, const QTextCharFormat& base) {
    QTextCharFormat label = base;
    label.setForeground(MutedText());
    cursor.insertBlock(BlockFormat(kBlockGap), base);
    // The index is 0-based: the third entry gets the prefix followed by 2.
    const QString entry = QString::number(index);
    WriteAction(cursor, AiPanelText(ai_texts::kCopyAnswer), QString::fromLatin1(kCopyAnchorPrefix) + entry, base);
    WriteAction(cursor, AiPanelText(ai_texts::kRegenerate), QString::fromLatin1(kRegenerateAnchorPrefix) + entry, base);
    if (pages.empty())
        return;
    cursor.insertText(LoadLangString(strings::kAiSources) + u' ', label);
    std::vector<int> shown;
    for (int page : pages) {
        // Pages below 1 and repeats are skipped, and the first occurrence fixes the order: 3, 0,
        // 3, 7 gives chips for 3 and 7.
        if (page <= 0 || std::find(shown.begin(), shown.end(), page) != shown.end())
            continue;
        shown.push_back(page);
        QTextCharFormat chip = base;
        chip.setAnchor(true);
        chip.setAnchorHref(QString::fromLatin1(kPageAnchorPrefix) + QString::number(page));
        chip.setBackground(ChipFill());
        chip.setForeground(LinkColor());
        cursor.insertText(QStringLiteral(" p.%1 ").arg(page), chip);
        cursor.insertText(QStringLiteral(" "), base);
    }
}

}  // namespace

void WriteTranscript(QTextDocument& document, const std::vector<TranscriptEntry>& entries) {
    document.clear();
    QTextCursor cursor(&document);
    const QTextCharFormat base;
    bool first = true;
    for (size_t index = 0; index < entries.size(); ++index) {
        const TranscriptEntry& entry = entries[index];
        if (!entry.ask.isEmpty()) {
            QTextBlockFormat question = BlockFormat(first ? 0 : kEntryGap);
            question.setBackground(QuestionFill());
            question.setLeftMargin(kEntryGap);
            // A cleared document still has one empty block. The first question takes it over;
            // insertBlock would leave an empty line above it.
            if (first)
                cursor.setBlockFormat(question);
            else
                cursor.insertBlock(question, base);
            std::vector<AnswerSpan> spans;
            // A question gets inline marks only; a leading "#" or "-" stays visible as typed.
            ParseAnswerSpans(entry.ask, spans);
            WriteSpans(cursor, spans, base);
            first = false;
        }
        WriteAnswer(cursor, entry.answer, base);
        if (entry.pending)
            WriteNote(cursor, LoadLangString(strings::kAiGenerating), MutedText(), base);
        // If both flags are set, the stopped note wins and the other is left out.
        if (entry.stopped)
            WriteNote(cursor, LoadLangString(strings::kAiAnswerStopped), MutedText(), base);
        else if (entry.truncated)
            WriteNote(cursor, LoadLangString(strings::kAiAnswerCutShort), MutedText(), base);
        if (entry.closed)
            WriteNote(cursor, entry.failure.isEmpty() ? LoadLangString(strings::kAiAnswerFailed) : entry.failure,
                      kErrorText, base);
        // A stopped or truncated answer still gets the row if it has text; a pending or failed one
        // does not.
        if (!entry.pending && !entry.closed && !entry.answer.isEmpty())
            WriteActionRow(cursor, index, entry.sourcePages, base);
        first = false;
    }
}

void WriteCardBody(QTextDocument& document, const QString& body, bool muted) {
    constexpr int kMutedPixels = 12;
    document.clear();
    // Without a margin the document's size is that of its text, which LayoutNotice uses as the
    // height of the box.
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    QTextCharFormat base;
    base.setForeground(StyleColor(muted ? AiPanelStyle::Get().secondaryTextColor : AiPanelStyle::Get().textColor));
    if (muted) {
        QFont small = document.defaultFont();
        small.setPixelSize(kMutedPixels);
        document.setDefaultFont(small);
    }
    WriteAnswer(cursor, body, base);
    // Every block opens with its own break: the empty one that leads the text goes.
    cursor.movePosition(QTextCursor::Start);
    // A block's length counts its separator, so 1 means no text. Deleting the separator joins the
    // empty block with the next.
    if (cursor.block().length() == 1)
        cursor.deleteChar();
}

// Pages are 1-based, so 0 can mean no page. A number that does not parse or overflows gives 0 too.
int PageOfAnchor(const QString& anchor) {
    const QString prefix = QString::fromLatin1(kPageAnchorPrefix);
    if (!anchor.startsWith(prefix))
        return 0;
    bool ok = false;
    const int page = anchor.mid(prefix.size()).toInt(&ok);
    return ok && page > 0 ? page : 0;
}

// The prefix selects the action asked about. 0 is the first entry, so failure is -1. The index is
// not compared with the number of entries, which is not known here.
int EntryOfAnchor(const QString& anchor, const char* prefix) {
    const QString start = QString::fromLatin1(prefix);
    if (!anchor.startsWith(start))
        return -1;
    bool ok = false;
    const int index = anchor.mid(start.size()).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

// Gives the answer's Markdown source, not the displayed text, with a blank line after the question
// if there is one.
QString EntryClipboardText(const TranscriptEntry& entry) {
    return entry.ask.isEmpty() ? entry.answer : entry.ask + QStringLiteral("\n\n") + entry.answer;
}
