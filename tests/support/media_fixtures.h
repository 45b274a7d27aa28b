// Video and sound files made by the tests themselves with the ffmpeg command.
#pragma once

#include <filesystem>
#include <string>

namespace pelcaro_test {

// Makes folder/name from ffmpeg's arguments (inputs, codecs) unless it is there already; its
// path. A failing command fails the test that asked.
std::filesystem::path MakeMediaFixture(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& arguments);

}  // namespace pelcaro_test
