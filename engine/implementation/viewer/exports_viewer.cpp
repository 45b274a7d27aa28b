// The page viewer.
#include "pdsdk.h"
#include "pdsdk_memory.h"
#include "implementation/viewer/page_viewer.h"

PDSDK_EXPORT IPDF_Viewer* PDSDK_NewViewer() { return new PageViewer; }

// The unchecked cast requires a PageViewer, which is what PDSDK_NewViewer creates; a null viewer
// is ignored.
PDSDK_EXPORT void PDSDK_ViewerForgetPage(IPDF_Viewer* viewer, int pageIndex) {
    if (viewer)
        static_cast<PageViewer*>(viewer)->ForgetPage(pageIndex);
}
