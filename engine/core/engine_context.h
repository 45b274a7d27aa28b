// The engine's process-wide state and the MuPDF context of the calling thread.
//
// MuPDF contexts are not shared across threads: the engine keeps one base context
// whose locks are real mutexes, and every thread works on its own clone of it. A clone
// holds a share of the state it was made from, so the base context and its locks outlive
// every clone, on whatever thread and in whatever order the clones go.
//
// Clones share the base context's locks, resource store, glyph cache and FreeType library,
// so threads drawing text wait on one another. A worker thread that keeps what it makes
// with the engine to itself takes a context of its own instead (UseOwnThreadContext).
#pragma once

#include <mupdf/fitz.h>

class IPDF_SysCallbacks;

namespace pdsdk {

bool EngineStarted();
// Starts the engine when it is not started; answers true once it runs.
bool StartEngine();
// Stops the engine. Contexts that other threads still hold stay valid until those
// threads end or ask for a context again.
void StopEngine();

// The calling thread's context. Before the engine first starts, the first call starts it.
// Between StopEngine and the next StartEngine a call is a programming error (an engine
// object outlived the engine): it asserts, and answers null in release builds.
fz_context* Ctx();

// Gives the calling thread, until it ends, a context that shares no store, glyph cache or
// FreeType library with any other thread, and takes no locks. Called by a worker before it uses the
// engine: nothing the thread makes with the engine may reach another thread, and all of it
// goes before the thread ends. Answers false, leaving the thread on a shared context, when
// the engine is stopped or the context cannot be made.
bool UseOwnThreadContext();
// True when the calling thread works on a context of its own.
bool HasOwnThreadContext();

IPDF_SysCallbacks* SysCallbacks();
void SetSysCallbacks(IPDF_SysCallbacks* callbacks);

// The engine's log: lines appended to the file at the path, or nowhere while the path is
// empty (the default).
void SetLogPath(const char* path);
void LogLine(const char* line);

}  // namespace pdsdk
