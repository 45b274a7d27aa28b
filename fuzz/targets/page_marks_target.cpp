// The four page marks stamped on the first pages, read back, updated and removed, as the
// page-mark dialogs do, then the document saved.
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "targets/fuzz_targets.h"
#include "targets/fuzzed_document.h"

namespace pelcaro_fuzz {

namespace {

// The designer ends with Destroy(), not Release(), so the shared Released handle does not fit it.
struct DesignerDestroy {
    void operator()(IPDF_PageDesigner* designer) const { designer->Destroy(); }
};

void Configure(IPDF_PageDesigner& designer) {
    designer.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"DRAFT", nullptr, nullptr, 0);
    designer.SetSource(IPDF_PageDesigner::kBackground, IPDF_PageDesigner::kSourceColor, nullptr, nullptr, nullptr, 0);
    designer.SetHeaderTexts(IPDF_PageDesigner::kHeaderFooter, u"Left", u"<<1>>", u"<<m/d/yyyy>>");
    designer.SetFooterTexts(IPDF_PageDesigner::kHeaderFooter, nullptr, u"Page <<1>>", nullptr);
    designer.SetBatesNumbering(6, 1, u"FZ-", u"");
}

}  // namespace

// The designer is set up once and then used for each page. It is declared after the document, so
// it is destroyed first. The save stands outside the loop: one file holds the marks of up to three
// pages, and it is written even if none of them loaded.
void FuzzPageMarks(const uint8_t* data, size_t size) {
    DocumentPtr document = OpenInput(data, size);
    if (!document)
        return;
    std::unique_ptr<IPDF_PageDesigner, DesignerDestroy> designer(document->CreatePageDesigner());
    if (!designer)
        return;
    Configure(*designer);
    constexpr int kTypes[] = {IPDF_PageDesigner::kBackground, IPDF_PageDesigner::kWatermark,
                              IPDF_PageDesigner::kHeaderFooter, IPDF_PageDesigner::kBates};
    for (int i = 0; i < document->GetPageCount() && i < kPagesPerInput; ++i) {
        Released<IPDF_Page> page(document->LoadPage(i));
        if (!page)
            continue;
        page->ParseContent();
        // Each mark is updated straight after it is added, before the next type goes on, so the
        // update meets a page that already carries that mark.
        for (const int type : kTypes) {
            designer->AddToPage(page.get(), i, type);
            designer->UpdateOnPage(page.get(), i, type);
        }
        page->GenerateContent();
        // These two take the page's index where the calls above take the page object.
        designer->LoadWatermarkFromPage(i, 1);
        designer->LoadHeaderFooterFromPage(i, 1);
        // Only the background is taken off again, so the saved file still goes through the other
        // three types. The content is generated a second time to take in the removal.
        designer->RemoveFromPage(page.get(), IPDF_PageDesigner::kBackground);
        page->GenerateContent();
    }
    SaveToScratch(document.get(), "marked.pdf");
}

}  // namespace pelcaro_fuzz
