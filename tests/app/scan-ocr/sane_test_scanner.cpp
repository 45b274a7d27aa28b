#include "sane_test_scanner.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_env.h"

namespace pelcaro_test {

void UseSaneTestScanner(const std::filesystem::path& configFolder, const std::string& testConf) {
    WriteFile(configFolder / "dll.conf", "test\n");
    WriteFile(configFolder / "test.conf", testConf);
    setenv("SANE_CONFIG_DIR", configFolder.c_str(), 1);
    static void* const pinnedBackend = dlopen(SANE_BACKEND_DIR "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(pinnedBackend, nullptr) << "SANE's test backend is not installed in " SANE_BACKEND_DIR;
}

void AddDuplexFeederScanner(const std::filesystem::path& configFolder) {
    WriteFile(configFolder / "dll.conf", "test\nduplexfeed\n");
    setenv("LD_LIBRARY_PATH", TEST_SANE_BACKEND_DIR, 1);
}

}  // namespace pelcaro_test
