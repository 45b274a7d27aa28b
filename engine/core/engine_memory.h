// What MuPDF's allocations hold, counted over every context the engine makes, and giving back
// what the engine keeps only for reuse.
#pragma once

#include <cstdint>

namespace pdsdk {

// The bytes MuPDF's allocations of every context hold now.
int64_t MemoryInUse();
// Drops what the calling thread's resource store keeps that nothing uses (decoded images,
// fonts, objects of pages no longer loaded) and its rasterised glyphs, and gives the heap's
// free memory back to the system.
void ReleaseUnusedMemory();

}  // namespace pdsdk
