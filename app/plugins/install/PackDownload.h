// Fetching a pack or package file of a plugin: the address rules (a pack lies on the service
// itself, a package file on https), and the transfer into a file with a size limit, progress
// and cancelling, following redirects only within the same scheme, host and port. No token
// ever goes with these transfers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plugins {

// The service base URL joined with an offer's "pack_file": only a path starting with "/"
// whose joined URL keeps the service's scheme, host and port; nothing otherwise.
std::optional<std::string> PackDownloadUrl(const std::string& baseUrl, const std::string& packFile);

// True for an https URL, or http to a loopback host.
bool IsAllowedPackageUrl(const std::string& url);

struct DownloadControl {
    // Called after each piece with the bytes written and the announced total (-1: unknown).
    std::function<void(int64_t written, int64_t total)> progress;
    // Asked between pieces; true ends the transfer.
    std::function<bool()> cancelled;
};

enum class DownloadOutcome { Done, Cancelled, TooLarge, Failed };

// Fetches url into path through a temporary file renamed into place only when the whole body
// arrived; any other outcome leaves no file at path. message says what went wrong.
DownloadOutcome DownloadToFile(const std::string& url, const std::filesystem::path& path, int64_t maxBytes,
                               const DownloadControl& control, std::string& message);

}  // namespace plugins
