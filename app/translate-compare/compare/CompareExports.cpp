/*
 * Turns a finished compare into a merged PDF or a text report. For the PDF, both files are opened
 * again and their pages placed in a new engine document, old ones at even indices and new ones at
 * odd indices; the annotating pass relies on that order to find each page. The report takes a
 * separate path: one function only builds the string, another saves it. Both forms ask
 * KindFilterShows which local changes to include.
 */
#include "translate-compare/compare/CompareExports.h"

#include <QSaveFile>

#include <algorithm>

#include "IPDF_Annot.h"
#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageOrganizer.h"
#include "base/engine/EngineHandle.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "document/DocumentPermissions.h"
#include "pdsdk.h"
#include "translate-compare/compare/CompareDocuments.h"

namespace {

// The page size that remains when neither file's first page gives a usable one.
constexpr float kDefaultWidth = 595;
constexpr float kDefaultHeight = 842;
constexpr float kChangeOpacity = 0.3f;
constexpr uint32_t kWriterFlags = 12;

enum class Side { Old, New };

// The page's size; false when it does not load or is not positive.
bool PageSize(IPDF_Document* document, int index, float& width, float& height) {
    if (!document || index < 0 || index >= document->GetPageCount())
        return false;
    EngineHandle<IPDF_Page> page(document->LoadPage(index));
    if (!page)
        return false;
    const float w = page->GetWidth();
    const float h = page->GetHeight();
    if (w <= 0 || h <= 0)
        return false;
    // The outputs are written only after every check has passed, so a caller can fill them with
    // fallback values first and keep those on failure.
    width = w;
    height = h;
    return true;
}

QString KindLabel(int kind) {
    switch (kind) {
    case kChangeDeleted: return LoadLangString(strings::kCompareDeleted);
    case kChangeAdded: return LoadLangString(strings::kCompareAdded);
    default: return LoadLangString(strings::kCompareModified);
    }
}

void AnnotateMergedPage(IPDF_Document* merged, int mergedIndex, const std::vector<ComparePageResult>& pages,
                        int pageIndex, Side side, int kindFilter) {
    // The entry is found by its pageIndex, not by its position in the vector; a page without an
    // entry gets no squares.
    const auto entry = std::find_if(pages.begin(), pages.end(),
                                    [pageIndex](const ComparePageResult& p) { return p.pageIndex == pageIndex; });
    if (entry == pages.end())
        return;
    EngineHandle<IPDF_Page> page(merged->LoadPage(mergedIndex));
    if (!page)
        return;
    if (!page->IsParsed())
        page->ParseContent();
    IPDF_AnnotList* list = page->GetAnnotList();
    if (!list)
        return;
    for (const CompareChange& change : entry->changes) {
        if (!KindFilterShows(kindFilter, change.kind))
            continue;
        // An added change has no place on the old page and a deleted one none on the new page. Any
        // other kind gets a square on both.
        if ((side == Side::Old && change.kind == kChangeAdded) || (side == Side::New && change.kind == kChangeDeleted))
            continue;
        IPDF_Annot* square = list->CreateAnnot(kAnnotSquare);
        if (!square)
            continue;
        const int color = static_cast<int>(ChangeKindColorRef(change.kind));
        square->SetRect(PageRect{change.left, change.bottom, change.right, change.top});
        square->SetColor(color);
        square->SetInteriorColor(color);
        square->SetOpacity(kChangeOpacity);
        // The note a reader's comment list shows: what kind of change, and its text.
        const QString note = change.text.isEmpty() ? KindLabel(change.kind)
                                                   : KindLabel(change.kind) + QStringLiteral(": ") + change.text;
        // The pointer from utf16() leads into the note's own data, so the note has to stay alive
        // and unchanged during this call.
        square->SetContents(reinterpret_cast<const char16_t*>(note.utf16()), false);
        square->GenerateAppearance();
    }
}

bool AllowsCopying(IPDF_Document* document) { return ReadDocumentPermissions(document, false).copy != 0; }

}  // namespace

bool CompareFilesAllowExport(const CompareSource& oldFile, const CompareSource& newFile) {
    for (const CompareSource* file : {&oldFile, &newFile}) {
        EngineDocument document;
        // The permission is read only from a document that did open; a failed load moves on to the
        // next file.
        if (OpenCompareDocument(*file, document) == kLoadSuccess && !AllowsCopying(document.get()))
            return false;
    }
    return true;
}

