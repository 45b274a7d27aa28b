// The system-call filter of a sandboxed task program: one process only (no fork, vfork,
// clone of a new process or clone3), no socket but a local (AF_UNIX) one, and none of the
// calls that reach outside the sandbox (namespaces, mounts, tracing, keys, BPF, io_uring).
// libseccomp, which builds it, lies in a library of its own (libPelcaroSeccomp.so), opened
// the first time a filter is asked for.
#pragma once

#include <QString>

namespace platform {

// A file descriptor (close-on-exec) holding the filter as a BPF program, positioned at its
// start, the form bubblewrap's --seccomp reads; -1 when it cannot be built (or its library
// cannot be opened).
int WriteTaskSeccompFilter();

class SeccompFilterLibrary {
public:
    virtual ~SeccompFilterLibrary() = default;
    virtual int WriteTaskFilter() const = 0;
};

inline constexpr char kSeccompLibraryFile[] = "libPelcaroSeccomp.so";
inline constexpr char kSeccompLibraryEntry[] = "pelcaro_seccomp_filter_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const SeccompFilterLibrary* LoadSeccompFilterLibrary(QString* error = nullptr);

}  // namespace platform
