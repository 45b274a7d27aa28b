#include "security/redaction/RedactionApply.h"

#include <algorithm>
#include <array>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_AttachmentMgr.h"
#include "IPDF_Bookmark.h"
#include "IPDF_Document.h"
#include "IPDF_Optimizer.h"
#include "IPDF_Page.h"
#include "IPDF_PageOrganizer.h"
#include "base/engine/EngineHandle.h"
#include "base/fonts/FontList.h"
#include "base/host/DocumentInterface.h"
#include "base/host/Listeners.h"
#include "base/host/ObjectHandler.h"
#include "pdsdk.h"
#include "security/redaction/RedactionMarks.h"

namespace {

// Point kinds of the four corners of a cover block: move, line, line, line and close.
constexpr std::array<int, 4> kCoverPointKinds{6, 2, 2, 3};
constexpr int kNoStroke = -1;
// The document's flags: annotations changed, page content changed, other content removed;
// whatever was taken out leaves the file with the next save (kDocumentFlagRewriteOnSave).
constexpr int kAnnotsChangedFlag = 1;
constexpr int kContentChangedFlags = 3 | kDocumentFlagRewriteOnSave;
constexpr int kHiddenContentFlag = 8 | kDocumentFlagRewriteOnSave;
constexpr float kOverlayInset = 3;

// An annotation reaches into a mark when they share more than an edge: a strip as wide as
// the tolerance the erase step gives objects lying inside a mark.
constexpr float kEdgeTolerance = 0.5f;

bool Overlaps(const PageRect& a, const PageRect& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > kEdgeTolerance &&
           std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > kEdgeTolerance;
}

bool InRange(int index, int first, int last) { return first < 0 || (index >= first && index <= last); }

// The annotations of the page that are no mark but reach into one: what they show would stay
// in the file beside the cover block. One that only touches a mark's edge stays.
std::vector<IPDF_Annot*> AnnotsUnderMarks(IPDF_AnnotList& list, const std::vector<RedactMarkEntry>& marks) {
    std::vector<IPDF_Annot*> under;
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        IPDF_Annot* annot = list.GetAnnot(i);
        if (!annot || IsRedactionMark(annot))
            continue;
        const PageRect rect = NormalizedRect(annot->GetRect());
        if (std::any_of(marks.begin(), marks.end(), [&](const RedactMarkEntry& m) { return Overlaps(rect, m.rect); }))
            under.push_back(annot);
    }
    return under;
}

// A mark whose block could not be written stays as an opaque box that is never a mark again.
void TurnIntoBlackBox(IPDF_Annot* annot) {
    annot->SetColor(0);
    annot->SetInteriorColor(0);
    annot->SetOpacity(1.0f);
    annot->SetSubject(redaction::kBlackBoxSubject);
    annot->GenerateAppearance();
}

// A page with marks and, once it was written, what became of them.
struct MarkedPage {
    int index;
    IPDF_Page* page;
    IPDF_AnnotList* list;
    std::vector<RedactMarkEntry> marks;
    std::vector<bool> covered;  // per mark: its cover block was written
    int erased;
};

// A copy of the pages as they are, to draw them again when applying fails half-way.
EngineDocumentHandle KeepPages(IPDF_Document* engine, const PageIndexArray& pages) {
    EngineHandle<IPDF_PageOrganizer> organizer{engine->CreatePageOrganizer()};
    EngineDocumentHandle copy(PDSDK_NewDocument());
    if (!organizer || !copy || !copy->CreateNew(1.0f, 1.0f, 0))
        return nullptr;
    const std::vector<int> indexes(pages.begin(), pages.end());
    organizer->ExtractPages(indexes.data(), static_cast<int>(indexes.size()), copy.get());
    if (copy->GetPageCount() != static_cast<int>(indexes.size()))
        return nullptr;
    return copy;
}

IPDF_Font* OverlayFont(FontList* fonts, IPDF_Document* engine, const QString& name) {
    if (!fonts || !engine)
        return nullptr;
    int index = fonts->FindByName(name);
    if (index < 0)
        index = fonts->FindByCharset(0);
    return index < 0 ? nullptr : fonts->AddToDocument(engine, index);
}

