// The page's annotation list and page text. Neither engine part is built yet.
#include "sdk/page.h"

IPDF_AnnotList* CPDSDK_PageImpl::GetAnnotList() { return nullptr; }
IPDF_PageText* CPDSDK_PageImpl::CreatePageText() { return nullptr; }
