/*
 * Maps tool names to fuzz functions in one static table, so the span and the pointers handed out
 * stay valid for the whole run.
 */
#include "targets/fuzz_targets.h"

namespace pelcaro_fuzz {

namespace {

constexpr FuzzTarget kTargets[] = {
    {"optimizer", FuzzOptimizer}, {"combiner", FuzzCombiner},    {"redaction", FuzzRedaction},
    {"signer", FuzzSigner},       {"page_marks", FuzzPageMarks}, {"invoice", FuzzInvoice},
};

}  // namespace

std::span<const FuzzTarget> AllTargets() { return kTargets; }

const FuzzTarget* FindTarget(std::string_view tool) {
    for (const FuzzTarget& target : kTargets)
        if (target.tool == tool)
            return &target;
    return nullptr;
}

}  // namespace pelcaro_fuzz
