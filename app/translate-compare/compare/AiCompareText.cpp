/*
 * Turns pages into prompts and replies into linked changes. BuildAiCompareParts reads each page of
 * both files as lines, cuts them into parts and pairs the parts by position; PromptForPart puts
 * one pair into the template. ParseAiCompareReply adds a reply to a result that gathers all parts,
 * and LinkAiChanges, run once the local compare's pages are there, ties each gathered change to a
 * local one. The functions keep no state between calls.
 */
#include "translate-compare/compare/AiCompareText.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "IPDF_Document.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "translate-compare/compare/CompareCharExtraction.h"

namespace {

// The JSON names asked for here are the ones ParseAiCompareReply looks up, so both must change
// together. %1 to %4 are page, part, old text and new text, in the argument order of
// BuildAiComparePrompt.
const char kPromptTemplate[] =
    "You are a rigorous document comparison expert. Compare the OLD and NEW fragment below (page %1, part %2 of a "
    "document pair).\n"
    "Return ONLY a JSON object (no markdown fences) with this schema:\n"
    "{\"summary\":\"...\",\"changes\":[{\"type\":\"modified|added|deleted|rewritten|same\",\"category\":\"number|"
    "clause|text|format|other\",\"oldText\":\"...\",\"newText\":\"...\",\"summary\":\"...\",\"risk\":\"...\"}],"
    "\"risks\":[\"...\"]}\n"
    "Rules: quote oldText/newText verbatim from the inputs; ignore pure whitespace or punctuation-only differences; "
    "if nothing meaningful changed, return an empty changes array and an empty summary. Write summary and risks in "
    "the same language as the document text.\n"
    "\n"
    "OLD:\n"
    "%3\n"
    "\n"
    "NEW:\n"
    "%4";

// A missing member or one of another type, such as a number, gives an empty string. The callers
// check first that the value is an object, which the lookup by name needs.
QString StringMember(const Json::Value& object, const char* name) {
    const Json::Value& value = object[name];
    return value.isString() ? QString::fromStdString(value.asString()) : QString();
}

// Drops all white space and case, so that line breaks and spacing that differ between the AI's
// quote and the local text don't prevent a match: "Total 12" becomes "total12".
QString NormalizeForLink(const QString& text) {
    QString normal;
    normal.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            normal += c.toLower();
    }
    return normal;
}

}  // namespace

bool ExtractPageTextForAi(IPDF_Document* document, int pageIndex, QString& text) {
    text.clear();
    std::vector<PageTextChar> chars;
    if (!ReadPageTextChars(document, pageIndex, chars))
        return false;
    // Page coordinates grow upwards, so the larger centre is the higher character and sorts first.
    const auto centre = [](const PageTextChar& c) { return (c.top + c.bottom) / 2; };
    std::stable_sort(chars.begin(), chars.end(), [&](const PageTextChar& a, const PageTextChar& b) {
        if (centre(a) != centre(b))
            return centre(a) > centre(b);
        return a.left < b.left;
    });
    size_t start = 0;
    while (start < chars.size()) {
        const float c0 = centre(chars[start]);
        // A line takes in the characters whose centre lies within half the font size of its first
        // one: 6 units at size 12, never less than 1. Measuring from the first character, not the
        // previous one, keeps a slanting row from drawing in the next line.
        const float reach = std::max(0.5f * chars[start].fontSize, 1.0f);
        size_t end = start + 1;
        while (end < chars.size() && std::fabs(centre(chars[end]) - c0) <= reach)
            ++end;
        // The first sort went by height, so a raised character stands before its neighbours until
        // the line is sorted again from the left.
        std::stable_sort(chars.begin() + static_cast<long>(start), chars.begin() + static_cast<long>(end),
                         [](const PageTextChar& a, const PageTextChar& b) { return a.left < b.left; });
        for (size_t i = start; i < end; ++i) {
            // A gap wider than 0.3 of the font size becomes a space: at size 10, more than 3
            // units. The floor of 1 unit keeps tiny print from being split at every letter.
            if (i > start && chars[i].left - chars[i - 1].right > std::max(0.3f * chars[i].fontSize, 1.0f))
                text += QLatin1Char(' ');
            text += QChar(chars[i].code);
        }
        text += QLatin1Char('\n');
        start = end;
    }
    return true;
}

