// The e-invoice recogniser's export.
#include "invoice/invoice_recognizer.h"
#include "pdsdk.h"
#include "implementation/page.h"

namespace {

const ContentObjects* PageObjectsOf(IPDF_Page* page) { return page ? &static_cast<PageImpl*>(page)->Model() : nullptr; }

}  // namespace

PDSDK_EXPORT IPDF_InvoiceRecognizer* PDSDK_CreateFapiaoRecg() {
    // No exception may leave an exported function, so a failed construction, running out of memory
    // included, reaches the caller as null.
    try {
        return new InvoiceRecognizer(PageObjectsOf);
    } catch (...) {
        return nullptr;
    }
}
