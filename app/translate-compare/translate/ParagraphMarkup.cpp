/*
 * Turns the analysed paragraphs of a page into one marked-up string and cuts the answer back into
 * lines. On the way out, BuildPageRequest gives each paragraph a numbered marker and takes its
 * text from ParagraphRequestText, which finds the lines through ParagraphLines. On the way back,
 * ExtractParagraphText cuts out one paragraph by the same number and SplitTranslatedLines divides
 * it. The analyser index is the only link between the two directions, so the paragraphs must keep
 * their order from request to answer.
 */
#include "translate-compare/translate/ParagraphMarkup.h"

#include <QRegularExpression>

#include <algorithm>

#include "IPDF_Paragraph.h"

namespace translate {

namespace {

// Needs at least one digit, because a match marks where the next paragraph's text begins. The
// pattern is compiled on the first call and reused after that.
const QRegularExpression& AnyParagraphMarker() {
    static const QRegularExpression marker(QStringLiteral("\\[P_\\d+\\]"));
    return marker;
}

// A paragraph marker, also one the answer garbled by dropping its number.
const QRegularExpression& AnyMarkerRemnant() {
    static const QRegularExpression marker(QStringLiteral("\\[P_\\d*\\]"));
    return marker;
}

// Takes off any run of carriage returns and line feeds at the end, in whatever order; breaks
// inside the text stay.
QString WithoutTrailingBreaks(QString text) {
    while (!text.isEmpty() && (text.back() == u'\r' || text.back() == u'\n'))
        text.chop(1);
    return text;
}

// A line as it may be written: no marker of any kind stays in it.
QString CleanLine(QString line) {
    line.remove(AnyMarkerRemnant());
    // A lost line break becomes a space, so that the words on either side of it do not run
    // together.
    line.replace(QString::fromLatin1(kLineBreakMarker), QStringLiteral(" "));
    line.remove(QString::fromLatin1(kEmptyLineMarker));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

QString TextOf(IPDF_Paragraph& paragraph, int start, int end) {
    const char16_t* text = paragraph.GetText(start, end);
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace

QString ParagraphMarker(int index) { return QStringLiteral("[P_%1]").arg(index); }

std::vector<ParagraphLine> ParagraphLines(IPDF_Paragraph& paragraph) {
    std::vector<ParagraphLine> lines;
    const int count = paragraph.GetCharCount();
    // Each round jumps from one line to the next: a line ending at index 4 makes the next round
    // ask about index 5. A negative or reversed range ends the walk with the lines found so far.
    for (int index = 0; index < count;) {
        ParagraphLine line;
        line.first = paragraph.GetLineStartIndex(index);
        line.last = paragraph.GetLineEndIndex(index);
        if (line.first < 0 || line.last < line.first)
            break;
        float top[2]{};
        float bottom[2]{};
        float left = 0, right = 0, low = 0, high = 0;
        bool any = false;
        // The box is the union of the caret points of the line's characters. Characters without
        // caret points are skipped, and a line that has none at all keeps a box of zeros.
        for (int i = line.first; i <= line.last; ++i) {
            if (!paragraph.GetCaretPoints(i, top, bottom))
                continue;
            // The first character seeds the bounds; starting from zero would stretch each box to
            // the page origin.
            if (!any) {
                left = right = bottom[0];
                low = bottom[1];
                high = top[1];
                any = true;
            }
            left = std::min({left, top[0], bottom[0]});
            right = std::max({right, top[0], bottom[0]});
            low = std::min({low, bottom[1], top[1]});
            high = std::max({high, bottom[1], top[1]});
        }
        line.box[0] = {left, low};
        line.box[1] = {right, low};
        line.box[2] = {right, high};
        line.box[3] = {left, high};
        lines.push_back(line);
        index = line.last + 1;
    }
    return lines;
}

QString ParagraphRequestText(IPDF_Paragraph& paragraph) {
    const std::vector<ParagraphLine> lines = ParagraphLines(paragraph);
    if (lines.size() <= 1)
        return WithoutTrailingBreaks(TextOf(paragraph, -1, -1));
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line's last index is its last character, but on the paragraph's last line the
        // place after the text.
        const int end = i + 1 < lines.size() ? lines[i].last + 1 : lines[i].last;
        const QString line = WithoutTrailingBreaks(TextOf(paragraph, lines[i].first, end));
        // An empty line still sends a marker, so the number of lines survives the trip: "One", an
        // empty line and "Two" give "One[R_T_N][NL][R_T_N]Two".
        text += line.isEmpty() ? QString::fromLatin1(kEmptyLineMarker) : line;
        if (i + 1 < lines.size())
            text += QString::fromLatin1(kLineBreakMarker);
    }
    return text;
}

QString BuildPageRequest(IPDF_LogicalStructAnalyser& analyser) {
    QString request;
    const int count = analyser.CountParagraphs();
    for (int i = 0; i < count; ++i) {
        // A null paragraph is left out but its number is not reused, so the markers still equal
        // the analyser's indices.
        if (IPDF_Paragraph* paragraph = analyser.GetParagraph(i))
            request += ParagraphMarker(i) + ParagraphRequestText(*paragraph);
    }
    return request;
}

std::optional<QString> ExtractParagraphText(const QString& answer, int index) {
    // The closing bracket is part of the search text, so looking for "[P_1]" does not stop at
    // "[P_12]". If a marker occurs twice, the first one counts.
    const QString marker = ParagraphMarker(index);
    const qsizetype start = answer.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + marker.size();
    // The search starts behind the paragraph's own marker. For "[P_0]Hallo[P_1]Welt" and index 0,
    // from is 5 and the next marker stands at 10, which leaves "Hallo". The last paragraph runs to
    // the end of the answer.
    const QRegularExpressionMatch next = AnyParagraphMarker().match(answer, from);
    return next.hasMatch() ? answer.mid(from, next.capturedStart() - from) : answer.mid(from);
}

std::vector<QString> SplitTranslatedLines(const QString& text, bool severalLines) {
    const QString lineBreak = QString::fromLatin1(kLineBreakMarker);
    // A paragraph of several lines whose answer holds no break marker comes back as one line.
    // Blank text gives no line at all.
    if (!severalLines || !text.contains(lineBreak)) {
        const QString line = CleanLine(text);
        if (line.trimmed().isEmpty())
            return {};
        return {line};
    }
    if (text.startsWith(lineBreak))
        return {};
    QStringList parts = text.split(lineBreak);
    // A break after the last line leaves one empty part, which is not a line: "A[R_T_N]B[R_T_N]"
    // gives A and B. Only one such part is dropped.
    if (parts.back().isEmpty())
        parts.removeLast();
    std::vector<QString> lines;
    for (const QString& part : parts)
        lines.push_back(part.trimmed() == QLatin1String(kEmptyLineMarker) ? QString() : CleanLine(part));
    return lines;
}

std::vector<QString> SplitTextLines(const QString& text) {
    if (!text.contains(u'\n'))
        return {text};
    std::vector<QString> lines;
    QString rest = text;
    // Works from the end, putting each piece in front of those already found. "a\n\nb" yields "b",
    // then an empty piece, then "a", so the result is "a", "", "b". A feed at position 0 ends the
    // loop and stays in the first element.
    qsizetype feed = rest.lastIndexOf(u'\n');
    while (feed >= 1) {
        lines.insert(lines.begin(), rest.mid(feed + 1));
        rest.truncate(feed);
        feed = rest.lastIndexOf(u'\n');
    }
    if (!rest.isEmpty())
        lines.insert(lines.begin(), rest);
    return lines;
}

}  // namespace translate
