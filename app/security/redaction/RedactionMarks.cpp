/*
 * Makes, recognises, lists, changes and removes the annotations that stand for pending redactions.
 * Nothing is kept here between calls: subject, contents, colours and kind live in the annotation
 * itself. IsRedactionMark decides what counts, CollectPageMarks applies it to one page, and
 * collecting or clearing a whole document goes through that page by page. Entries carry plain
 * annotation pointers and list positions, so collect again after a list has changed.
 */
#include "security/redaction/RedactionMarks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "base/host/DocumentInterface.h"
#include "base/host/ObjectHandler.h"
#include "security/redaction/RedactionTexts.h"

namespace {

constexpr int kPrintFlag = 4;
constexpr int kSolidBorder = 0;
constexpr char kAuthor[] = "Pelcaro";
// The document's flag for "annotations changed".
constexpr int kAnnotsChangedFlag = 1;
// The mark's own entry that says how it was made, and its values by kind.
constexpr char kKindKey[] = "PelcaroMarkKind";
// Used both ways: making a mark writes the value, reading one looks it up. The values end up in
// saved documents, so changing one would make existing marks fall back to being judged by their
// size.
constexpr struct {
    RedactMarkKind kind;
    const char* value;
    unsigned name;
} kKinds[] = {
    {RedactMarkKind::Area, "Area", redaction_texts::kArea},
    {RedactMarkKind::Text, "Text", redaction_texts::kTextMark},
    {RedactMarkKind::Search, "Search", redaction_texts::kSearchMark},
    {RedactMarkKind::Page, "Page", redaction_texts::kPageMark},
    {RedactMarkKind::Image, "Image", redaction_texts::kImageMark},
};
// How far a mark's edges may lie from the page's to cover the whole page.
constexpr float kWholePageTolerance = 0.5f;

// A missing text matches nothing, not even an empty expected text.
bool SameText(const char16_t* text, const char16_t* expected) {
    return text && std::u16string_view(text) == std::u16string_view(expected);
}

// Null for a missing document or a page without an object; the callers here pass that on or test
// for it.
IPDF_Page* PageOf(DocumentInterface* document, int index) {
    PageItemInterface* item = document ? document->GetPageObject(index) : nullptr;
    return item ? item->GetPage() : nullptr;
}

std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

}  // namespace

// Puts the smaller x left and the smaller y at the bottom, so a drag from (200, 300) to (50, 100)
// gives left 50, bottom 100, right 200, top 300.
PageRect NormalizedRect(PageRect rect) {
    return PageRect{std::min(rect.left, rect.right), std::min(rect.bottom, rect.top), std::max(rect.left, rect.right),
                    std::max(rect.bottom, rect.top)};
}

bool IsRedactionMark(IPDF_Annot* annot) {
    if (!annot)
        return false;
    const char16_t* subject = annot->GetSubject();
    // Has to come before the type test: a redact annotation with this subject would otherwise pass
    // by its type alone and be listed as pending again.
    if (SameText(subject, redaction::kBlackBoxSubject))
        return false;
    const int type = annot->GetType();
    // A redact annotation counts whatever its subject, but a square only with the mark's subject,
    // so ordinary drawn squares stay out.
    return type == kAnnotRedact || (type == kAnnotSquare && SameText(subject, redaction::kMarkSubject));
}

QString RedactMarkKindName(RedactMarkKind kind) {
    for (const auto& entry : kKinds)
        if (entry.kind == kind)
            return redaction_texts::RedactionText(entry.name);
    return redaction_texts::RedactionText(redaction_texts::kArea);
}

