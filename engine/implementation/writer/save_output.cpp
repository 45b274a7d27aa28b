/*
 * Connects MuPDF's output interface to a stdio file. Bytes gather in a 64 KiB MuPDF buffer, reach
 * WriteBytes when it is flushed, and pass into stdio's own buffer, which CloseBytes empties. The
 * callbacks share one SaveSinkState, whose position spares system calls while writing is purely
 * sequential. Seeking, a failed write and reading back make it unknown again.
 */
#include "implementation/writer/save_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

SaveSinkState* Sink(void* state) { return static_cast<SaveSinkState*>(state); }

void WriteBytes(fz_context* ctx, void* state, const void* data, size_t n) {
    SaveSinkState* sink = Sink(state);
    // Asked before the bytes are handed over, so a cancelled save adds nothing from this buffer.
    if (sink->step && !sink->step())
        fz_throw(ctx, FZ_ERROR_ABORT, "save cancelled");
    if (n && std::fwrite(data, 1, n, sink->file) != n) {
        // A short write leaves the true offset unclear, so the kept one is dropped before the
        // throw.
        sink->position = -1;
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot write: %s", std::strerror(errno));
    }
    if (sink->position >= 0)
        sink->position += static_cast<int64_t>(n);
}

void SeekBytes(fz_context* ctx, void* state, int64_t offset, int whence) {
    SaveSinkState* sink = Sink(state);
    // Dropped before the seek, so that a failed seek cannot leave an old offset behind.
    sink->position = -1;
    if (fseeko(sink->file, offset, whence) != 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
}

int64_t TellBytes(fz_context* ctx, void* state) {
    SaveSinkState* sink = Sink(state);
    if (sink->position >= 0)
        return sink->position;
    const off_t at = ftello(sink->file);
    if (at < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot tell: %s", std::strerror(errno));
    // After a read-back the stream moves the same FILE without passing through these callbacks, so
    // the answer is not kept.
    if (!sink->readBack)
        sink->position = at;
    return at;
}

void CloseBytes(fz_context* ctx, void* state) {
    if (std::fflush(Sink(state)->file) != 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot write: %s", std::strerror(errno));
}

// The writer reads back what it wrote when it completes signatures or appends an update.
fz_stream* ReadBack(fz_context* ctx, void* state) {
    // Bytes still in stdio's buffer must be written out before the same FILE is read.
    CloseBytes(ctx, state);
    Sink(state)->readBack = true;
    Sink(state)->position = -1;
    return fz_open_file_ptr_no_close(ctx, Sink(state)->file);
}

void TruncateBytes(fz_context* ctx, void* state) {
    FILE* file = Sink(state)->file;
    // ftruncate works on the descriptor beneath stdio; without the flush, buffered bytes could
    // land after the cut. The file then ends at the current position.
    CloseBytes(ctx, state);
    if (ftruncate(fileno(file), ftello(file)) != 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot truncate: %s", std::strerror(errno));
}

}  // namespace

fz_output* NewSaveOutput(fz_context* ctx, SaveSinkState* state) {
    constexpr int kBufferSize = 64 * 1024;
    // The null drop callback leaves state and its FILE to the caller.
    fz_output* out = fz_new_output(ctx, kBufferSize, state, WriteBytes, CloseBytes, nullptr);
    out->seek = SeekBytes;
    out->tell = TellBytes;
    out->as_stream = ReadBack;
    out->truncate = TruncateBytes;
    return out;
}
