// Engine start and stop.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "pdsdk.h"
#include "pdsdk_memory.h"
#include "core/engine_context.h"
#include "core/engine_memory.h"
#include "core/fonts/external_font_mapper.h"
#include "implementation/page.h"

PDSDK_EXPORT int PDF_LoadSDK() { return pdsdk::StartEngine() ? 1 : 0; }

PDSDK_EXPORT void PDF_UnLoadSDK() { pdsdk::StopEngine(); }

PDSDK_EXPORT IPDF_SysCallbacks* PDSDK_SetSysCallbacks(IPDF_SysCallbacks* callbacks) {
    pdsdk::SetSysCallbacks(callbacks);
    return callbacks;
}

// Writes one line to the engine's log, formatted as printf does; nothing while the log is off.
PDSDK_EXPORT void PDSDK_Log(const char* format, ...) {
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length >= 0) {
        std::vector<char> line(static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        pdsdk::LogLine(line.data());
    }
    va_end(args);
}

// The log's file, appended to from now on; null or empty turns the log off (the default).
PDSDK_EXPORT void PDSDK_SetLogPath(const char* path, ...) { pdsdk::SetLogPath(path); }

PDSDK_EXPORT int PDSDK_UseOwnThreadContext() { return pdsdk::UseOwnThreadContext() ? 1 : 0; }

PDSDK_EXPORT int64_t PDSDK_GetMemoryInUse() { return pdsdk::MemoryInUse(); }

PDSDK_EXPORT void PDSDK_ReleaseUnusedMemory() { pdsdk::ReleaseUnusedMemory(); }

PDSDK_EXPORT int PDSDK_PageHasObjectsInUse(IPDF_Page* page) {
    return page && static_cast<PageImpl*>(page)->HasObjectsInUse() ? 1 : 0;
}

PDSDK_EXPORT void* PDSDK_SetExtFontMapper(const char* fontFolder) {
    if (!pdsdk::StartEngine())
        return nullptr;
    return pdsdk::fonts::InstallExternalFontMapper(fontFolder ? fontFolder : "");
}