// The stored entry wins over the size. Without a known value, the mark is compared with the
// visible page: on one of 0, 0, 612, 792, a mark of 0.3, 0, 612, 791.6 is a page mark, since no
// edge is off by more than 0.5, while a left edge at 0.6 makes it an area.
RedactMarkKind RedactionMarkKind(IPDF_Annot* annot, IPDF_Page* page) {
    const char* value = annot ? annot->GetCustomString(kKindKey) : nullptr;
    for (const auto& entry : kKinds)
        if (value && std::string_view(value) == entry.value)
            return entry.kind;
    if (!annot || !page)
        return RedactMarkKind::Area;
    const PageRect mark = NormalizedRect(annot->GetRect());
    const PageRect visible = VisiblePageRect(page);
    const bool whole = std::abs(mark.left - visible.left) <= kWholePageTolerance &&
                       std::abs(mark.bottom - visible.bottom) <= kWholePageTolerance &&
                       std::abs(mark.right - visible.right) <= kWholePageTolerance &&
                       std::abs(mark.top - visible.top) <= kWholePageTolerance;
    return whole ? RedactMarkKind::Page : RedactMarkKind::Area;
}

IPDF_Annot* CreateRedactionMark(DocumentInterface& document, IPDF_Page* page, PageRect rect,
                                const RedactionAppearance& appearance, RedactMarkKind kind) {
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list)
        return nullptr;
    const PageRect box = NormalizedRect(rect);
    IPDF_Annot* mark = list->CreateAnnot(kAnnotRedact);
    if (!mark)
        return nullptr;
    mark->SetFlags(kPrintFlag);
    mark->SetColor(redaction::kMarkBorderColor);
    // Keeps the low 24 bits, where a Windows colour value holds its three components.
    mark->SetInteriorColor(appearance.fillColor & 0xFFFFFF);
    mark->SetOpacity(redaction::kMarkOpacity);
    mark->SetBorderWidth(1);
    mark->SetBorderStyle(kSolidBorder);
    mark->SetSubject(redaction::kMarkSubject);
    // With the overlay turned off the contents are set to an empty text, so the overlay text left
    // in the settings does not reach the mark.
    const std::u16string text = appearance.overlayEnabled ? ToU16(appearance.overlayText) : std::u16string();
    mark->SetContents(text.c_str(), false);
    mark->SetAuthorUtf8(kAuthor);
    // An area is what a mark without the entry is taken for; a page mark is told by its size.
    if (kind != RedactMarkKind::Area && kind != RedactMarkKind::Page) {
        for (const auto& entry : kKinds)
            if (entry.kind == kind)
                mark->SetCustomString(kKindKey, entry.value);
    }
    // Two opposite corners describe the rectangle. SetPoints takes an array of pointers, hence the
    // second array pointing into the first.
    std::array<FloatPoint, 2> corners{FloatPoint{box.left, box.bottom}, FloatPoint{box.right, box.top}};
    std::array<FloatPoint*, 2> pointers{&corners[0], &corners[1]};
    mark->SetPoints(pointers.data(), static_cast<int>(pointers.size()), 0);
    // Comes after the setters, so that the appearance is built from the final colours, text and
    // corners.
    mark->GenerateAppearance();
    document.SetModified(1);
    return mark;
}

PageRect VisiblePageRect(IPDF_Page* page) {
    if (!page)
        return {};
    PageRect media{};
    PageRect crop{};
    const bool hasMedia = page->GetMediaBox(&media) != 0;
    // Without a crop box the media box is what shows, and without either the page's width and
    // height measured from 0, 0.
    if (!page->GetCropBox(&crop))
        return hasMedia ? NormalizedRect(media) : PageRect{0, 0, page->GetWidth(), page->GetHeight()};
    crop = NormalizedRect(crop);
    if (!hasMedia)
        return crop;
    // A crop box reaching past the media box shows only the part inside it.
    media = NormalizedRect(media);
    // The overlap of the two boxes: media 0, 0, 612, 792 and crop 100, -20, 700, 500 give 100, 0,
    // 612, 500.
    return PageRect{std::max(crop.left, media.left), std::max(crop.bottom, media.bottom),
                    std::min(crop.right, media.right), std::min(crop.top, media.top)};
}

