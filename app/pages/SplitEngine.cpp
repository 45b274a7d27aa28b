/*
 * Cuts a document into new files by working out runs of consecutive zero-based page indices and
 * writing each run as one part. The three split functions hand each run to WritePart, which
 * reserves a file, lets WritePages copy pages and bookmarks into it, and enters the outcome in the
 * SplitReport. That report is also an input: the paths written so far go into the next name
 * reservation. A part that fails is listed and the split goes on, while cancelling is looked at
 * between parts and keeps the files already written.
 */
#include "pages/SplitEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

#include "IPDF_Bookmark.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "pages/NewFileNames.h"
#include "pages/PageCopies.h"
#include "pages/PartBookmarks.h"
#include "pdsdk.h"

namespace {

constexpr qint64 kBytesPerMegabyte = 1024 * 1024;

// Writes copies of the pages, with the bookmarks that lead to them, into a new file at path,
// replacing what is there.
bool WritePages(IPDF_Document& source, const std::vector<int>& pages, const QString& path) {
    // An empty page list ends here as a failure, before a copy is made or anything is saved.
    const EngineDocumentHandle part = pages.empty() ? nullptr : CopyOfPages(source, pages);
    if (!part)
        return false;
    // The bookmarks must be in the part before the save below, which writes the part as it then
    // stands.
    CopyBookmarksInto(source, pages, *part);
    // Declared after part, so it is destroyed first and the attached document outlives it.
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator || !creator->Attach(part.get(), 0))
        return false;
    // A named string keeps the characters behind c_str() alive for the whole save call.
    const std::u16string target = path.toStdU16String();
    return creator->SaveToFileW(target.c_str(), nullptr, nullptr) == kSaveDone;
}

// Both ends are included: 4 and 6 give 4, 5, 6. A last page below the first gives an empty list,
// which WritePages refuses.
std::vector<int> PageRun(int first, int last) {
    std::vector<int> pages;
    for (int page = first; page <= last; ++page)
        pages.push_back(page);
    return pages;
}

// Writes one part under its own name and records the outcome.
void WritePart(IPDF_Document& source, const QString& sourcePath, const std::vector<int>& pages, const QString& stem,
               const SplitNaming& naming, SplitReport& report) {
    const NewFile file =
        ReserveNewFile(naming.folder, stem, QStringLiteral(".pdf"), naming.overwrite, sourcePath, report.written);
    if (file.path.isEmpty() || !WritePages(source, pages, file.path)) {
        // After a failed write the file is removed only if the reservation is marked as created;
        // otherwise whatever stands at the path is left there.
        if (file.created)
            QFile::remove(file.path);
        report.failed << stem;
        return;
    }
    report.written << file.path;
}

// Callers may leave the callback empty, as the default SplitProgress does; that counts as not
// cancelled.
bool Cancelled(const SplitProgress& progress) { return progress.cancelled && progress.cancelled(); }

void Step(const SplitProgress& progress, int position, int maximum) {
    if (progress.step)
        progress.step(position, maximum);
}

// The number of pages from first whose file first passes the limit (that page included), or
// that reach the last page; 0 when cancelled or nothing could be measured. The trial files
// lie in a private folder that goes with the call.
int MeasurePartBySize(IPDF_Document& source, int first, qint64 limit, const SplitProgress& progress) {
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return 0;
    const QString trial = scratch.filePath(QStringLiteral("part.pdf"));
    const int pageCount = source.GetPageCount();
    // The run grows by one page a round and is written afresh to the same trial path, so measuring
    // a part of n pages copies 1 + 2 + ... + n pages.
    for (int last = first; last < pageCount; ++last) {
        if (Cancelled(progress))
            return 0;
        if (!WritePages(source, PageRun(first, last), trial))
            continue;
        // Progress counts pages of the whole document. A page that goes over the limit is measured
        // again as the start of the next part, so the same position can be reported twice.
        Step(progress, last + 1, pageCount);
        // The page that takes the part past the limit starts the next part, unless it stands
        // alone: a single page larger than the limit cannot be made smaller by splitting.
        if (QFileInfo(trial).size() > limit)
            return last > first ? last - first : 1;
        // The limit was not passed by the last page, so the rest is one part: from page 4 to page
        // 9 of 10 pages gives 6.
        if (last == pageCount - 1)
            return last - first + 1;
    }
    return 0;
}

}  // namespace

// With label "Part", separator "-", name "Report" and number 2 this gives "Part 2-Report" before,
// "Report-Part 2" after and "Report 2" without a label. Number 0 drops the number: "Part-Report".
QString PartStem(const SplitNaming& naming, const QString& name, int number) {
    const QString numberText = number > 0 ? QStringLiteral(" %1").arg(number) : QString();
    if (naming.useLabel && !naming.label.isEmpty()) {
        return naming.labelBefore ? naming.label + numberText + naming.separator + name
                                  : name + naming.separator + naming.label + numberText;
    }
    return name + numberText;
}

QString SafePartTitle(const QString& title, int number) {
    const QString clean = CleanFileName(title);
    return clean.isEmpty() ? QString::number(number) : clean;
}

