// The lock of MuPDF's lock callbacks keeps out every other thread while it is held, and the
// threads that wait for it each get it in turn (a lost wake-up would hang the test).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/context_lock.h"

using pdsdk::ContextLock;

TEST(ContextLock, HoldersNeverOverlap) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    ContextLock lock;
    int holders = 0;
    int overlaps = 0;
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock.lock();
                if (++holders != 1)
                    ++overlaps;
                ++total;
                --holders;
                lock.unlock();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(total, long{kThreads} * kRounds);
}
