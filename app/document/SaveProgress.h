// The pause and progress objects a document hands the engine while it writes a file: the
// engine writes without interruption for the first 50 ms, then returns at every pause point
// and reports its position, so the progress window stays live and its Cancel is seen.
#pragma once

#include <chrono>

#include "IPDF_Progress.h"

class ProgressSession;

class SavePause final : public IPDF_PauseHandler {
public:
    SavePause() : start_(std::chrono::steady_clock::now()) {}
    int ShouldPause() override { return std::chrono::steady_clock::now() - start_ > kInterval ? 1 : 0; }

private:
    static constexpr std::chrono::milliseconds kInterval{50};
    std::chrono::steady_clock::time_point start_;
};

class SaveProgress final : public IPDF_Progress {
public:
    explicit SaveProgress(ProgressSession* session) : session_(session) {}
    int IsCancelled() override { return cancelled_ ? 1 : 0; }
    void SetRange(float minimum, float maximum) override;
    void SetPos(float position) override;

private:
    ProgressSession* session_;
    bool cancelled_ = false;
};
