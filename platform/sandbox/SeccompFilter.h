// The system-call filter of a sandboxed task program: one process only (no fork, vfork,
// clone of a new process or clone3), no socket but a local (AF_UNIX) one, and none of the
// calls that reach outside the sandbox (namespaces, mounts, tracing, keys, BPF, io_uring).
#pragma once

namespace platform {

// A file descriptor (close-on-exec) holding the filter as a BPF program, positioned at its
// start, the form bubblewrap's --seccomp reads; -1 when it cannot be built.
int WriteTaskSeccompFilter();

}  // namespace platform
