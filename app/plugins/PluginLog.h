// The plugin log: one text file in the per-user data folder that every plugin check and
// job appends its diagnostic lines to.
#pragma once

#include <filesystem>
#include <string>

namespace plugins {

// Lines are cut to this many characters (code points) before they are written.
constexpr size_t kPluginLogLineLimit = 1023;

// Appends one UTF-8 line to the log at logPath (a new file starts with a UTF-8 byte order
// mark). Line breaks inside the text become spaces so one call is always one line. A log
// that cannot be written loses the line without a report.
void AppendPluginLogLine(const std::filesystem::path& logPath, const std::string& utf8Text);

// Appends one line to the user's plugin log.
void PluginLog(const std::string& utf8Text);

}  // namespace plugins
