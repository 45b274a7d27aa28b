// The document's fonts. Font creation is not built yet: nothing is listed or added.
#include "sdk/document.h"

int CPDSDK_DocumentImpl::CountFonts() { return 0; }
// Leaves every output argument untouched, so a caller has to set them beforehand.
void CPDSDK_DocumentImpl::GetFontInfo(int, char16_t*, intptr_t*, int32_t*, int32_t*, char16_t*, int32_t*) {}
// CPDSDK_Font::GetStandardEquivalent returns this null as its own answer for a MinionPro family,
// so its callers must expect one.
IPDF_Font* CPDSDK_DocumentImpl::AddStandardFont(const char*, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::LoadFontFromFile(const char*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::LoadFontFromFileW(const char16_t*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddSystemFontA(const PDSDK_LogFontA*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddSystemFontW(const PDSDK_LogFontW*, int, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddFontFromNamedObject(const IPDF_FaceNameSource*, int) { return nullptr; }
IPDF_Font* CPDSDK_DocumentImpl::AddFontByNameCharset(const char*, int, int) { return nullptr; }
