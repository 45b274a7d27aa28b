// The page's object list. Content parsing and the page-object model are not built yet:
// the page answers that it holds no objects.
#include "sdk/page.h"

void CPDSDK_PageImpl::ParseContent() {}
int CPDSDK_PageImpl::IsParsed() { return 0; }
void CPDSDK_PageImpl::GenerateContent() {}
int CPDSDK_PageImpl::NeedsBackgroundAlpha() { return 0; }
int CPDSDK_PageImpl::CountObjects() { return 0; }
IPDF_PageObject* CPDSDK_PageImpl::GetObjectAtPoint(FloatPoint) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::GetObject(int) { return nullptr; }
int CPDSDK_PageImpl::GetObjectIndex(IPDF_PageObject*) { return -1; }
int CPDSDK_PageImpl::InsertObject(int, IPDF_PageObject*) { return 0; }
IPDF_PageObject* CPDSDK_PageImpl::AddTextObject(const char16_t*, float, float, IPDF_Font*, float, int) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::AddImageFromFile(const char*, float, float, float, float, float, const ClipPointList*) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::AddImageFromFileW(const char16_t*, float, float, float, float, float, const ClipPointList*) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::ReplaceImageFromFileW(IPDF_PageObject*, const char16_t*) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::AddPathObject(float, int, int, const FloatPoint*, const int*, int) { return nullptr; }
int CPDSDK_PageImpl::RemoveObject(IPDF_PageObject*) { return 0; }
int CPDSDK_PageImpl::EraseObjectsInRects(const PageRect*, int) { return -1; }
int CPDSDK_PageImpl::SendToBack(IPDF_PageObject*) { return 0; }
int CPDSDK_PageImpl::BringToFront(IPDF_PageObject*) { return 0; }
int CPDSDK_PageImpl::MoveObjectBy(IPDF_PageObject*, int) { return 0; }
IPDF_PageObject* CPDSDK_PageImpl::AddTextObjectSimple(const char16_t*, float, float, IPDF_Font*, float) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::GetFillSignObject(float, float) { return nullptr; }
