// The page viewer.
#include "pdsdk.h"
#include "sdk/viewer/page_viewer.h"

PDSDK_EXPORT IPDF_Viewer* PDSDK_NewViewer() { return new CPDSDK_PageViewer; }
