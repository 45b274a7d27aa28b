#include "sane_test_scanner.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_env.h"

namespace pelcaro_test {

void UseSaneTestScanner(const std::string& testConf) {
    static const std::filesystem::path configFolder = NewTempFolder("sane-config");
    // SANE reads its backend list once per process: the sheet-fed scanner is named from the
    // start and shows a device only once a test adds it.
    WriteFile(configFolder / "dll.conf", "test\nduplexfeed\n");
    WriteFile(configFolder / "test.conf", testConf);
    setenv("SANE_CONFIG_DIR", configFolder.c_str(), 1);
    setenv("LD_LIBRARY_PATH", TEST_SANE_BACKEND_DIR, 1);
    unsetenv("DUPLEXFEED_PRESENT");
    static void* const pinnedBackend = dlopen(SANE_BACKEND_DIR "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(pinnedBackend, nullptr) << "SANE's test backend is not installed in " SANE_BACKEND_DIR;
}

void AddDuplexFeederScanner() { setenv("DUPLEXFEED_PRESENT", "1", 1); }

}  // namespace pelcaro_test
