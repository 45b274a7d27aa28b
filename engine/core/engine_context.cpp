#include "core/engine_context.h"
#include "core/engine_memory.h"

#include <malloc.h>

#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "core/context_lock.h"
#include "core/engine_log.h"
#include "core/fonts/external_font_mapper.h"
#include "core/fonts/system_font_loader.h"

// MuPDF's handler of PDF files; its headers declare only the call that registers it. The
// engine opens PDF files alone: registering no other kind keeps MuPDF's readers of HTML,
// e-books, XPS, comic archives and SVG out of the library.
extern "C" fz_document_handler pdf_document_handler;

namespace pdsdk {
namespace {

// The locks of one tree of contexts: a root context and its clones.
using ContextLocks = std::array<ContextLock, FZ_LOCK_MAX>;

void LockFn(void* user, int lock) { (*static_cast<ContextLocks*>(user))[lock].lock(); }
void UnlockFn(void* user, int lock) { (*static_cast<ContextLocks*>(user))[lock].unlock(); }

// The bytes MuPDF holds from the heap, over every context of the process.
std::atomic<int64_t> g_bytesInUse{0};

int64_t UsableSize(void* block) { return block ? static_cast<int64_t>(malloc_usable_size(block)) : 0; }

void* CountedMalloc(void*, size_t size) {
    void* block = std::malloc(size);
    g_bytesInUse.fetch_add(UsableSize(block), std::memory_order_relaxed);
    return block;
}

void* CountedRealloc(void*, void* old, size_t size) {
    const int64_t before = UsableSize(old);
    void* block = std::realloc(old, size);
    // A failed realloc leaves the old block where it was.
    if (block || size == 0)
        g_bytesInUse.fetch_add(UsableSize(block) - before, std::memory_order_relaxed);
    return block;
}

void CountedFree(void*, void* block) {
    g_bytesInUse.fetch_sub(UsableSize(block), std::memory_order_relaxed);
    std::free(block);
}

void LogWarning(void* user, const char* message) { static_cast<EngineLog*>(user)->Write("warning: ", message); }
void LogError(void* user, const char* message) { static_cast<EngineLog*>(user)->Write("error: ", message); }

// A context with a store, glyph cache and FreeType library of its own, locking with the
// locks given, which must outlive it and its clones; null when MuPDF cannot make it. Without
// locks it takes none: only for a context that one thread alone uses and never clones.
fz_context* NewRootContext(ContextLocks* locks, EngineLog& log) {
    fz_locks_context lockCallbacks{locks, LockFn, UnlockFn};
    fz_alloc_context counted{nullptr, CountedMalloc, CountedRealloc, CountedFree};
    fz_context* ctx = fz_new_context(&counted, locks ? &lockCallbacks : nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        return nullptr;
    fz_register_document_handler(ctx, &pdf_document_handler);
    InstallSystemFontLoaders(ctx);
    // Clones copy the callbacks: MuPDF's messages of every thread go to the log.
    fz_set_warning_callback(ctx, LogWarning, &log);
    fz_set_error_callback(ctx, LogError, &log);
    return ctx;
}

// The base context with the locks it shares with its clones. Every clone holds a share,
// so the base context goes, and its locks with it, only after the last clone.
struct EngineState {
    ContextLocks locks;
    EngineLog log;
    fz_context* base = nullptr;
    IPDF_SysCallbacks* sysCallbacks = nullptr;  // under g_engineMutex

    ~EngineState() {
        if (base)
            fz_drop_context(base);
    }
};

std::mutex g_engineMutex;
bool g_stopped = false;  // under g_engineMutex: stopped and not started again
// Bumped at every start and stop: a thread whose clone carries the current value may use
// it without taking g_engineMutex.
std::atomic<uint64_t> g_generation{0};

// The running engine, under g_engineMutex. The holder is never destroyed: objects that
// other static objects keep may still be dropped while the program exits.
std::shared_ptr<EngineState>& Engine() {
    static auto* engine = new std::shared_ptr<EngineState>;
    return *engine;
}

std::shared_ptr<EngineState> NewEngineState() {
    auto state = std::make_shared<EngineState>();
    state->base = NewRootContext(&state->locks, state->log);
    return state->base ? state : nullptr;
}

// The free memory the heap keeps for reuse, and the size from which a block gets a mapping
// of its own (the C library's own ceilings for both). Writing a file takes and gives back
// zlib's buffers of 64 KB for every stream, and drawing a page a bitmap of megabytes: with
// the library's starting thresholds every block given back returns its pages to the system
// and the next one faults them in again. ReleaseUnusedMemory gives the kept memory back.
constexpr int kHeapKeptFree = 32 << 20;

void KeepFreedHeapForReuse() {
    mallopt(M_TRIM_THRESHOLD, kHeapKeptFree);
    mallopt(M_MMAP_THRESHOLD, kHeapKeptFree);
}

// Answers true when the engine runs (starting it when asked), under g_engineMutex.
bool StartLocked() {
    if (Engine())
        return true;
    KeepFreedHeapForReuse();
    Engine() = NewEngineState();
    if (!Engine())
        return false;
    g_stopped = false;
    ++g_generation;
    return true;
}

struct ThreadContext {
    std::shared_ptr<EngineState> engine;
    fz_context* ctx = nullptr;
    // ctx is the thread's own context, not a clone of the base context.
    bool own = false;
    uint64_t generation = 0;
    bool wantsOwn = false;

    ~ThreadContext() { Drop(); }

    void Drop() {
        if (ctx)
            fz_drop_context(ctx);
        ctx = nullptr;
        own = false;
        engine.reset();
    }

    // Makes ctx for the engine: the thread's own context when it asked for one, else a clone.
    void MakeFor(std::shared_ptr<EngineState> running) {
        if (wantsOwn) {
            // Nothing of it reaches another thread, so it needs no locks: an uncontended lock
            // still costs a call and two atomic operations at every allocation.
            ctx = NewRootContext(nullptr, running->log);
            own = ctx != nullptr;
        } else {
            ctx = fz_clone_context(running->base);
        }
        engine = ctx ? std::move(running) : nullptr;
    }
};

thread_local ThreadContext t_context;

}  // namespace

bool EngineStarted() {
    std::lock_guard<std::mutex> guard(g_engineMutex);
    return Engine() != nullptr;
}

bool StartEngine() {
    std::lock_guard<std::mutex> guard(g_engineMutex);
    return StartLocked();
}

void StopEngine() {
    fonts::ReleaseExternalFontMapper();
    t_context.Drop();
    std::shared_ptr<EngineState> stopped;
    {
        std::lock_guard<std::mutex> guard(g_engineMutex);
        if (!Engine())
            return;
        stopped = std::move(Engine());
        g_stopped = true;
        ++g_generation;
    }
    // The base context goes here unless another thread still holds a clone of it.
}

fz_context* Ctx() {
    if (t_context.ctx && t_context.generation == g_generation.load())
        return t_context.ctx;
    std::shared_ptr<EngineState> engine;
    {
        std::lock_guard<std::mutex> guard(g_engineMutex);
        if (g_stopped) {
            assert(!"an engine object was used or released after the engine stopped");
        } else if (StartLocked()) {
            engine = Engine();
        }
        t_context.generation = g_generation.load();
    }
    // A clone of an earlier engine goes with the share that keeps its locks alive.
    if (t_context.engine != engine) {
        t_context.Drop();
        if (engine)
            t_context.MakeFor(std::move(engine));
    }
    return t_context.ctx;
}

bool UseOwnThreadContext() {
    {
        std::lock_guard<std::mutex> guard(g_engineMutex);
        if (g_stopped)
            return false;
    }
    if (!t_context.wantsOwn) {
        t_context.wantsOwn = true;
        t_context.Drop();
    }
    return Ctx() && t_context.own;
}

int64_t MemoryInUse() { return g_bytesInUse.load(std::memory_order_relaxed); }

void ReleaseUnusedMemory() {
    if (fz_context* ctx = Ctx()) {
        fz_empty_store(ctx);
        fz_purge_glyph_cache(ctx);
    }
    malloc_trim(0);
}

bool HasOwnThreadContext() { return t_context.ctx && t_context.own; }

IPDF_SysCallbacks* SysCallbacks() {
    std::lock_guard<std::mutex> guard(g_engineMutex);
    return Engine() ? Engine()->sysCallbacks : nullptr;
}

void SetSysCallbacks(IPDF_SysCallbacks* callbacks) {
    std::lock_guard<std::mutex> guard(g_engineMutex);
    if (StartLocked())
        Engine()->sysCallbacks = callbacks;
}

void SetLogPath(const char* path) {
    std::shared_ptr<EngineState> engine;
    {
        std::lock_guard<std::mutex> guard(g_engineMutex);
        if (StartLocked())
            engine = Engine();
    }
    if (engine)
        engine->log.SetPath(path);
}

void LogLine(const char* line) {
    std::shared_ptr<EngineState> engine;
    {
        std::lock_guard<std::mutex> guard(g_engineMutex);
        engine = Engine();
    }
    if (engine && line)
        engine->log.Write({}, line);
}

}  // namespace pdsdk
