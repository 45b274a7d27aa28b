// What each fuzzing program does with one input: the engine's document tools run over the
// input read as a PDF, the way the program runs them. Shared by the libFuzzer programs and
// the test that replays the inputs kept under tests/data/fuzz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pelcaro_fuzz {

struct FuzzTarget {
    std::string_view tool;  // also the folder of its kept inputs
    void (*run)(const uint8_t* data, size_t size);
};

void FuzzOptimizer(const uint8_t* data, size_t size);
void FuzzCombiner(const uint8_t* data, size_t size);
void FuzzRedaction(const uint8_t* data, size_t size);
void FuzzSigner(const uint8_t* data, size_t size);
void FuzzPageMarks(const uint8_t* data, size_t size);
void FuzzInvoice(const uint8_t* data, size_t size);

std::span<const FuzzTarget> AllTargets();
// The target of the tool; null for an unknown name.
const FuzzTarget* FindTarget(std::string_view tool);

}  // namespace pelcaro_fuzz
