#include "pdf-extensions/block_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pdfext {

namespace {

// 64 KB in all: the cross-reference table, the object being parsed and the stream it refers
// to stay in memory together, and in the processor's caches. Larger blocks measured slower:
// a parse that jumps about the file reads much it never uses.
constexpr int64_t kBlockBytes = 8 * 1024;
constexpr int kBlocks = 8;

// Plain data: the state is MuPDF's allocation, zero-filled. A block of length 0 holds nothing.
struct Block {
    int64_t start;
    int64_t length;
    uint64_t lastUse;
    unsigned char* bytes;
};

struct BlockFile {
    int fd;
    uint64_t clock;
    Block blocks[kBlocks];
};

Block* BlockHolding(BlockFile* file, int64_t at) {
    for (Block& block : file->blocks)
        if (block.length > 0 && at >= block.start && at < block.start + block.length)
            return &block;
    return nullptr;
}

Block* LeastRecentlyUsed(BlockFile* file) {
    Block* oldest = &file->blocks[0];
    for (Block& block : file->blocks)
        if (block.lastUse < oldest->lastUse)
            oldest = &block;
    return oldest;
}

// Fills block with the file's bytes from start, fewer only at the end of the file. Throws.
void ReadBlock(fz_context* ctx, int fd, Block* block, int64_t start) {
    if (!block->bytes)
        block->bytes = static_cast<unsigned char*>(fz_malloc(ctx, kBlockBytes));
    block->start = start;
    block->length = 0;
    while (block->length < kBlockBytes) {
        const ssize_t n = pread(fd, block->bytes + block->length, static_cast<size_t>(kBlockBytes - block->length),
                                static_cast<off_t>(start + block->length));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            block->length = 0;
            fz_throw(ctx, FZ_ERROR_GENERIC, "read error: %s", std::strerror(errno));
        }
        block->length += n;
    }
}

int NextBytes(fz_context* ctx, fz_stream* stm, size_t) {
    auto* file = static_cast<BlockFile*>(stm->state);
    const int64_t at = stm->pos;
    Block* block = BlockHolding(file, at);
    if (!block) {
        block = LeastRecentlyUsed(file);
        ReadBlock(ctx, file->fd, block, at - at % kBlockBytes);
        if (at >= block->start + block->length)
            return EOF;
    }
    block->lastUse = ++file->clock;
    stm->rp = block->bytes + (at - block->start);
    stm->wp = block->bytes + block->length;
    stm->pos = block->start + block->length;
    return *stm->rp++;
}

// MuPDF hands over SEEK_SET and SEEK_END; the next read finds or reads the block.
void SeekBytes(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
    auto* file = static_cast<BlockFile*>(stm->state);
    int64_t target = offset;
    if (whence == SEEK_END) {
        struct stat status {};
        if (fstat(file->fd, &status) != 0)
            fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
        target += status.st_size;
    } else if (whence == SEEK_CUR) {
        target += stm->pos - (stm->wp - stm->rp);
    }
    if (target < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the start of the file");
    stm->pos = target;
    stm->rp = stm->wp;
}

void DropBlockFile(fz_context* ctx, void* state) {
    auto* file = static_cast<BlockFile*>(state);
    for (Block& block : file->blocks)
        fz_free(ctx, block.bytes);
    close(file->fd);
    fz_free(ctx, file);
}

}  // namespace

fz_stream* OpenBlockFileStream(fz_context* ctx, const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot open %s: %s", path, std::strerror(errno));
    BlockFile* file = nullptr;
    fz_try(ctx) { file = fz_malloc_struct(ctx, BlockFile); }
    fz_catch(ctx) {
        close(fd);
        fz_rethrow(ctx);
    }
    file->fd = fd;
    // Drops the state itself when it cannot make the stream.
    fz_stream* stm = fz_new_stream(ctx, file, NextBytes, DropBlockFile);
    stm->seek = SeekBytes;
    return stm;
}

}  // namespace pdfext
