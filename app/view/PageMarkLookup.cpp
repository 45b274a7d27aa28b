/*
 * Sends each mark type to the designer's matching load call, and searches a document by trying its
 * pages in order until one answers.
 */
#include "view/PageMarkLookup.h"

#include "IPDF_Document.h"
#include "IPDF_PageDesigner.h"

bool LoadPageMark(IPDF_PageDesigner& designer, int markType, int pageIndex, bool loadSettings) {
    const int load = loadSettings ? 1 : 0;
    switch (markType) {
    case IPDF_PageDesigner::kBackground: return designer.LoadBackgroundFromPage(pageIndex, load) != 0;
    case IPDF_PageDesigner::kWatermark: return designer.LoadWatermarkFromPage(pageIndex, load) != 0;
    case IPDF_PageDesigner::kHeaderFooter: return designer.LoadHeaderFooterFromPage(pageIndex, load) != 0;
    // Any type not listed above is treated as Bates numbering.
    default: return designer.LoadBatesFromPage(pageIndex, load) != 0;
    }
}

bool DocumentHasPageMark(IPDF_PageDesigner& designer, int markType) {
    IPDF_Document* document = designer.GetDocument();
    const int pageCount = document ? document->GetPageCount() : 0;
    for (int index = 0; index < pageCount; ++index) {
        // Passing false asks for the answer without loading settings, so the search leaves the
        // designer's own in place.
        if (LoadPageMark(designer, markType, index, false))
            return true;
    }
    return false;
}
