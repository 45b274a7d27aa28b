// The engine's process-wide state and the MuPDF context of the calling thread.
//
// MuPDF contexts are not shared across threads: the engine keeps one base context
// whose locks are real mutexes, and every thread works on its own clone of it.
#pragma once

#include <mupdf/fitz.h>

class IPDF_SysCallbacks;

namespace pdsdk {

bool EngineStarted();
// Starts the engine when it is not started; answers true once it runs.
bool StartEngine();
void StopEngine();

// The calling thread's context. Starts the engine when needed, so it never answers null
// unless MuPDF itself cannot allocate a context.
fz_context* Ctx();

IPDF_SysCallbacks* SysCallbacks();
void SetSysCallbacks(IPDF_SysCallbacks* callbacks);

}  // namespace pdsdk
