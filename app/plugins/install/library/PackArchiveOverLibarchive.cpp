// The pack archive library: installer packs unpacked over libarchive (PackArchive.h says
// what is refused).
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <system_error>

#include "plugins/CheckHelpers.h"
#include "plugins/PluginFolders.h"
#include "plugins/FileDescriptor.h"
#include "plugins/install/PackArchiveLibrary.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

// Serves both as the block size for reading the pack and as the size of the copy buffer on the
// stack.
constexpr size_t kBlockBytes = 64 * 1024;
constexpr mode_t kSetIdBits = S_ISUID | S_ISGID | S_ISVTX;

// unique_ptr calls this on each return path of ExtractPack, and not at all for a null handle.
struct ArchiveReadFree {
    void operator()(archive* handle) const { archive_read_free(handle); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveReadFree>;

// The member path without "./" prefixes and without a trailing "/"; empty for the folder itself.
std::string MemberPath(std::string path) {
    // "././lib/" loses both prefixes here and the slash below, leaving "lib"; "./" ends up empty.
    while (path.rfind("./", 0) == 0)
        path.erase(0, 2);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path == "." ? std::string() : path;
}

// The member's parent folders below destination, made as plain folders; every part already
// there must be a folder this extraction made (no links can exist, since none is ever made).
bool MakeParents(const fs::path& destination, const std::string& relative) {
    // For "a/b/c.so" this is "a/b", so the loop makes a, then a/b. For "c.so" it is empty and
    // nothing is made: the destination itself must already exist.
    const fs::path parent = fs::path(relative).parent_path();
    fs::path current = destination;
    for (const fs::path& part : parent) {
        current /= part;
        std::error_code error;
        // The link itself is examined, not its target, so a link to a folder does not pass as a
        // folder and is refused below.
        const fs::file_status status = fs::symlink_status(current, error);
        if (fs::is_directory(status))
            continue;
        if (fs::exists(status) || ::mkdir(current.c_str(), 0755) != 0)
            return false;
    }
    return true;
}

// Unpacks in one pass, checking each member before writing it. The first refusal returns at once
// and leaves the members already written in the destination, so after false the caller must
// discard that folder.
bool ExtractPack(const fs::path& pack, const fs::path& destination, const PackLimits& limits, std::string& message) {
    message.clear();
    ArchiveReader reader(archive_read_new());
    if (!reader)
        return Fail(message, "Cannot start reading the installer pack");
    // Tar is the one format enabled, plain or compressed with one of the three filters below.
    archive_read_support_format_tar(reader.get());
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_xz(reader.get());
    archive_read_support_filter_zstd(reader.get());
    if (archive_read_open_filename(reader.get(), pack.c_str(), kBlockBytes) != ARCHIVE_OK)
        return Fail(message, "The installer pack is not a readable tar archive");

    int64_t members = 0;
    int64_t total = 0;
    char buffer[kBlockBytes];
    for (;;) {
        archive_entry* entry = nullptr;
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next == ARCHIVE_EOF)
            break;
        // Warnings from libarchive are refused too, since they also differ from ARCHIVE_OK.
        if (next != ARCHIVE_OK)
            return Fail(message, "The installer pack is damaged: " +
                                     std::string(archive_error_string(reader.get()) ? archive_error_string(reader.get())
                                                                                    : "unreadable header"));
        // Every header counts, folders and the "./" entry included: with a limit of 2 the third
        // header is refused.
        if (++members > limits.members)
            return Fail(message, "The installer pack holds too many files");
        const char* rawPath = archive_entry_pathname(entry);
        const std::string shown = rawPath ? rawPath : "";
        // A missing path arrives here as an empty string and gets the same refusal.
        if (shown.empty() || shown.front() == '/')
            return Fail(message, "The installer pack holds an absolute path: " + shown);
        const std::string relative = MemberPath(shown);
        const mode_t type = archive_entry_filetype(entry);
        // A hard link can carry the type of a regular file, so the type alone would not reveal it.
        if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr || type == AE_IFLNK)
            return Fail(message, "The installer pack holds a link: " + shown);
        if (type != AE_IFREG && type != AE_IFDIR)
            return Fail(message, "The installer pack holds a device or special file: " + shown);
        if ((archive_entry_perm(entry) & kSetIdBits) != 0)
            return Fail(message, "The installer pack holds a file with set-id bits: " + shown);
        // Many tar files begin with an entry for "./", the destination itself, which needs no
        // work.
        if (relative.empty()) {
            if (type == AE_IFDIR)
                continue;
            return Fail(message, "The installer pack holds a file without a name");
        }
        if (!IsSafeRelativePath(relative))
            return Fail(message, "The installer pack holds a path leaving the plugin folder: " + shown);
        if (!MakeParents(destination, relative))
            return Fail(message, "Cannot make the folders of " + shown);
        const fs::path target = destination / relative;
        if (type == AE_IFDIR) {
            std::error_code error;
            // The folder may be there already, made as the parent of an earlier member or listed
            // twice. A file of that name makes mkdir fail.
            if (!fs::is_directory(fs::symlink_status(target, error)) && ::mkdir(target.c_str(), 0755) != 0)
                return Fail(message, "Cannot make the folder " + shown);
            continue;
        }
        // The declared size is checked before the file is created; the bytes that really arrive
        // are counted again below.
        if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) > limits.memberBytes)
            return Fail(message, "The installer pack holds an oversized file: " + shown);
        // Only the question whether anyone may execute the file survives from the pack: 0700
        // becomes 0755, 0640 becomes 0644.
        const mode_t mode = (archive_entry_perm(entry) & 0111) != 0 ? 0755 : 0644;
        // O_EXCL makes a second member of the same path fail instead of overwriting the first.
        FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.Get() < 0)
            return Fail(message, "Cannot write " + shown + " (a second copy in the pack?)");
        int64_t written = 0;
        for (;;) {
            const la_ssize_t got = archive_read_data(reader.get(), buffer, sizeof buffer);
            if (got == 0)
                break;
            if (got < 0)
                return Fail(message, "The installer pack is damaged at " + shown);
            written += got;
            total += got;
            // Checked before the write, so the block that crosses a limit never reaches the disk.
            // With memberBytes at 100000, 65536 bytes pass and 40000 more make 105536, which is
            // refused. total runs across all members.
            if (written > limits.memberBytes || total > limits.totalBytes)
                return Fail(message, "The installer pack holds an oversized file: " + shown);
            if (!WriteAll(file.Get(), buffer, static_cast<size_t>(got)))
                return Fail(message, "Cannot write " + shown);
        }
        // open applies the umask, so under 077 a 0755 file would be left as 0700; fchmod sets the
        // exact mode. Close is checked because a write error may show up only there.
        if (::fchmod(file.Get(), mode) != 0 || !file.Close())
            return Fail(message, "Cannot write " + shown);
    }
    return true;
}

// Holds no data, so one const instance can serve every caller.
class LibarchivePacks final : public PackArchiveLibrary {
public:
    bool ExtractPluginPack(const fs::path& pack, const fs::path& destination, const PackLimits& limits,
                           std::string& message) const override {
        return ExtractPack(pack, destination, limits, message);
    }
};

}  // namespace

}  // namespace plugins

// C linkage keeps the name unmangled, so it can be looked up by this exact string.
extern "C" __attribute__((visibility("default"))) const void* pelcaro_pack_archive_library_v1() {
    static const plugins::LibarchivePacks library;
    // The cast to the base comes before the pointer turns into void: the receiver must cast it
    // back to exactly const PackArchiveLibrary*. The object is static, so the caller must not
    // delete it.
    return static_cast<const plugins::PackArchiveLibrary*>(&library);
}
