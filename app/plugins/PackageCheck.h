// Proves that a plugin folder on disk is exactly the package its verified manifest lists.
#pragma once

#include <filesystem>
#include <string>

#include "plugins/PluginManifest.h"

namespace plugins {

// An open file whose bytes were hashed through this same descriptor, so what was checked is
// what the caller goes on to use. Closes the descriptor when it goes.
class VerifiedFile {
public:
    VerifiedFile() = default;
    explicit VerifiedFile(int fd) : fd_(fd) {}
    ~VerifiedFile();
    VerifiedFile(VerifiedFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    VerifiedFile& operator=(VerifiedFile&& other) noexcept;
    VerifiedFile(const VerifiedFile&) = delete;
    VerifiedFile& operator=(const VerifiedFile&) = delete;

    int Descriptor() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Opens the listed file of the package in folder without following links, hashes it through
// the open descriptor and hands the descriptor over when the digest matches; otherwise false
// with a message.
bool OpenVerifiedPackageFile(const std::filesystem::path& folder, const PluginPackageFile& file, VerifiedFile& out,
                             std::string& message);

// True when every listed file is a regular file with the listed SHA-256.
bool CheckPackageFiles(const std::filesystem::path& folder, const PluginManifest& manifest, std::string& message);

// True when the folder holds only the listed files and its top-level plugin.json, and no
// symbolic links.
bool CheckPackageTree(const std::filesystem::path& folder, const PluginManifest& manifest, std::string& message);

}  // namespace plugins
