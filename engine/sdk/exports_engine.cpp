// Engine start and stop.
#include "pdsdk.h"
#include "sdk/engine_context.h"

PDSDK_EXPORT int PDF_LoadSDK() { return pdsdk::StartEngine() ? 1 : 0; }

PDSDK_EXPORT void PDF_UnLoadSDK() { pdsdk::StopEngine(); }

PDSDK_EXPORT IPDF_SysCallbacks* PDSDK_SetSysCallbacks(IPDF_SysCallbacks* callbacks) {
    pdsdk::SetSysCallbacks(callbacks);
    return callbacks;
}

PDSDK_EXPORT void PDSDK_Log(const char*, ...) {}

PDSDK_EXPORT void PDSDK_SetLogPath(const char*, ...) {}
