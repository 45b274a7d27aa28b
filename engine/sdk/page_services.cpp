// The page's annotation list and page text.
#include "sdk/page.h"
#include "sdk/text/page_text.h"

IPDF_AnnotList* CPDSDK_PageImpl::GetAnnotList() { return nullptr; }
IPDF_PageText* CPDSDK_PageImpl::CreatePageText() { return new CPDSDK_PageTextImpl(this); }
