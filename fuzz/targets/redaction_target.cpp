// Redaction as the program applies it: what lies in the middle of each page is erased from
// its content, the annotations there are removed, and the document is saved.
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "targets/fuzz_targets.h"
#include "targets/fuzzed_document.h"

namespace pelcaro_fuzz {

namespace {

bool Overlaps(const PageRect& a, const PageRect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

void RedactMiddle(IPDF_Page* page) {
    PageRect box{};
    if (!page->GetCropBox(&box))
        return;
    const float width = box.right - box.left;
    const float height = box.top - box.bottom;
    const PageRect middle{box.left + width / 4, box.bottom + height / 4, box.right - width / 4, box.top - height / 4};
    page->ParseContent();
    page->EraseObjectsInRects(&middle, 1);
    page->GenerateContent();
    IPDF_AnnotList* list = page->GetAnnotList();
    if (!list)
        return;
    std::vector<IPDF_Annot*> leaving;
    for (int i = 0; i < list->GetCount(); ++i)
        if (IPDF_Annot* annot = list->GetAnnot(i); annot && Overlaps(annot->GetRect(), middle))
            leaving.push_back(annot);
    for (IPDF_Annot* annot : leaving)
        list->RemoveRedacted(annot);
}

}  // namespace

void FuzzRedaction(const uint8_t* data, size_t size) {
    DocumentPtr document = OpenInput(data, size);
    if (!document)
        return;
    for (int i = 0; i < document->GetPageCount() && i < kPagesPerInput; ++i) {
        Released<IPDF_Page> page(document->LoadPage(i));
        if (page)
            RedactMiddle(page.get());
    }
    SaveToScratch(document.get(), "redacted.pdf");
}

}  // namespace pelcaro_fuzz
