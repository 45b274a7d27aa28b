// Creating text, image and path objects on the page, erasing under rectangles and writing
// the content stream back. Not built yet: nothing is created or erased, and the content
// stream is left as it is.
#include "sdk/page.h"

IPDF_PageObject* CPDSDK_PageImpl::AddTextObject(const char16_t*, float, float, IPDF_Font*, float, int) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::AddImageFromFile(const char*, float, float, float, float, float, const ClipPointList*) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::AddImageFromFileW(const char16_t*, float, float, float, float, float, const ClipPointList*) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::ReplaceImageFromFileW(IPDF_PageObject*, const char16_t*) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::AddPathObject(float, int, int, const FloatPoint*, const int*, int) { return nullptr; }
int CPDSDK_PageImpl::EraseObjectsInRects(const PageRect*, int) { return -1; }
IPDF_PageObject* CPDSDK_PageImpl::AddTextObjectSimple(const char16_t*, float, float, IPDF_Font*, float) { return nullptr; }
void CPDSDK_PageImpl::GenerateContent() {}
