/*
 * Gives tests a media file by running ffmpeg once for each path and returning the existing file on
 * later calls.
 */
#include "support/media_fixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/tool_run.h"

namespace pelcaro_test {

std::filesystem::path MakeMediaFixture(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& options, const std::filesystem::path& input) {
    const std::filesystem::path path = folder / name;
    // Only the path is compared, so changed options need a new name or an emptied folder to take
    // effect.
    if (!std::filesystem::exists(path)) {
        std::vector<std::string> command = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"};
        if (!input.empty())
            command.insert(command.end(), {"-i", input.string()});
        // "-t 1 -an" becomes three arguments, placed between the input and the output path.
        std::istringstream words(options);
        for (std::string word; words >> word;)
            command.push_back(word);
        command.push_back(path.string());
        std::string errors;
        EXPECT_EQ(RunTool(command, nullptr, &errors), 0) << options << ": " << errors;
    }
    return path;
}

}  // namespace pelcaro_test
