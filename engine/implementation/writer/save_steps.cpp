/*
 * Turns the writer's pause points into calls on the caller's pause handler and progress object.
 * Step asks the handler first; only when it wants a pause does the position move and the cancel
 * question get asked. A cancel is remembered, so later steps fail without calling out again.
 */
#include "implementation/writer/save_steps.h"

#include <cmath>

#include "IPDF_Progress.h"

// The caller's objects answer from inside the writer, where nothing may unwind: an
// exception from them counts as "no pause" or, from the cancel question, as a cancel.
bool WriterPause::NeedToPauseNow() const {
    try {
        return handler_ && handler_->ShouldPause() != 0;
    } catch (...) {
        return false;
    }
}

// A last of zero or less becomes 1, which keeps the division in Step defined.
SaveSteps::SaveSteps(IPDF_PauseHandler* pause, IPDF_Progress* progress, bool progressive, int last)
    : pause_(progressive ? pause : nullptr), progress_(progress), hasPauseHandler_(pause != nullptr),
      paused_(progressive && pause), last_(last > 0 ? last : 1) {}

void SaveSteps::Start() {
    if (!progress_)
        return;
    try {
        progress_->SetRange(0.0f, static_cast<float>(last_));
    } catch (...) {
    }
}

// Callers check progress_ for null first.
void SaveSteps::SetPos(float position) {
    try {
        progress_->SetPos(position);
    } catch (...) {
    }
}

bool SaveSteps::IsCancelled() {
    try {
        return progress_->IsCancelled() != 0;
    } catch (...) {
        return true;
    }
}

bool SaveSteps::Step() {
    if (cancelled_)
        return false;
    if (!paused_ || !pause_.NeedToPauseNow() || !progress_)
        return true;
    const int next = position_ + 1;
    // With last_ = 200, position 194 gives 97 and is reported; 195 gives 97.5, rounds to 98 and is
    // held back.
    if (std::lround(next * 100.0 / last_) < 98) {
        SetPos(static_cast<float>(next));
        position_ = next;
    }
    if (IsCancelled()) {
        cancelled_ = true;
        SetPos(static_cast<float>(last_));
        return false;
    }
    return true;
}

void SaveSteps::Finish() {
    if (hasPauseHandler_ && progress_ && !cancelled_)
        SetPos(static_cast<float>(last_));
}
