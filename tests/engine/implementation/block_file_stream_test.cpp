// A file read through the block stream gives the bytes the file holds, wherever MuPDF seeks.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "core/mupdf_guard.h"
#include "pdf-extensions/block_file_stream.h"
#include "support/test_env.h"

using namespace pelcaro_test;

namespace {

// Larger than all the blocks the stream keeps together, and not a multiple of any block
// size, so that reads cross block boundaries, end inside a block and evict blocks.
constexpr size_t kFileBytes = 300 * 1024 + 123;

// No byte repeats with a period that is a power of two: a byte from the wrong place differs.
std::string Pattern(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return bytes;
}

class BlockFile : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = NewTempFolder("block-stream") / "bytes.bin";
        bytes_ = Pattern(kFileBytes);
        WriteFile(path_, bytes_);
        ASSERT_TRUE(pdsdk::TryMu(ctx_, [&] { stream_ = pdfext::OpenBlockFileStream(ctx_, path_.c_str()); }));
    }
    void TearDown() override { fz_drop_stream(ctx_, stream_); }

    // Up to length bytes from the stream's position.
    std::string Read(size_t length) {
        std::string out(length, '\0');
        size_t n = 0;
        EXPECT_TRUE(pdsdk::TryMu(
            ctx_, [&] { n = fz_read(ctx_, stream_, reinterpret_cast<unsigned char*>(out.data()), length); }));
        out.resize(n);
        return out;
    }
    void Seek(int64_t offset, int whence) {
        ASSERT_TRUE(pdsdk::TryMu(ctx_, [&] { fz_seek(ctx_, stream_, offset, whence); }));
    }
    int64_t Tell() {
        int64_t at = -1;
        EXPECT_TRUE(pdsdk::TryMu(ctx_, [&] { at = fz_tell(ctx_, stream_); }));
        return at;
    }
    std::string Expected(int64_t from, size_t length) const {
        if (from >= static_cast<int64_t>(bytes_.size()))
            return {};
        return bytes_.substr(static_cast<size_t>(from), length);
    }

    fz_context* ctx_ = pdsdk::Ctx();
    std::filesystem::path path_;
    std::string bytes_;
    fz_stream* stream_ = nullptr;
};

struct SeekCase {
    const char* name;
    bool readWholeFileFirst;  // every block read once, the first ones evicted since
    int64_t offset;
    int whence;
    size_t length;
};

void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

class BlockFileSeeks : public BlockFile, public ::testing::WithParamInterface<SeekCase> {};

}  // namespace

TEST_P(BlockFileSeeks, ReadsWhatTheFileHoldsThere) {
    const SeekCase& c = GetParam();
    if (c.readWholeFileFirst) {
        ASSERT_EQ(Read(kFileBytes), bytes_);
    }
    Seek(c.offset, c.whence);
    const int64_t from = c.whence == SEEK_END ? static_cast<int64_t>(kFileBytes) + c.offset : c.offset;
    EXPECT_EQ(Tell(), from);
    const std::string expected = Expected(from, c.length);
    EXPECT_EQ(Read(c.length), expected);
    EXPECT_EQ(Tell(), from + static_cast<int64_t>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockFileSeeks,
                         ::testing::Values(SeekCase{"WholeFile", false, 0, SEEK_SET, kFileBytes + 10},
                                           SeekCase{"AcrossTheFirstBoundaries", false, 4095, SEEK_SET, 70000},
                                           SeekCase{"LastByte", false, kFileBytes - 1, SEEK_SET, 10},
                                           SeekCase{"PastTheEnd", false, kFileBytes + 5000, SEEK_SET, 10},
                                           SeekCase{"FromTheEnd", false, -1000, SEEK_END, 2000},
                                           SeekCase{"BackToTheStartAfterTheEnd", true, 3, SEEK_SET, 20000},
                                           SeekCase{"MiddleAfterTheEnd", true, 150000, SEEK_SET, 9000},
                                           SeekCase{"FromTheEndAfterTheEnd", true, -70000, SEEK_END, 70000}),
                         [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

// The way a parser reads: many short reads at scattered places, a byte read and put back.
TEST_F(BlockFile, ScatteredShortReadsMatchTheFile) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> place(0, static_cast<int64_t>(kFileBytes) + 100);
    std::uniform_int_distribution<size_t> length(0, 3000);
    for (int i = 0; i < 2000; ++i) {
        const int64_t from = place(random);
        Seek(from, SEEK_SET);
        const size_t n = length(random);
        ASSERT_EQ(Read(n), Expected(from, n)) << "read " << i << " at " << from;
        int c = EOF;
        ASSERT_TRUE(pdsdk::TryMu(ctx_, [&] {
            c = fz_read_byte(ctx_, stream_);
            if (c != EOF)
                fz_unread_byte(ctx_, stream_);
        }));
        const std::string next = Expected(from + static_cast<int64_t>(n), 1);
        ASSERT_EQ(c, next.empty() ? EOF : static_cast<unsigned char>(next[0])) << "byte after read " << i;
        ASSERT_EQ(Read(1), next);
    }
}

TEST(BlockFileOpen, AMissingFileThrows) {
    fz_context* ctx = pdsdk::Ctx();
    const auto path = NewTempFolder("block-stream-missing") / "none.pdf";
    fz_stream* stream = nullptr;
    EXPECT_FALSE(pdsdk::TryMu(ctx, [&] { stream = pdfext::OpenBlockFileStream(ctx, path.c_str()); }));
    EXPECT_EQ(stream, nullptr);
}
