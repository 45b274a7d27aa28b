// Waiting on a condition from a thread that runs no event loop: a server's own thread, a
// worker standing in for the user. It polls until the condition holds or the patience is
// spent, and answers whether it holds, so the caller fails saying what it waited for
// instead of hanging. A test on the event loop's thread waits with QTest::qWaitFor.
#pragma once

#include <chrono>
#include <thread>

namespace pelcaro_test {

template <class Condition>
[[nodiscard]] bool WaitUntil(Condition condition, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace pelcaro_test
