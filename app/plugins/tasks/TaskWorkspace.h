// The work folder of one task of a task plugin: where it is, how it is made and pruned, what
// is copied into it (the package, the inputs), and how the files the plugin puts in its
// "out" folder are checked and copied out. Nothing here logs; every failure is a message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/PluginManifest.h"

namespace plugins {

constexpr uint64_t kOutputFileLimit = 0x40000000;   // 1 GiB
constexpr uint64_t kOutputTotalLimit = 0x80000000;  // 2 GiB
constexpr size_t kOutputPathLimit = 1024;
constexpr int kKeptWorkFolders = 10;

// <per-user data folder>/Pelcaro/plugin-work; empty when no data folder is known.
std::filesystem::path TaskWorkBase();
// The work base + "/" + id.
std::filesystem::path PluginWorkRoot(const std::string& id);

// A new, empty work folder (mode 0700) under root with the subfolders pkg, in, out, temp
// and settings; a name is never reused. Empty when it cannot be made.
std::filesystem::path MakeWorkFolder(const std::filesystem::path& root);

// Keeps the newest kKeptWorkFolders folders under root that are younger than seven days
// (and keep, which is not counted); deletes the others.
void PruneWorkFolders(const std::filesystem::path& root, const std::filesystem::path& keep);

// Copies the inputs into inFolder as input<i><extension>; names are the request's "in/..."
// entries.
bool CopyTaskInputs(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& inFolder,
                    std::vector<std::string>& names, std::string& message);

// Copies the package files of the manifest into pkgFolder and checks the copies against the
// manifest, so what runs is what was verified. Every copy is read-only data but the entry
// program, which must be an x86_64 program and alone gets the execute bit.
bool CopyPackageFiles(const std::filesystem::path& pluginFolder, const PluginManifest& manifest,
                      const std::filesystem::path& pkgFolder, std::string& message);

// An output path as the plugin wrote it ("/" or "\" separators), as plain relative
// components; false for anything that could leave the out folder or name a device.
bool NormaliseOutputPath(const std::string& path, std::string& normalised);

// A plain data file that a desktop opener shows rather than runs: a regular file (no link)
// without execute bits, whose first bytes are no program or script and whose extension is
// none that starts something.
bool IsDataFile(const std::filesystem::path& path);

// One output opened beneath the out folder, checked, and held open for its copy.
class CheckedOutput {
public:
    CheckedOutput() = default;
    CheckedOutput(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~CheckedOutput();
    CheckedOutput(CheckedOutput&& other) noexcept;
    CheckedOutput& operator=(CheckedOutput&& other) noexcept;
    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }  // normalised, "/"-separated

private:
    int fd_ = -1;
    std::string path_;
};

// Opens the output beneath outFolder without following any link and without blocking,
// requires a regular file within the single and total limits that is neither a program, a
// script, a desktop entry nor executable.
bool CheckTaskOutput(const std::filesystem::path& outFolder, const std::string& normalised, uint64_t& total,
                     CheckedOutput& output, std::string& message);

// Copies the checked output to destination (mode 0644); an existing file is replaced only
// with overwrite.
bool CopyCheckedOutput(const CheckedOutput& output, const std::filesystem::path& destination, bool overwrite);

}  // namespace plugins
