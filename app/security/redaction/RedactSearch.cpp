/*
 * Finds literal text or number-like and address-like passages in a page's text and turns them into
 * page rectangles. For the pattern kinds a regular expression proposes candidates and
 * ValidateRedactMatch drops those whose digits do not fit; literals skip both steps. Span
 * positions count UTF-16 units of the extracted text and go back to the same text object to get
 * the rectangles.
 */
#include "security/redaction/RedactSearch.h"

#include <QRegularExpression>

#include "IPDF_PageText.h"
#include "security/redaction/RedactionMarks.h"

namespace {

// No digit may stand right before or after a number: it would be part of a longer one. The
// bank card takes 16 to 19 digits in any grouping of single spaces or hyphens.
//
// Phone numbers are written in groups: digits, or digits in parentheses, between single
// spaces (no-break and thin ones too), dots or hyphens (any dash). A "+" number starts with
// its country code. A grouped national number has at least two groups and is never the tail
// of a "+" number or of a longer grouped run.
const QRegularExpression& PatternOf(RedactSearchKind kind) {
    // Inserted for %1 in the two phone patterns. Keep a digit from following %1 directly there,
    // since arg() would read %12 as another placeholder.
    static const QString kGap = QStringLiteral(R"([ \x{00A0}\x{2009}\x{202F}.\-\x{2010}-\x{2013}])");
    static const QRegularExpression kIdCard(QStringLiteral(R"((?<!\d)\d{17}[\dXx](?!\d))"));
    // Three leading digits and two groups of four make 11, whether written together or as 3-4-4.
    static const QRegularExpression kMobile(QStringLiteral(R"((?<!\d)1[3-9]\d(?:[\s-]?\d{4}){2}(?!\d))"));
    static const QRegularExpression kBankCard(QStringLiteral(R"((?<!\d)\d(?:[\s-]?\d){15,18}(?!\d))"));
    static const QRegularExpression kEmail(QStringLiteral(R"([\w.+-]+@[\w-]+\.[\w.]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kInternationalPhone(
        QStringLiteral(R"((?<![\w+])\+\d{1,4}(?:%1?(?:\(\d{1,4}\)|\d{1,8}))+(?!\d))").arg(kGap));
    // The lookbehind refuses a start after a digit and a gap, so in "+44 20 ..." no second match
    // begins at "20". The first group needs a gap after it unless it is in parentheses, which
    // keeps unbroken digit runs out.
    static const QRegularExpression kGroupedPhone(
        QStringLiteral(R"((?<![\w+(]|\d%1|\)|\)%1)(?:\(\d{1,5}\)%1?|\d{1,5}%1)\d{1,8}(?:%1\d{1,8})*(?!\d))").arg(kGap));
    switch (kind) {
    case RedactSearchKind::IdCard: return kIdCard;
    case RedactSearchKind::Mobile: return kMobile;
    case RedactSearchKind::BankCard: return kBankCard;
    case RedactSearchKind::InternationalPhone: return kInternationalPhone;
    case RedactSearchKind::GroupedPhone: return kGroupedPhone;
    default: return kEmail;
    }
}

// Drops separators, so the checks count the same digits however a number is grouped.
QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

QString PageTextOf(IPDF_PageText& text) {
    int length = -1;
    // The first call passes no buffer and only learns the length; the second one fills a buffer of
    // that size.
    const int total = text.GetPageTextW(nullptr, &length);
    if (total <= 0)
        return {};
    std::u16string buffer(static_cast<size_t>(total), u'\0');
    length = total;
    const int copied = text.GetPageTextW(buffer.data(), &length);
    // Cuts the buffer to what was really copied; a negative result leaves an empty text.
    buffer.resize(static_cast<size_t>(std::max(0, copied)));
    return QString::fromStdU16String(buffer);
}

}  // namespace

bool ValidateRedactMatch(RedactSearchKind kind, const QString& match) {
    const QString digits = DigitsOf(match);
    switch (kind) {
    case RedactSearchKind::IdCard:
        // A closing X is not a digit, so such a number counts 17 digits instead of 18.
        return digits.size() == 18 || (digits.size() == 17 && match.endsWith(QLatin1Char('X'), Qt::CaseInsensitive));
    case RedactSearchKind::Mobile:
        // The length test comes first so that digits[0] and digits[1] exist when they are read.
        return digits.size() == 11 && digits[0] == QLatin1Char('1') && digits[1] >= QLatin1Char('3') &&
               digits[1] <= QLatin1Char('9');
    case RedactSearchKind::BankCard:
        return digits.size() >= 16 && digits.size() <= 19 &&
               (digits[0] == QLatin1Char('4') || digits[0] == QLatin1Char('5') || digits[0] == QLatin1Char('6'));
    case RedactSearchKind::InternationalPhone: return digits.size() >= 8 && digits.size() <= 15;
    // The lower bound drops short groupings such as the date 2024-05-06, which fits the pattern
    // but has only 8 digits.
    case RedactSearchKind::GroupedPhone: return digits.size() >= 9 && digits.size() <= 12;
    default: return true;
    }
}

std::vector<TextSpan> FindRedactSpans(RedactSearchKind kind, const QString& pageText, const QString& literal) {
    std::vector<TextSpan> spans;
    if (kind == RedactSearchKind::Literal) {
        // An empty literal would match at every position and advance by zero, so the loop below
        // would never end.
        if (literal.isEmpty())
            return spans;
        // Each search resumes behind the last hit, so hits do not overlap: "aa" in "aaaa" is found
        // at 0 and 2. The span carries the literal as typed, not the page's upper and lower case.
        for (qsizetype at = pageText.indexOf(literal, 0, Qt::CaseInsensitive); at >= 0;
             at = pageText.indexOf(literal, at + literal.size(), Qt::CaseInsensitive))
            spans.push_back(TextSpan{static_cast<int>(at), static_cast<int>(literal.size()), literal});
        return spans;
    }
    QRegularExpressionMatchIterator it = PatternOf(kind).globalMatch(pageText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (ValidateRedactMatch(kind, match.captured()))
            spans.push_back(TextSpan{static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()),
                                     match.captured()});
    }
    return spans;
}

std::vector<RedactSearchMatch> SearchPageText(IPDF_PageText& text, int pageIndex, RedactSearchKind kind,
                                              const QString& literal) {
    std::vector<RedactSearchMatch> finds;
    for (const TextSpan& span : FindRedactSpans(kind, PageTextOf(text), literal)) {
        // The range is inclusive: start 10 and length 4 end at 13.
        const int last = span.start + span.length - 1;
        RedactSearchMatch find{pageIndex, {}, span.text};
        // GetRect takes only an index, so it depends on the range given to CountRects just before;
        // keep the two calls together for each span.
        const int count = text.CountRects(span.start, last);
        for (int i = 0; i < count; ++i) {
            PageRect rect{};
            if (text.GetRect(i, &rect))
                find.rects.push_back(NormalizedRect(rect));
        }
        // A find without rectangles has no area to mark and is left out.
        if (!find.rects.empty())
            finds.push_back(std::move(find));
    }
    return finds;
}