// Works line by line and gathers lines in current until the next one would not fit.
QStringList SplitTextIntoParts(const QString& text) {
    if (text.isEmpty())
        return {QString()};
    QStringList parts;
    QString current;
    const auto flush = [&] {
        parts << current;
        current.clear();
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        // What was gathered goes out before the long line, so the order of the text holds. A line
        // of 3200 characters gives two parts of 1500, and its last 200 start the next part.
        while (line.size() > kAiPartChars) {
            if (!current.isEmpty())
                flush();
            parts << line.left(kAiPartChars);
            line.remove(0, kAiPartChars);
        }
        // The 1 is the joining line feed: 1000 gathered characters and a line of 499 make exactly
        // 1500 and fit, while a line of 500 starts a new part.
        if (!current.isEmpty() && current.size() + 1 + line.size() > kAiPartChars)
            flush();
        if (!line.isEmpty()) {
            if (!current.isEmpty())
                current += QLatin1Char('\n');
            current += line;
        }
    }
    if (!current.isEmpty())
        flush();
    // Text made of line feeds alone ends here, so the list always has at least one entry.
    if (parts.isEmpty())
        parts << QString();
    return parts;
}

std::vector<AiComparePart> BuildAiCompareParts(IPDF_Document* oldDocument, IPDF_Document* newDocument) {
    std::vector<AiComparePart> parts;
    const int oldCount = oldDocument ? oldDocument->GetPageCount() : 0;
    const int newCount = newDocument ? newDocument->GetPageCount() : 0;
    // The longer file sets the count: with 5 old and 7 new pages, the last two are sent with an
    // empty old side, because a failed extraction leaves the text empty.
    const int pages = std::min(std::max(oldCount, newCount), kAiComparePageLimit);
    for (int i = 0; i < pages && static_cast<int>(parts.size()) < kAiComparePartLimit; ++i) {
        QString oldText;
        QString newText;
        ExtractPageTextForAi(oldDocument, i, oldText);
        ExtractPageTextForAi(newDocument, i, newText);
        const QStringList oldParts = SplitTextIntoParts(oldText);
        const QStringList newParts = SplitTextIntoParts(newText);
        const int count = static_cast<int>(std::max(oldParts.size(), newParts.size()));
        for (int j = 0; j < count && static_cast<int>(parts.size()) < kAiComparePartLimit; ++j) {
            // Parts are paired by position alone. With 3 old parts and 1 new one, the second and
            // third go out with an empty new side.
            AiComparePart part{i, j, j < oldParts.size() ? oldParts[j] : QString(),
                               j < newParts.size() ? newParts[j] : QString()};
            if (!part.oldText.isEmpty() || !part.newText.isEmpty())
                parts.push_back(std::move(part));
        }
    }
    return parts;
}

QString BuildAiComparePrompt(int pageNumber, int partNumber, const QString& oldText, const QString& newText) {
    // Filled in one pass, so a fragment that holds "%3" is never filled again.
    return QString::fromUtf8(kPromptTemplate)
        .arg(QString::number(pageNumber), QString::number(partNumber), oldText, newText);
}

QString PromptForPart(const AiComparePart& part) {
    QString oldText = part.oldText;
    QString newText = part.newText;
    QString prompt = BuildAiComparePrompt(part.pageIndex + 1, part.partIndex + 1, oldText, newText);
    // Each round cuts a quarter from the end of both sides. The division rounds down, so even a
    // length of 4 goes 3, 2, 1, 0 and the loop ends, at the latest with the bare template.
    while (prompt.size() > kAiPromptChars && !(oldText.isEmpty() && newText.isEmpty())) {
        oldText.truncate(static_cast<int>(3 * oldText.size() / 4));
        newText.truncate(static_cast<int>(3 * newText.size() / 4));
        prompt = BuildAiComparePrompt(part.pageIndex + 1, part.partIndex + 1, oldText, newText);
    }
    return prompt;
}

