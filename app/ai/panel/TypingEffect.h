// How fast a streamed answer is revealed: each tick shows a fifteenth of the text not yet
// shown, at least 1 and at most 6 characters, so a long backlog catches up and a short one
// still reads as typing.
#pragma once

#include <algorithm>

inline constexpr int kTypingTickMs = 25;

constexpr int TypingStep(int backlog) {
    constexpr int kDivisor = 15;
    constexpr int kMaxStep = 6;
    return backlog < 1 ? 0 : std::min(std::clamp(backlog / kDivisor, 1, kMaxStep), backlog);
}