std::vector<RedactMarkEntry> CollectPageMarks(IPDF_Page* page, int pageIndex) {
    std::vector<RedactMarkEntry> entries;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list)
        return entries;
    const int count = list->GetCount();
    // The stored index is the position in the whole annotation list, not among the marks: a link
    // followed by two marks gives entries with 1 and 2. A null annotation is passed over by
    // IsRedactionMark.
    for (int i = 0; i < count; ++i) {
        IPDF_Annot* annot = list->GetAnnot(i);
        if (IsRedactionMark(annot))
            entries.push_back(RedactMarkEntry{pageIndex, i, annot, NormalizedRect(annot->GetRect()),
                                              GetRedactionMarkText(annot), RedactionMarkKind(annot, page)});
    }
    return entries;
}

// The set drops repeats, so marks on pages 0, 0 and 3 count as two pages, in whatever order they
// come.
int CountMarkedPages(const std::vector<RedactMarkEntry>& marks) {
    std::set<int> pages;
    for (const RedactMarkEntry& mark : marks)
        pages.insert(mark.pageIndex);
    return static_cast<int>(pages.size());
}

std::vector<RedactMarkEntry> CollectRedactionMarks(DocumentInterface* document) {
    std::vector<RedactMarkEntry> entries;
    const int pages = document ? document->GetPageCount() : 0;
    for (int index = 0; index < pages; ++index) {
        std::vector<RedactMarkEntry> page = CollectPageMarks(PageOf(document, index), index);
        entries.insert(entries.end(), page.begin(), page.end());
    }
    return entries;
}

QString GetRedactionMarkText(IPDF_Annot* annot) {
    const char16_t* text = annot ? annot->GetContents() : nullptr;
    return text ? QString::fromUtf16(text) : QString();
}

// Has no document at hand, so marking it as modified is left to the caller.
void SetRedactionMarkText(IPDF_Annot* annot, const QString& text) {
    if (!annot)
        return;
    const std::u16string value = ToU16(text);
    annot->SetContents(value.c_str(), false);
    annot->GenerateAppearance();
}

void SetRedactionMarkFill(IPDF_Annot* annot, int fillColor) {
    if (!annot || fillColor == RedactionAppearance::kNoFill)
        return;
    annot->SetInteriorColor(fillColor & 0xFFFFFF);
    // Set along with the colour, so that a mark that came with another opacity ends up looking
    // like those made here.
    annot->SetOpacity(redaction::kMarkOpacity);
    annot->GenerateAppearance();
}

bool RemoveRedactionMark(DocumentInterface* document, IPDF_Annot* annot) {
    if (!document || !annot)
        return false;
    const int pages = document->GetPageCount();
    // The annotation is not asked for its page; each page's list is searched until one holds it,
    // and the walk ends there.
    for (int index = 0; index < pages; ++index) {
        IPDF_Page* page = PageOf(document, index);
        IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
        if (!list || list->IndexOf(annot) < 0)
            continue;
        list->Remove(annot);
        document->SetModified(1);
        document->AddFlags(kAnnotsChangedFlag);
        return true;
    }
    return false;
}

int ClearRedactionMarks(DocumentInterface* document) {
    int removed = 0;
    const int pages = document ? document->GetPageCount() : 0;
    for (int index = 0; index < pages; ++index) {
        IPDF_Page* page = PageOf(document, index);
        // The marks are gathered into a vector first, because removing while walking the list by
        // index would skip the neighbour that moves up. Removal goes by pointer, as the stored
        // positions shift after the first one. A null page gives no entries, so page can be used
        // freely inside the loop.
        for (const RedactMarkEntry& mark : CollectPageMarks(page, index)) {
            page->GetAnnotList()->Remove(mark.annot);
            ++removed;
        }
    }
    // When nothing was removed the document stays unmodified and keeps its undo history.
    if (removed > 0) {
        document->SetModified(1);
        document->AddFlags(kAnnotsChangedFlag);
        // Undo steps may name the marks that are gone.
        document->ClearUndoHistory();
    }
    return removed;
}
