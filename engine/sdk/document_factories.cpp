// Document services whose engine parts are not built yet: font creation, the page
// organiser, the page designer and the bookmark tree answer nothing.
#include "sdk/document.h"

int CPDSDK_DocumentImpl::CountFonts() { return 0; }
void CPDSDK_DocumentImpl::GetFontInfo(int, char16_t*, intptr_t*, int32_t*, int32_t*, char16_t*, int32_t*) {}
IPDF_Font* CPDSDK_DocumentImpl::AddStandardFont(const char*, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::LoadFontFromFile(const char*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::LoadFontFromFileW(const char16_t*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddSystemFontA(const PDSDK_LogFontA*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddSystemFontW(const PDSDK_LogFontW*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddFontFromNamedObject(const IPDF_FaceNameSource*, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddFontByNameCharset(const char*, int, int) { return nullptr; }
IPDF_PageOrganizer* CPDSDK_DocumentImpl::CreatePageOrganizer() { return nullptr; }
IPDF_PageDesigner* CPDSDK_DocumentImpl::CreatePageDesigner() { return nullptr; }
IPDF_BookmarkTree* CPDSDK_DocumentImpl::CreateBookmarkTree() { return nullptr; }