// Erases what lies under the page's marks, adds their cover blocks and writes the content;
// false when the page could not be read whole or written again.
bool RewritePage(MarkedPage& m, IPDF_Document* engine, FontList* fonts, const RedactionAppearance& appearance) {
    std::vector<PageRect> rects;
    for (const RedactMarkEntry& mark : m.marks)
        rects.push_back(mark.rect);
    m.page->ParseContent();
    m.erased = m.page->EraseObjectsInRects(rects.data(), static_cast<int>(rects.size()));
    if (m.erased < 0)
        return false;
    m.covered.clear();
    for (const RedactMarkEntry& mark : m.marks)
        m.covered.push_back(DrawRedactionCover(m.page, engine, fonts, mark.rect, mark.text, appearance));
    return m.page->GenerateContent() != 0;
}

}  // namespace

float EstimatedOverlayWidth(const QString& text, float size) {
    float width = 0;
    for (const QChar c : text)
        width += c.unicode() < 128 ? 0.55f * size : size;
    return width;
}

bool DrawRedactionCover(IPDF_Page* page, IPDF_Document* engine, FontList* fonts, PageRect rect, const QString& text,
                        const RedactionAppearance& appearance) {
    if (!page)
        return false;
    const std::array<FloatPoint, 4> corners{FloatPoint{rect.left, rect.bottom}, FloatPoint{rect.right, rect.bottom},
                                            FloatPoint{rect.right, rect.top}, FloatPoint{rect.left, rect.top}};
    const int fill = WindowsColorToRgb(appearance.fillColor & 0xFFFFFF);
    if (!page->AddPathObject(0, kNoStroke, fill, corners.data(), kCoverPointKinds.data(),
                             static_cast<int>(corners.size())))
        return false;
    if (text.isEmpty())
        return true;
    IPDF_Font* font = OverlayFont(fonts, engine, appearance.fontName);
    if (!font)
        return true;  // a missing font only drops the text
    const float size = static_cast<float>(appearance.EffectiveFontSize());
    const float width = EstimatedOverlayWidth(text, size);
    float x = rect.left + kOverlayInset;
    if (appearance.alignment == RedactionAppearance::kCentre)
        x = (rect.left + rect.right - width) / 2;
    else if (appearance.alignment == RedactionAppearance::kRight)
        x = rect.right - width - kOverlayInset;
    x = std::max(x, rect.left + 1);
    const float baseline = (rect.top + rect.bottom) / 2 - 0.35f * size;
    const std::u16string value = text.toStdU16String();
    page->AddTextObject(value.c_str(), x, baseline, font, size, WindowsColorToRgb(appearance.textColor & 0xFFFFFF));
    return true;
}

