#include <malloc.h>

#include "frame/application/CNorvantaApp.h"

namespace {

// The heap keeps at most this many arenas. Every thread that allocates would otherwise get an
// arena of its own (up to eight a core), and each one holds on to the pages that the objects
// of closed documents scattered through it, which no trim gives back while the arena lives.
constexpr int kHeapArenas = 2;

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_ARENA_MAX, kHeapArenas);
    CNorvantaApp app(argc, argv);
    switch (app.InitInstance()) {
    case CNorvantaApp::Start::EndNow:
        return app.JobExitCode();
    case CNorvantaApp::Start::EndInOrder:
        return app.ExitInstance(0);
    case CNorvantaApp::Start::Run:
        break;
    }
    return app.ExitInstance(CNorvantaApp::exec());
}
