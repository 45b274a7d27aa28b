// Engine start and stop.
#include "pdsdk.h"
#include "core/engine_context.h"
#include "core/fonts/external_font_mapper.h"

PDSDK_EXPORT int PDF_LoadSDK() { return pdsdk::StartEngine() ? 1 : 0; }

PDSDK_EXPORT void PDF_UnLoadSDK() { pdsdk::StopEngine(); }

// Answers the callbacks just passed in, not the ones they replace.
PDSDK_EXPORT IPDF_SysCallbacks* PDSDK_SetSysCallbacks(IPDF_SysCallbacks* callbacks) {
    pdsdk::SetSysCallbacks(callbacks);
    return callbacks;
}

PDSDK_EXPORT void PDSDK_Log(const char*, ...) {}

PDSDK_EXPORT void PDSDK_SetLogPath(const char*, ...) {}

// Starts the engine first, so the mapper is installed only into a running one. Null is returned
// when the start fails.
PDSDK_EXPORT void* PDSDK_SetExtFontMapper(const char* fontFolder) {
    if (!pdsdk::StartEngine())
        return nullptr;
    return pdsdk::fonts::InstallExternalFontMapper(fontFolder ? fontFolder : "");
}
