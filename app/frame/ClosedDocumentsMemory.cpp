#include "frame/ClosedDocumentsMemory.h"

#include <chrono>

#include "pdsdk_memory.h"

namespace {

// Long enough for a row of closes (Ctrl+W held) and the windows they delete later to be done.
constexpr auto kIdleAfterClose = std::chrono::milliseconds(500);

}  // namespace

ClosedDocumentsMemory::ClosedDocumentsMemory() {
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleAfterClose);
    QObject::connect(&idle_, &QTimer::timeout, [] { PDSDK_ReleaseUnusedMemory(); });
}

void ClosedDocumentsMemory::DocumentClosed() { idle_.start(); }
