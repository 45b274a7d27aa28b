// The main of every test program: a private HOME and XDG folders for the whole run, so
// no test reads or writes the real home folder.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/test_env.h"

namespace {

// fontconfig loads its configuration once a process, at the first font lookup, and keeps part
// of it unreachable until exit. Loading it here, before any test and with leak checking off,
// keeps that out of every test's leak report without hiding any later allocation.
void LoadFontConfiguration() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler once_a_process;
#endif
    FcInit();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    pelcaro_test::TestEnvironment environment;
    LoadFontConfiguration();
    return RUN_ALL_TESTS();
}
