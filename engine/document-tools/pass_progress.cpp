#include "document-tools/pass_progress.h"

#include <cstdint>

namespace doctools {

bool PassProgress::Report(int percent) const {
    if (!hook_ || !hook_->callback)
        return false;
    const auto scaled = static_cast<int32_t>(base_ + static_cast<int64_t>(percent) * step_ / 100);
    int32_t stop = 0;
    // The caller's function answers from inside the pass: whatever it throws counts as a stop.
    try {
        const int32_t answer = hook_->callback(hook_->userData, scaled, &stop);
        return answer != 0 || stop != 0;
    } catch (...) {
        return true;
    }
}

}  // namespace doctools
