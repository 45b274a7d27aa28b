// The SHA-256 of a package or pack file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace plugins {

// Files larger than this are not hashed.
constexpr size_t kHashedFileLimit = 64u * 1024 * 1024;

// Lowercase hex SHA-256 of the rest of the open file; empty when it cannot be read, holds
// no bytes or more than limit bytes.
std::string DescriptorSha256Hex(int fd, size_t limit = kHashedFileLimit);

// Lowercase hex SHA-256 of the whole file, read through one descriptor; empty when the file
// cannot be read, is not a regular file, is empty or holds more than limit bytes.
std::string FileSha256Hex(const std::filesystem::path& path, size_t limit = kHashedFileLimit);

}  // namespace plugins