RedactApplyResult ApplyRedactionMarks(DocumentInterface* document, const RedactionAppearance& appearance,
                                      FontList* fonts, int first, int last, const RedactProgressFn& progress) {
    RedactApplyResult result;
    if (!document || !document->GetPDFDocument()) {
        result.status = RedactApplyResult::kNoDocument;
        return result;
    }
    std::array<int, 7> rights{1, 1, 1, 1, 1, 1, 1};
    document->GetPermissions(&rights[0], &rights[1], &rights[2], &rights[3], &rights[4], &rights[5], &rights[6]);
    if (rights[0] == 0) {
        result.status = RedactApplyResult::kNotPermitted;
        return result;
    }
    IPDF_Document* engine = document->GetPDFDocument();
    const int pageCount = document->GetPageCount();
    std::vector<MarkedPage> marked;
    for (int index = 0; index < pageCount; ++index) {
        if (!InRange(index, first, last))
            continue;
        PageItemInterface* item = document->GetPageObject(index);
        IPDF_Page* page = item ? item->GetPage() : nullptr;
        IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
        if (!list)
            continue;
        std::vector<RedactMarkEntry> marks = CollectPageMarks(page, index);
        if (!marks.empty())
            marked.push_back(MarkedPage{index, page, list, std::move(marks), {}, 0});
    }
    if (marked.empty()) {
        result.status = RedactApplyResult::kNoMarks;
        return result;
    }
    PageIndexArray indexes;
    for (const MarkedPage& m : marked)
        indexes.push_back(static_cast<uint32_t>(m.index));
    const EngineDocumentHandle kept = KeepPages(engine, indexes);
    if (!kept) {
        result.status = RedactApplyResult::kNotKept;
        return result;
    }
    // The content of every page first: the annotations change only once all pages are written.
    for (MarkedPage& m : marked) {
        if (progress)
            progress((m.index * 100 + 100) / pageCount);
        if (!RewritePage(m, engine, fonts, appearance)) {
            // Covering content that is still in the file would only pretend to redact it.
            document->RestorePageDrawing(indexes, kept.get());
            result.status = RedactApplyResult::kPageNotErased;
            result.pagesFailed = 1;
            result.failedPage = m.index;
            return result;
        }
    }
    for (MarkedPage& m : marked) {
        std::vector<IPDF_Annot*> leaving = AnnotsUnderMarks(*m.list, m.marks);
        result.objectsRemoved += m.erased + static_cast<int>(leaving.size());
        for (size_t i = 0; i < m.marks.size(); ++i) {
            if (m.covered[i])
                leaving.push_back(m.marks[i].annot);
            else
                TurnIntoBlackBox(m.marks[i].annot);
        }
        for (IPDF_Annot* annot : leaving)
            m.list->RemoveRedacted(annot);
        result.marksApplied += static_cast<int>(m.marks.size());
        ++result.pagesCovered;
    }
    document->SetModified(1);
    document->AddFlags(kContentChangedFlags);
    document->ClearUndoHistory();
    return result;
}

bool RemoveDocumentMetadata(DocumentInterface* document) {
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    EngineHandle<IPDF_Optimizer> optimizer{engine ? PDSDK_NewOptimizer() : nullptr};
    if (!optimizer)
        return false;
    PdfOptimizeOptions options{};
    options.discardMetadata = 1;
    options.discardPieceInfo = 1;
    PdfOptimizeResult result{};
    if (optimizer->Optimize(engine, &options, &result, nullptr) != kOptimizeDone)
        return false;
    document->SetModified(1);
    document->AddFlags(kHiddenContentFlag);
    return true;
}

int RemoveHiddenContent(DocumentInterface* document) {
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (!engine)
        return 0;
    int removed = 0;
    if (EngineHandle<IPDF_AttachmentMgr> attachments{PDSDK_CreateAttachmentMgr(engine)}) {
        for (int i = attachments->Load(1) - 1; i >= 0; --i) {
            const bool documentLevel = attachments->IsDocumentLevel(i) != 0;
            if (attachments->Remove(i) && documentLevel)
                ++removed;
        }
    }
    const int pages = document->GetPageCount();
    for (int index = 0; index < pages; ++index) {
        PageItemInterface* item = document->GetPageObject(index);
        IPDF_AnnotList* list = item && item->GetPage() ? item->GetPage()->GetAnnotList() : nullptr;
        if (!list)
            continue;
        std::vector<IPDF_Annot*> files;
        for (int i = 0; i < list->GetCount(); ++i) {
            if (IPDF_Annot* annot = list->GetAnnot(i); annot && annot->GetType() == kAnnotFileAttachment)
                files.push_back(annot);
        }
        for (IPDF_Annot* annot : files)
            list->Remove(annot);
        removed += static_cast<int>(files.size());
    }
    if (EngineHandle<IPDF_BookmarkTree> tree{engine->CreateBookmarkTree()}) {
        while (EngineHandle<IPDF_Bookmark> top{tree->GetFirstChild(nullptr)}) {
            tree->RemoveBookmark(top.get());
            ++removed;
        }
    }
    if (removed > 0) {
        document->SetModified(1);
        document->AddFlags(kHiddenContentFlag | kAnnotsChangedFlag);
    }
    return removed;
}
