// The page's object list. Content parsing and the page-object model are not built yet:
// the page answers that it holds no objects.
#include "sdk/page.h"

void CPDSDK_PageImpl::ParseContent() {}
int CPDSDK_PageImpl::IsParsed() { return 0; }
int CPDSDK_PageImpl::NeedsBackgroundAlpha() { return 0; }
int CPDSDK_PageImpl::CountObjects() { return 0; }
IPDF_PageObject* CPDSDK_PageImpl::GetObjectAtPoint(FloatPoint) { return nullptr; }
IPDF_PageObject* CPDSDK_PageImpl::GetObject(int) { return nullptr; }
int CPDSDK_PageImpl::GetObjectIndex(IPDF_PageObject*) { return -1; }
int CPDSDK_PageImpl::InsertObject(int, IPDF_PageObject*) { return 0; }
int CPDSDK_PageImpl::RemoveObject(IPDF_PageObject*) { return 0; }
int CPDSDK_PageImpl::SendToBack(IPDF_PageObject*) { return 0; }
int CPDSDK_PageImpl::BringToFront(IPDF_PageObject*) { return 0; }
int CPDSDK_PageImpl::MoveObjectBy(IPDF_PageObject*, int) { return 0; }
IPDF_PageObject* CPDSDK_PageImpl::GetFillSignObject(float, float) { return nullptr; }
