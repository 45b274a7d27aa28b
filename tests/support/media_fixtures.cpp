#include "support/media_fixtures.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace pelcaro_test {

std::filesystem::path MakeMediaFixture(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& arguments) {
    const std::filesystem::path path = folder / name;
    if (!std::filesystem::exists(path)) {
        const std::string command = "ffmpeg -nostdin -loglevel error -y " + arguments + " '" + path.string() + "'";
        EXPECT_EQ(RunCommand(command), 0) << command;
    }
    return path;
}

}  // namespace pelcaro_test
