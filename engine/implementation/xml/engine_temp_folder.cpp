/*
 * Finds or makes the per-user folder for image files, and decides whether a path names a file in
 * it. Both public functions go through the same ownership and mode checks.
 */
#include "implementation/xml/engine_temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pdsdk {
namespace {

constexpr mode_t kPrivateMode = 0700;

std::filesystem::path FolderLocation() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::is_directory(runtime))
        return std::filesystem::path(runtime) / "pelcaro-engine";
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return (ec ? std::filesystem::path("/tmp") : temp) / ("pelcaro-engine-" + std::to_string(geteuid()));
}

bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    // lstat sees a link as a link, so one under this name fails the folder test. Any group or
    // other bit fails too: 0750 & 077 is 050.
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

}  // namespace

std::optional<std::filesystem::path> EngineTempFolder() {
    const std::filesystem::path folder = FolderLocation();
    // An existing folder is accepted only for now, since mkdir leaves its owner and mode as they
    // were; the check below decides.
    if (mkdir(folder.c_str(), kPrivateMode) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateFolder(folder))
        return std::nullopt;
    return folder;
}

bool IsEngineTempFile(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> folder = EngineTempFolder();
    // Normalising first resolves ".." in the text, so "folder/../x" is seen to lie outside; files
    // in subfolders fail as well.
    if (!folder || !path.is_absolute() || path.lexically_normal().parent_path() != *folder)
        return false;
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace pdsdk
