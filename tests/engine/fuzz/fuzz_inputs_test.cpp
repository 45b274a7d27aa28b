// Every input kept from fuzzing runs through its tool again: the run ends, and under
// AddressSanitizer it ends without a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "targets/fuzz_targets.h"

namespace {

std::vector<std::filesystem::path> KeptInputs(std::string_view tool) {
    std::vector<std::filesystem::path> inputs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pelcaro_test::TestDataDir() / "fuzz" / tool, ec))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

TEST(FuzzInputs, EveryKeptInputRunsThroughItsTool) {
    int replayed = 0;
    for (const pelcaro_fuzz::FuzzTarget& target : pelcaro_fuzz::AllTargets()) {
        for (const std::filesystem::path& input : KeptInputs(target.tool)) {
            SCOPED_TRACE(input.string());
            const std::string bytes = pelcaro_test::ReadFile(input);
            target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    // The folder is where the fuzzers' findings are kept; an empty one means a lost folder.
    EXPECT_GT(replayed, 0);
}
