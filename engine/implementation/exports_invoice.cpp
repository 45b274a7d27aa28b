// The e-invoice recogniser's export.
#include "invoice/fapiao_recognizer.h"
#include "pdsdk.h"
#include "implementation/page.h"

namespace {

const CPDF_PageObjects* PageObjectsOf(IPDF_Page* page) {
    return page ? &static_cast<CPDSDK_PageImpl*>(page)->Model() : nullptr;
}

}  // namespace

PDSDK_EXPORT IPDF_InvoiceRecognizer* PDSDK_CreateFapiaoRecg() {
    try {
        return new CPDSDK_FaPiaoRecognizer(PageObjectsOf);
    } catch (...) {
        return nullptr;
    }
}
