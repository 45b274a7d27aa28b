/*
 * Turns a page selection into a range text and a range text back into page indexes, and plans
 * deletions and replacements as plain arithmetic without touching a document. Typed text needs
 * CleanRangeText first, because ParsePageRanges reads only pieces closed by a comma; the runs it
 * yields can feed PagesOfRuns or DeletionSteps. Texts count pages from 1, runs and page lists from
 * 0.
 */
#include "panels/thumbnails/PageRanges.h"

#include <algorithm>

QString BuildSelectionRanges(std::vector<uint32_t> selection, int focus) {
    QString text;
    if (selection.empty()) {
        if (focus >= 0)
            text = QString::number(focus + 1) + u',';
        return text;
    }
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    std::size_t i = 0;
    while (i < selection.size()) {
        std::size_t last = i;
        // Extends the piece while the next index is exactly one higher, which relies on the sort
        // and the dropped duplicates: {4, 0, 1, 1} becomes {0, 1, 4} and gives "1-2,5,".
        while (last + 1 < selection.size() && selection[last + 1] == selection[last] + 1)
            ++last;
        if (last == i)
            text += QString::number(selection[i] + 1) + u',';
        else
            text += QString::number(selection[i] + 1) + u'-' + QString::number(selection[last] + 1) + u',';
        i = last + 1;
    }
    return text;
}

void TrimLeadingChar(QString& text, QChar character) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == character)
        ++n;
    text.remove(0, n);
}

void TruncateAtChar(QString& text, QChar character) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == character)
        --end;
    text.truncate(end);
}

QString CleanRangeText(QString text) {
    text = text.trimmed();
    // Hyphens go before commas, in one pass: "-,2-4,-" ends as "2-4,". An empty text becomes ",",
    // which parses to no runs.
    TrimLeadingChar(text, u'-');
    TruncateAtChar(text, u'-');
    TrimLeadingChar(text, u',');
    TruncateAtChar(text, u',');
    return text + u',';
}

namespace {

// A page number from 1; 0 when the text is not one.
int PageNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number >= 1 ? number : 0;
}

}  // namespace

std::vector<PageRun> ParsePageRanges(const QString& text) {
    std::vector<PageRun> runs;
    qsizetype start = 0;
    for (qsizetype comma = text.indexOf(u','); comma >= 0; comma = text.indexOf(u',', start)) {
        const QString piece = text.mid(start, comma - start);
        start = comma + 1;
        const qsizetype hyphen = piece.indexOf(u'-');
        const int first = PageNumber(hyphen < 0 ? piece : piece.left(hyphen));
        const int last = hyphen < 0 ? first : PageNumber(piece.mid(hyphen + 1));
        // A bad piece is skipped alone and the rest still count: "3,x,5-2,7," gives the runs {2,
        // 1} and {6, 1}.
        if (first == 0 || last < first)
            continue;
        runs.push_back({first - 1, last - first + 1});
    }
    return runs;
}

std::vector<uint32_t> PagesOfRuns(const std::vector<PageRun>& runs, PageSubset subset, int pageCount) {
    std::vector<uint32_t> pages;
    for (const PageRun& run : runs) {
        for (int page = run.first; page < run.first + run.count && page < pageCount; ++page) {
            if (subset == PageSubset::EvenIndexes && page % 2 != 0)
                continue;
            if (subset == PageSubset::OddIndexes && page % 2 == 0)
                continue;
            // Overlapping runs repeat their pages: "2-3,3," gives 1, 2, 2.
            pages.push_back(static_cast<uint32_t>(page));
        }
    }
    return pages;
}

std::vector<PageRun> DeletionSteps(const std::vector<PageRun>& runs) {
    std::vector<PageRun> steps;
    int deleted = 0;
    for (const PageRun& run : runs) {
        // Earlier deletions move later pages down: runs {1, 2} and {5, 1} become the steps {1, 2}
        // and {3, 1}, to be carried out in this order.
        steps.push_back({run.first - deleted, run.count});
        deleted += run.count;
    }
    return steps;
}

ReplacePlan PlanReplacement(int targetFrom, int targetTo, int sourceFrom, int sourceTo) {
    ReplacePlan plan;
    const int targetCount = targetTo - targetFrom + 1;
    const int sourceCount = sourceTo - sourceFrom + 1;
    const int common = std::min(targetCount, sourceCount);
    for (int i = 0; i < common; ++i)
        plan.replaced.push_back(static_cast<uint32_t>(sourceFrom + i));
    plan.insertAt = targetTo + 1;
    // Target 2 to 4 and source 0 to 4: pages 0, 1, 2 replace, and 3, 4 are inserted at 5. With a
    // source no longer than the target this loop adds nothing.
    for (int page = sourceFrom + targetCount; page <= sourceTo; ++page)
        plan.inserted.push_back(static_cast<uint32_t>(page));
    return plan;
}
