#include <malloc.h>

#include "frame/application/Application.h"
#include "platform/shell/SessionBus.h"

namespace {

// The heap keeps one arena for every thread. Each thread that allocates would otherwise get
// an arena of its own (up to eight a core), and each one holds on to the pages that the
// objects of closed documents scattered through it, which no trim gives back while it lives.
constexpr int kHeapArenas = 1;
// Blocks from this size up (page bitmaps, decoded images) are mapped on their own and go back
// whole when freed. Fixed, because the heap would otherwise raise it after each such block
// freed and later ones would scatter through the arenas.
constexpr int kOwnMappingBytes = 256 * 1024;

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_ARENA_MAX, kHeapArenas);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    platform::PreventSessionBusAutolaunch();
    Application app(argc, argv);
    switch (app.InitInstance()) {
    case Application::Start::EndNow: return app.JobExitCode();
    case Application::Start::EndInOrder: return app.ExitInstance(app.JobExitCode());
    case Application::Start::Run: break;
    }
    return app.ExitInstance(Application::exec());
}
