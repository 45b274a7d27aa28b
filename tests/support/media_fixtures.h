// Video and sound files made by the tests themselves with the ffmpeg command.
#pragma once

#include <filesystem>
#include <string>

namespace pelcaro_test {

// Makes folder/name with ffmpeg unless it is there already; its path. The options (inputs,
// filters, codecs) are separated by spaces and hold none; input, when given, is read first
// (as "-i input"). A failing ffmpeg fails the test that asked.
std::filesystem::path MakeMediaFixture(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& options, const std::filesystem::path& input = {});

}  // namespace pelcaro_test