SplitReport SplitByPageCount(IPDF_Document& source, const QString& sourcePath, int pagesPerPart,
                             const SplitNaming& naming, const SplitProgress& progress) {
    SplitReport report;
    const int pageCount = source.GetPageCount();
    // At least one page per part, which also keeps the division below from dividing by zero.
    const int perPart = std::max(1, pagesPerPart);
    // Rounds up: 10 pages at 4 per part give (10 + 3) / 4 = 3 parts, pages 0 to 3, 4 to 7 and 8 to
    // 9.
    const int parts = (pageCount + perPart - 1) / perPart;
    if (pageCount <= 0)
        return report;
    // A lone part gets number 0, so its name carries no number.
    if (parts == 1) {
        WritePart(source, sourcePath, PageRun(0, pageCount - 1), PartStem(naming, naming.baseName, 0), naming, report);
        Step(progress, 1, 1);
        return report;
    }
    for (int k = 0; k < parts; ++k) {
        const int first = k * perPart;
        WritePart(source, sourcePath, PageRun(first, std::min(pageCount, first + perPart) - 1),
                  PartStem(naming, naming.baseName, k + 1), naming, report);
        Step(progress, k + 1, parts);
        // Not asked after the last part: by then nothing is left to stop, and the split counts as
        // complete.
        if (k + 1 < parts && Cancelled(progress)) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}

SplitReport SplitByFileSize(IPDF_Document& source, const QString& sourcePath, int megabytes, const SplitNaming& naming,
                            const SplitProgress& progress) {
    SplitReport report;
    const int pageCount = source.GetPageCount();
    // Widened before multiplying, because 100000 megabytes are 104857600000 bytes, more than 32
    // bits hold.
    const qint64 limit = static_cast<qint64>(std::max(1, megabytes)) * kBytesPerMegabyte;
    // Pages already given to parts, and so also the index of the next part's first page.
    int done = 0;
    for (int part = 1; done < pageCount; ++part) {
        const int count = MeasurePartBySize(source, done, limit, progress);
        // Zero stands for both a cancel and a failed measurement, so the callback is asked again
        // to tell them apart. Either way the split ends, since without a count the next part has
        // no known start.
        if (count == 0) {
            report.cancelled = Cancelled(progress);
            if (!report.cancelled)
                report.failed << PartStem(naming, naming.baseName, part);
            break;
        }
        // One part that takes the whole document is named without a number, as in
        // SplitByPageCount.
        const bool whole = done == 0 && count == pageCount;
        WritePart(source, sourcePath, PageRun(done, done + count - 1),
                  PartStem(naming, naming.baseName, whole ? 0 : part), naming, report);
        // Moves on even if WritePart failed; that part is in report.failed and the later pages
        // still get their files.
        done += count;
        if (done < pageCount && Cancelled(progress)) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}

namespace {

struct BookmarkStart {
    int page;
    QString title;
};

// The top-level bookmarks that start a part: each leads to a page after the one before.
std::vector<BookmarkStart> PartStarts(IPDF_Document& document) {
    std::vector<BookmarkStart> starts;
    EngineHandle<IPDF_BookmarkTree> tree(document.CreateBookmarkTree());
    if (!tree)
        return starts;
    const int pageCount = document.GetPageCount();
    EngineHandle<IPDF_Bookmark> item(tree->GetFirstChild(nullptr));
    while (item) {
        PDSDK_Destination destination{};
        // Preset to -1 so that a bookmark whose target is not filled in fails the range test
        // below.
        destination.pageIndex = -1;
        item->GetDest(&destination, &document);
        const int page = destination.pageIndex;
        // Strictly ascending pages keep each part non-empty: targets 0, 5, 3, 5, 8 leave the
        // starts 0, 5, 8.
        if (page >= 0 && page < pageCount && (starts.empty() || page > starts.back().page)) {
            const char16_t* title = item->GetTitle();
            starts.push_back({page, title ? QString::fromUtf16(title) : QString()});
        }
        // The next sibling is fetched while the current item is still held; only then does reset
        // replace it.
        item.reset(tree->GetNextSibling(item.get()));
    }
    return starts;
}

}  // namespace

// Looks only for a first bookmark, not at where it leads. SplitByBookmarks can therefore still
// find no start and write a single file.
bool HasTopLevelBookmarks(IPDF_Document& document) {
    EngineHandle<IPDF_BookmarkTree> tree(document.CreateBookmarkTree());
    return tree && EngineHandle<IPDF_Bookmark>(tree->GetFirstChild(nullptr)) != nullptr;
}

SplitReport SplitByBookmarks(IPDF_Document& source, const QString& sourcePath, const SplitNaming& naming,
                             const SplitProgress& progress) {
    SplitReport report;
    const int pageCount = source.GetPageCount();
    if (pageCount <= 0)
        return report;
    SplitNaming byTitle = naming;
    byTitle.useLabel = false;
    std::vector<BookmarkStart> starts = PartStarts(source);
    if (starts.empty()) {
        WritePart(source, sourcePath, PageRun(0, pageCount - 1), SafePartTitle(naming.baseName, 1), byTitle, report);
        Step(progress, 1, 1);
        return report;
    }
    // The list is not empty here, so front() is valid. The inserted part counts in k, so the first
    // bookmark's fallback number becomes 2.
    if (starts.front().page > 0)
        starts.insert(starts.begin(), {0, QStringLiteral("0")});
    for (size_t k = 0; k < starts.size(); ++k) {
        // A part ends just before the next start. Starts 0, 3 and 7 in 10 pages give 0 to 2, 3 to
        // 6 and 7 to 9.
        const int last = k + 1 < starts.size() ? starts[k + 1].page - 1 : pageCount - 1;
        WritePart(source, sourcePath, PageRun(starts[k].page, last),
                  SafePartTitle(starts[k].title, static_cast<int>(k) + 1), byTitle, report);
        Step(progress, last + 1, pageCount);
        if (k + 1 < starts.size() && Cancelled(progress)) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}
