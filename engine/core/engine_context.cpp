#include "core/engine_context.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/fonts/system_font_loader.h"
#include "core/fonts/external_font_mapper.h"

namespace pdsdk {
namespace {

struct EngineState {
    fz_context* base = nullptr;
    std::array<std::mutex, FZ_LOCK_MAX> locks;
    IPDF_SysCallbacks* sysCallbacks = nullptr;
};

EngineState* g_engine = nullptr;
std::mutex g_engineMutex;
// Bumped at every start, so that a thread never drops a clone of a base that is gone.
std::atomic<uint64_t> g_generation{0};

void LockFn(void* user, int lock) { static_cast<EngineState*>(user)->locks[lock].lock(); }
void UnlockFn(void* user, int lock) { static_cast<EngineState*>(user)->locks[lock].unlock(); }

struct ThreadContext {
    fz_context* ctx = nullptr;
    uint64_t generation = 0;

    ~ThreadContext() { Drop(); }

    void Drop() {
        if (ctx && g_engine && generation == g_generation.load())
            fz_drop_context(ctx);
        ctx = nullptr;
    }
};

thread_local ThreadContext t_context;

}  // namespace

bool EngineStarted() {
    std::lock_guard<std::mutex> guard(g_engineMutex);
    return g_engine != nullptr;
}

bool StartEngine() {
    std::lock_guard<std::mutex> guard(g_engineMutex);
    if (g_engine)
        return true;
    auto* state = new EngineState;
    fz_locks_context locks{state, LockFn, UnlockFn};
    state->base = fz_new_context(nullptr, &locks, FZ_STORE_DEFAULT);
    if (!state->base) {
        delete state;
        return false;
    }
    fz_register_document_handlers(state->base);
    InstallSystemFontLoaders(state->base);
    // Warnings of damaged files are expected input, not diagnostics of the engine.
    fz_set_warning_callback(state->base, nullptr, nullptr);
    fz_set_error_callback(state->base, nullptr, nullptr);
    g_engine = state;
    ++g_generation;
    return true;
}

void StopEngine() {
    fonts::ReleaseExternalFontMapper();
    t_context.Drop();
    std::lock_guard<std::mutex> guard(g_engineMutex);
    if (!g_engine)
        return;
    ++g_generation;
    fz_drop_context(g_engine->base);
    delete g_engine;
    g_engine = nullptr;
}

fz_context* Ctx() {
    if (t_context.ctx && t_context.generation == g_generation.load())
        return t_context.ctx;
    if (!StartEngine())
        return nullptr;
    std::lock_guard<std::mutex> guard(g_engineMutex);
    t_context.ctx = fz_clone_context(g_engine->base);
    t_context.generation = g_generation.load();
    return t_context.ctx;
}

IPDF_SysCallbacks* SysCallbacks() {
    std::lock_guard<std::mutex> guard(g_engineMutex);
    return g_engine ? g_engine->sysCallbacks : nullptr;
}

void SetSysCallbacks(IPDF_SysCallbacks* callbacks) {
    StartEngine();
    std::lock_guard<std::mutex> guard(g_engineMutex);
    g_engine->sysCallbacks = callbacks;
}

}  // namespace pdsdk
