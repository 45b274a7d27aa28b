/*
 * Gives tests a disk that is full or read-only without needing root. A test runs itself again in a
 * separate mount namespace, where the child can mount a small tmpfs, and those mounts end with the
 * namespace.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <fstream>
#include <string>

#include "support/test_env.h"
#include "support/tool_run.h"

namespace pelcaro_test {

bool MountNamespaceCanStart() {
    // Tried once per process with a harmless command; some systems forbid user namespaces.
    static const bool canStart = RunTool({"unshare", "--map-root-user", "--mount", "true"}) == 0;
    return canStart;
}

int RunInOwnMountNamespace(const std::string& childVariable, const std::string& testFilter, std::string* output) {
    return RunTestsAgain({"unshare", "--map-root-user", "--mount"}, childVariable, testFilter, output);
}

bool MountSmallDisk(const std::filesystem::path& folder, std::size_t bytes) {
    // The error is not examined, because without the folder the mount below fails and the result
    // is false.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool MakeDiskReadOnly(const std::filesystem::path& folder) {
    // Only flags change on a remount, so folder must already be a mount point.
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void FillDisk(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, '\0');
    // Flushing each block makes a full disk show up as a stream error, which ends the loop.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
        out.flush();
}

}  // namespace pelcaro_test
