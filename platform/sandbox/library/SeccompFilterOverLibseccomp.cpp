// The system-call filter library: the task filter built over libseccomp (SeccompFilter.h
// says what it refuses).
#include <errno.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "platform/sandbox/SeccompFilter.h"

namespace platform {

namespace {

struct FilterDeleter {
    void operator()(void* filter) const { seccomp_release(filter); }
};

bool Refuse(scmp_filter_ctx filter, int syscall, int error) {
    return seccomp_rule_add(filter, SCMP_ACT_ERRNO(static_cast<uint32_t>(error)), syscall, 0) == 0;
}

int WriteFilter() {
    const std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter)
        return -1;
    bool ok = true;
    for (const int syscall : {SCMP_SYS(fork), SCMP_SYS(vfork)})
        ok = ok && Refuse(filter.get(), syscall, EPERM);
    // clone3 hides its flags in memory a filter cannot read: refused as unknown, so the C
    // library falls back to clone, whose flags are checked.
    ok = ok && Refuse(filter.get(), SCMP_SYS(clone3), ENOSYS);
    ok = ok && seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                                SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
    for (const int syscall :
         {SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(mount), SCMP_SYS(umount2), SCMP_SYS(pivot_root),
          SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(keyctl),
          SCMP_SYS(add_key), SCMP_SYS(request_key), SCMP_SYS(bpf), SCMP_SYS(perf_event_open), SCMP_SYS(userfaultfd),
          SCMP_SYS(personality), SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter), SCMP_SYS(io_uring_register)})
        ok = ok && Refuse(filter.get(), syscall, EPERM);
    // The network namespace leaves a task no network; refusing every socket but a local one
    // keeps it so should that namespace ever be missing. (io_uring, above, could open
    // sockets past this rule.)
    ok = ok && seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EAFNOSUPPORT), SCMP_SYS(socket), 1,
                                SCMP_A0(SCMP_CMP_NE, AF_UNIX)) == 0;
    if (!ok)
        return -1;
    const int fd = memfd_create("pelcaro-task-seccomp", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (seccomp_export_bpf(filter.get(), fd) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

class LibseccompFilters final : public SeccompFilterLibrary {
public:
    int WriteTaskFilter() const override { return WriteFilter(); }
};

}  // namespace

}  // namespace platform

extern "C" __attribute__((visibility("default"))) const void* pelcaro_seccomp_filter_library_v1() {
    static const platform::LibseccompFilters library;
    return static_cast<const platform::SeccompFilterLibrary*>(&library);
}
