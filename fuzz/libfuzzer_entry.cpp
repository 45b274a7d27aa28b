// libFuzzer's entry for the one tool named by PELCARO_FUZZ_TOOL.
#include <cstddef>
#include <cstdint>

#include "targets/fuzz_targets.h"

#define PELCARO_FUZZ_NAME(tool) PELCARO_FUZZ_NAME_OF(tool)
#define PELCARO_FUZZ_NAME_OF(tool) #tool

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelcaro_fuzz::FindTarget(PELCARO_FUZZ_NAME(PELCARO_FUZZ_TOOL))->run(data, size);
    return 0;
}