bool ParseAiCompareReply(const QString& reply, int pageIndex, AiCompareResult& result) {
    // Taking the outermost braces skips code fences or talk around the object. The result is
    // untouched until the parse has succeeded, so a false return leaves it as it was.
    const qsizetype first = reply.indexOf(QLatin1Char('{'));
    const qsizetype last = reply.lastIndexOf(QLatin1Char('}'));
    if (first < 0 || last < 0 || first >= last)
        return false;
    const std::string json = reply.mid(first, last - first + 1).toStdString();
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors) || !root.isObject())
        return false;
    const QString summary = StringMember(root, "summary").trimmed();
    if (!summary.isEmpty()) {
        if (!result.summary.isEmpty())
            result.summary += QStringLiteral("\r\n");
        // A negative page index leaves out the page label.
        if (pageIndex >= 0)
            result.summary += LoadLangString(strings::kComparePageNumber).arg(pageIndex + 1) + QStringLiteral(": ");
        result.summary += summary;
    }
    const Json::Value& changes = root["changes"];
    if (changes.isArray()) {
        for (const Json::Value& element : changes) {
            if (!element.isObject())
                continue;
            // The values follow the field order of AiCompareChange. The link stays -1 until
            // LinkAiChanges runs.
            AiCompareChange change{StringMember(element, "type"),
                                   StringMember(element, "category"),
                                   StringMember(element, "oldText"),
                                   StringMember(element, "newText"),
                                   StringMember(element, "summary"),
                                   StringMember(element, "risk"),
                                   pageIndex,
                                   -1};
            // An entry with only a type, category or risk says nothing that could be shown or
            // linked, so it is dropped.
            if (!change.summary.isEmpty() || !change.oldText.isEmpty() || !change.newText.isEmpty())
                result.changes.push_back(std::move(change));
        }
    }
    const Json::Value& risks = root["risks"];
    if (risks.isArray()) {
        for (const Json::Value& element : risks) {
            if (!element.isString())
                continue;
            const QString risk = QString::fromStdString(element.asString()).trimmed();
            if (!risk.isEmpty())
                result.risks.push_back(risk);
        }
    }
    return true;
}

// Scores each local change by how much text it shares with the quoted old or new text, plus a
// bonus for the same kind. Types other than "deleted" and "added" count as modified.
int LinkAiChangeToLocal(const AiCompareChange& change, const ComparePageResult& page) {
    int wanted = kChangeModified;
    if (change.type.compare(QStringLiteral("deleted"), Qt::CaseInsensitive) == 0)
        wanted = kChangeDeleted;
    else if (change.type.compare(QStringLiteral("added"), Qt::CaseInsensitive) == 0)
        wanted = kChangeAdded;
    const QString o = NormalizeForLink(change.oldText);
    const QString n = NormalizeForLink(change.newText);
    // One text must contain the other whole; the score is then the length of the shorter one.
    const auto overlapWith = [](const QString& side, const QString& t) -> qsizetype {
        if (side.isEmpty() || !(t.contains(side) || side.contains(t)))
            return 0;
        return std::min(side.size(), t.size());
    };
    int best = -1;
    qsizetype bestScore = 0;
    for (int i = 0; i < static_cast<int>(page.changes.size()); ++i) {
        const CompareChange& local = page.changes[static_cast<size_t>(i)];
        const QString t = NormalizeForLink(local.text);
        if (t.isEmpty())
            continue;
        const qsizetype overlap = std::max(overlapWith(o, t), overlapWith(n, t));
        if (overlap <= 0)
            continue;
        // The bonus of 8 can outweigh length: for the quote "30 days", a local "30" of the wanted
        // kind scores 2 + 8 = 10 and beats a local "30 days" of another kind with 6. On a tie the
        // earlier change stays.
        const qsizetype score = overlap + (local.kind == wanted ? 8 : 0);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // A single shared character of another kind scores 1 and is refused; of the wanted kind it
    // scores 9 and passes.
    return bestScore >= 2 ? best : -1;
}

void LinkAiChanges(AiCompareResult& result, const std::vector<ComparePageResult>& pages) {
    for (AiCompareChange& change : result.changes) {
        change.linkedChange = -1;
        if (change.pageIndex >= 0) {
            const auto own = std::find_if(pages.begin(), pages.end(),
                                          [&](const ComparePageResult& p) { return p.pageIndex == change.pageIndex; });
            if (own != pages.end())
                change.linkedChange = LinkAiChangeToLocal(change, *own);
        }
        if (change.linkedChange >= 0)
            continue;
        // Takes the first page with any link, not the best over all pages. The page index moves
        // along, because linkedChange counts within that page's changes; without a link the change
        // keeps its page and -1.
        for (const ComparePageResult& page : pages) {
            const int linked = LinkAiChangeToLocal(change, page);
            if (linked >= 0) {
                change.linkedChange = linked;
                change.pageIndex = page.pageIndex;
                break;
            }
        }
    }
}