bool WriteMergedComparePdf(const CompareSource& oldFile, const CompareSource& newFile,
                           const std::vector<ComparePageResult>& pages, int kindFilter, const QString& target) {
    EngineDocument oldDocument;
    EngineDocument newDocument;
    if (OpenCompareDocument(oldFile, oldDocument) != kLoadSuccess ||
        OpenCompareDocument(newFile, newDocument) != kLoadSuccess)
        return false;
    // Permission is read from the documents opened here, so the answer does not depend on an
    // earlier call to CompareFilesAllowExport.
    if (!AllowsCopying(oldDocument.get()) || !AllowsCopying(newDocument.get()))
        return false;
    const int oldCount = oldDocument->GetPageCount();
    const int newCount = newDocument->GetPageCount();
    const int n = std::max(oldCount, newCount);
    if (n < 1)
        return false;
    float width = kDefaultWidth;
    float height = kDefaultHeight;
    // The old file's first page decides the size and the new file's is the second choice. If both
    // fail, the defaults set above are still in place.
    if (!PageSize(oldDocument.get(), 0, width, height))
        PageSize(newDocument.get(), 0, width, height);
    EngineDocumentHandle merged(PDSDK_NewDocument());
    if (!merged || !merged->CreateNew(width, height, 0))
        return false;
    {
        // The organizer lives only in this block, so it is released before the merged pages are
        // counted and loaded for annotating.
        EngineHandle<IPDF_PageOrganizer> organizer(merged->CreatePageOrganizer());
        if (!organizer)
            return false;
        for (int i = 0; i < n; ++i) {
            // Puts page i of one file at the merged index, or a blank page when that file has
            // ended. The blank takes the size of the other file's page i, or the size chosen above
            // if that cannot be read.
            const auto place = [&](int at, IPDF_Document* own, int ownCount, IPDF_Document* other) {
                if (i < ownCount) {
                    organizer->ImportPages(at, own, &i, 1);
                    return;
                }
                float w = width;
                float h = height;
                PageSize(other, i, w, h);
                organizer->InsertBlankPage(at, w, h);
            };
            // The old page goes in first because each insert appends at the current end: for i = 1
            // the document holds 2 pages, the old page becomes index 2 and the new one index 3.
            place(2 * i, oldDocument.get(), oldCount, newDocument.get());
            place(2 * i + 1, newDocument.get(), newCount, oldDocument.get());
        }
    }
    // A page that could not be imported or inserted shows up here as a wrong total: 3 pairs have
    // to give 6 pages.
    if (merged->GetPageCount() != 2 * n)
        return false;
    for (int j = 0; j < n; ++j) {
        // Blank pages are passed over, since only indices below a file's own page count are
        // annotated.
        if (j < oldCount)
            AnnotateMergedPage(merged.get(), 2 * j, pages, j, Side::Old, kindFilter);
        if (j < newCount)
            AnnotateMergedPage(merged.get(), 2 * j + 1, pages, j, Side::New, kindFilter);
    }
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator || !creator->Attach(merged.get(), kWriterFlags))
        return false;
    const std::u16string path = target.toStdU16String();
    return creator->SaveToFileW(path.c_str(), nullptr, nullptr) == kSaveDone;
}

QString BuildCompareReport(const QString& oldPath, const QString& newPath, const std::vector<ComparePageResult>& pages,
                           int kindFilter, const AiCompareResult* ai) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = LoadLangString(strings::kCompareTitle) + crlf;
    text += QStringLiteral("OLD: ") + oldPath + crlf;
    text += QStringLiteral("NEW: ") + newPath + crlf + crlf;
    // The AI analysis replaces the local changes completely: this branch returns before the page
    // loop, so pages and kindFilter have no effect on it.
    if (ai) {
        if (!ai->summary.isEmpty())
            text += ai->summary + crlf + crlf;
        for (const AiCompareChange& change : ai->changes) {
            // A change without a category still gets its brackets, as "[-] " before the summary.
            text += QLatin1Char('[') + (change.category.isEmpty() ? QStringLiteral("-") : change.category) +
                    QStringLiteral("] ") + change.summary + crlf;
            if (!change.oldText.isEmpty())
                text += QStringLiteral("  - ") + change.oldText + crlf;
            if (!change.newText.isEmpty())
                text += QStringLiteral("  + ") + change.newText + crlf;
        }
        if (!ai->risks.empty()) {
            text += crlf + LoadLangString(strings::kCompareRisks) + crlf;
            for (const QString& risk : ai->risks)
                text += QStringLiteral("  ! ") + risk + crlf;
        }
        return text;
    }
    for (const ComparePageResult& page : pages) {
        // Page indices start at 0, so index 0 is printed as page 1. The heading is written even
        // when the filter hides every change on the page.
        text += LoadLangString(strings::kComparePageNumber).arg(page.pageIndex + 1) + crlf;
        for (const CompareChange& change : page.changes) {
            if (KindFilterShows(kindFilter, change.kind))
                text += QStringLiteral("  [") + KindLabel(change.kind) + QStringLiteral("] ") + change.text + crlf;
        }
        text += crlf;
    }
    return text;
}

bool WriteCompareReport(const QString& target, const QString& text) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bom("\xEF\xBB\xBF", 3);
    const QByteArray bytes = text.toUtf8();
    // A short write returns before commit, and QSaveFile then discards its temporary file and
    // leaves the target as it was.
    if (file.write(bom) != bom.size() || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
