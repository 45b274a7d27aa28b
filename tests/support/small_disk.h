// Real small and read-only disks for a test: the test program runs one of its tests again in
// a mount namespace of its own (a user namespace's root may mount there), where that test
// mounts a tmpfs of a few kilobytes; the mounts vanish with the child.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pelcaro_test {

// False where the kernel lets no process here make a user and mount namespace: the tests that
// need one are skipped there, saying why.
bool MountNamespaceCanStart();

// Runs this test program again in a new user and mount namespace with childVariable set, only
// the tests matching testFilter. Answers the child's exit status; output gets what it printed.
int RunInOwnMountNamespace(const std::string& childVariable, const std::string& testFilter, std::string* output);

// Inside that namespace: mounts a tmpfs of that many bytes on folder (made when missing), or
// makes the one there read-only. False when the kernel refuses.
bool MountSmallDisk(const std::filesystem::path& folder, std::size_t bytes);
bool MakeDiskReadOnly(const std::filesystem::path& folder);
// Writes zeros into the file until its disk takes no more.
void FillDisk(const std::filesystem::path& file);

}  // namespace pelcaro_test

#define PELCARO_SKIP_WITHOUT_MOUNT_NAMESPACE()                                                           \
    if (!pelcaro_test::MountNamespaceCanStart())                                                         \
    GTEST_SKIP() << "the kernel lets no process here make a user and mount namespace, so no small disk " \
                    "can be mounted"
