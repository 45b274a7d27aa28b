/*
 * Reads named entries out of a package file that lies beside the running program. Opening checks
 * the header and that the directory lies within the file, and keeps the directory's place and
 * record size. Each lookup then walks the directory on disk from its start, reads the matching
 * entry and inflates it if it is compressed. Broken data and a missing name both give an empty
 * result, not an exception.
 */
#include "pdf-extensions/cjk_package.h"

#include <zlib.h>

#include <cstring>
#include <strings.h>

namespace pdsdk {
namespace {

constexpr char kPackageName[] = "FPDFCJK.BIN";
constexpr char kMagic[4] = {'F', 'X', 'F', 'C'};
constexpr uint32_t kHeaderSize = 20;
// A 64-byte name, a 4-byte offset, a 4-byte size and one compression byte: 64 + 4 + 4 + 1 = 73.
constexpr uint32_t kMinRecordSize = 73;
// Also the size of the stack buffer a record is read into, so Open must refuse larger records.
constexpr uint32_t kMaxRecordSize = 128;
constexpr size_t kNameSize = 64;
// No CMap or CID table comes near this; an entry larger, stored or inflated, is refused
// rather than read, so a crafted package cannot make the reader take unbounded memory.
constexpr size_t kMaxEntrySize = size_t{16} << 20;

// Built byte by byte, so the host's byte order does not matter: 10 27 00 00 in hex gives 10000.
uint32_t LittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The inflated data, or nothing when it is broken or would grow past kMaxEntrySize.
std::optional<std::vector<uint8_t>> Inflate(const std::vector<uint8_t>& stored) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<uint8_t*>(stored.data());
    stream.avail_in = static_cast<uInt>(stored.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        // Since out never exceeds the limit, the subtraction cannot wrap. The error status set
        // here makes the function return nothing.
        if (produced > kMaxEntrySize - out.size()) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;  // the stored data ends before the stream's end
    }
    inflateEnd(&stream);
    // Only a stream that reached its proper end counts; truncated data gives nothing, not the part
    // inflated so far.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

}  // namespace

std::filesystem::path CjkPackagePath() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the bare file name is left, which is looked up in the working
    // directory.
    return (ec ? std::filesystem::path() : program.parent_path()) / kPackageName;
}

std::unique_ptr<CjkPackage> CjkPackage::Open(const std::filesystem::path& path) {
    std::unique_ptr<CjkPackage> package(new CjkPackage);
    package->file_.reset(std::fopen(path.c_str(), "rb"));
    if (!package->file_ || std::fseek(package->file_.get(), 0, SEEK_END) != 0)
        return nullptr;
    const long size = std::ftell(package->file_.get());
    // Also catches the -1 that ftell returns on failure.
    if (size < static_cast<long>(kHeaderSize))
        return nullptr;
    package->fileSize_ = static_cast<uint64_t>(size);
    uint8_t header[kHeaderSize];
    if (!package->ReadAt(0, header, sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return nullptr;
    package->recordCount_ = LittleEndian32(header + 8);
    package->recordSize_ = LittleEndian32(header + 12);
    package->directoryOffset_ = LittleEndian32(header + 16);
    if (package->recordSize_ < kMinRecordSize || package->recordSize_ > kMaxRecordSize)
        return nullptr;
    // Computed in 64 bits: 0x2000000 records of 128 bytes would wrap to 0 in 32 bits and pass the
    // check.
    const uint64_t directoryEnd =
        uint64_t{package->directoryOffset_} + uint64_t{package->recordCount_} * package->recordSize_;
    if (directoryEnd > package->fileSize_)
        return nullptr;
    return package;
}

// Seeking and reading share one file position, so calls must not interleave. ReadEntry holds the
// mutex for this; Open runs before anyone else has the package.
bool CjkPackage::ReadAt(uint64_t offset, void* buffer, size_t size) {
    if (offset + size > fileSize_ || std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(buffer, 1, size, file_.get()) == size;
}

std::optional<std::vector<uint8_t>> CjkPackage::ReadEntry(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    uint8_t record[kMaxRecordSize];
    for (uint32_t i = 0; i < recordCount_; ++i) {
        if (!ReadAt(uint64_t{directoryOffset_} + uint64_t{i} * recordSize_, record, recordSize_))
            return std::nullopt;
        // A name may fill all 64 bytes without a terminating zero.
        const size_t nameLength = strnlen(reinterpret_cast<const char*>(record), kNameSize);
        const std::string entry(reinterpret_cast<const char*>(record), nameLength);
        // Case is ignored and the first match decides: if its data is bad, later records are not
        // tried.
        if (strcasecmp(entry.c_str(), name.c_str()) != 0)
            continue;
        const uint32_t offset = LittleEndian32(record + kNameSize);
        const uint32_t size = LittleEndian32(record + kNameSize + 4);
        // Checked before the buffer is allocated, as the size comes straight from the file.
        if (uint64_t{offset} + size > fileSize_ || size > kMaxEntrySize)
            return std::nullopt;
        std::vector<uint8_t> stored(size);
        if (!ReadAt(offset, stored.data(), stored.size()))
            return std::nullopt;
        // Byte 72 is the compression flag: zero means the bytes are stored as they are, anything
        // else means zlib data.
        if (record[kNameSize + 8] == 0)
            return stored;
        return Inflate(stored);
    }
    return std::nullopt;
}

}  // namespace pdsdk
