// The e-invoice reader over the first pages, every field read.
#include "IPDF_InvoiceRecognizer.h"
#include "IPDF_Page.h"
#include "targets/fuzz_targets.h"
#include "targets/fuzzed_document.h"

namespace pelcaro_fuzz {

// One reader serves all the pages, so Recognize also runs on a reader that has already handled
// earlier ones. A page that does not load is skipped, not treated as the end.
void FuzzInvoice(const uint8_t* data, size_t size) {
    DocumentPtr document = OpenInput(data, size);
    if (!document)
        return;
    Released<IPDF_InvoiceRecognizer> reader(PDSDK_CreateFapiaoRecg());
    for (int i = 0; i < document->GetPageCount() && i < kPagesPerInput; ++i) {
        Released<IPDF_Page> page(document->LoadPage(i));
        if (!page)
            continue;
        reader->Recognize(page.get());
        // Asked again after each Recognize, because it bounds the item indexes used below.
        const int items = reader->GetField10Count();
        for (int item = 0; item < items; ++item) {
            reader->GetField10Item(item);
            reader->GetField15Number(item);
        }
        reader->GetField19Value();
        reader->GetField20Number();
    }
}

}  // namespace pelcaro_fuzz
