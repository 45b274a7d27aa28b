// The progress of one optimizer pass, scaled into the pass's share of the caller's range.
#pragma once

#include "IPDF_Optimizer.h"

namespace doctools {

class PassProgress {
public:
    // The pass covers base to base + step of the caller's percentages; hook may be null.
    PassProgress(const PdfProgressHook* hook, int base, int step) : hook_(hook), base_(base), step_(step) {}

    // Reports the pass's own percentage (0 to 100); true when the caller asked to stop.
    bool Report(int percent) const;

private:
    const PdfProgressHook* hook_;
    int base_;
    int step_;
};

}  // namespace doctools
