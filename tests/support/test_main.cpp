// The main of every test program: a private HOME and XDG folders for the whole run, so
// no test reads or writes the real home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_env.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    pelcaro_test::TestEnvironment environment;
    return RUN_ALL_TESTS();
}
