// How many characters of a streamed answer one tick reveals.
#include <gtest/gtest.h>

#include "ai/panel/TypingEffect.h"

namespace {

TEST(TypingEffect, RevealsFasterTheLongerTheBacklog) {
    struct Case {
        int backlog;
        int step;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {20, 1}, {30, 2}, {100, 6}, {5000, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(TypingStep(c.backlog), c.step) << c.backlog;
}

}  // namespace
