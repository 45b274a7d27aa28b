/*
 * Does the file work around a sandboxed run: it makes and prunes the work folders, copies the
 * inputs and the package in, and checks and copies the outputs back out. Each direction ties its
 * checks to what is really used. Package files are copied from the descriptor that was opened for
 * verification and the copy is checked again, while outputs are opened beneath the out folder and
 * stay open in a CheckedOutput until they are copied. An output path must go through
 * NormaliseOutputPath before CheckTaskOutput, and CopyCheckedOutput takes only the object that
 * check fills.
 */
#include "plugins/tasks/TaskWorkspace.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "plugins/FileDigest.h"
#include "plugins/PackageCheck.h"
#include "plugins/PluginFolders.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr auto kWorkFolderAge = std::chrono::hours(24 * 7);
constexpr std::array<const char*, 5> kSubfolders = {"pkg", "in", "out", "temp", "settings"};
// Outputs a desktop opens by running something.
constexpr std::array<const char*, 23> kForbiddenExtensions = {
    ".exe", ".dll", ".scr", ".com", ".pif", ".cpl", ".msi", ".msp", ".bat", ".cmd",     ".ps1", ".vbs",
    ".vbe", ".js",  ".jse", ".wsf", ".wsh", ".hta", ".lnk", ".reg", ".url", ".desktop", ".sh"};
constexpr std::array<const char*, 4> kReservedNames = {"CON", "PRN", "AUX", "NUL"};

// Only the part before the first dot counts, in any case: "con.txt" and "Lpt1.tar.gz" are
// reserved, while "console.txt" and "COM0" are not.
bool IsReservedName(const QString& component) {
    const QString stem = component.section(u'.', 0, 0).toUpper();
    for (const char* name : kReservedNames) {
        if (stem == QLatin1String(name))
            return true;
    }
    // COM1 to COM9, LPT1 to LPT9.
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

// Looks at the last component only and from its last dot: "a.b/run.SH" gives ".sh" and is refused,
// and "a.sh/data" has no dot in its name and passes. A file called just ".sh" is refused too.
bool HasForbiddenExtension(const std::string& path) {
    const QString name = QString::fromStdString(path).section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot).toLower();
    return std::any_of(kForbiddenExtensions.begin(), kForbiddenExtensions.end(),
                       [&](const char* forbidden) { return extension == QLatin1String(forbidden); });
}

// The first bytes of a program the system would run: an ELF file, a script, a DOS program.
bool StartsLikeAProgram(int fd) {
    char head[4] = {};
    // pread leaves the file position alone, so a descriptor can be tested here and still be read
    // from its start later. A file of fewer than two bytes matches nothing.
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got >= 4 && head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return true;
    return got >= 2 && ((head[0] == '#' && head[1] == '!') || (head[0] == 'M' && head[1] == 'Z'));
}

// Needs the first 20 bytes of the ELF header: the magic, the class at byte 4 and the machine
// number at bytes 18 and 19, low byte first. For x86_64 these two are 0x3e and 0x00, which give
// 62. A shorter file is refused.
bool IsX86_64Program(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char header[20] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    constexpr unsigned char kElfClass64 = 2;
    constexpr unsigned kMachineX86_64 = 62;
    return got == sizeof header && header[0] == 0x7f && header[1] == 'E' && header[2] == 'L' && header[3] == 'F' &&
           header[4] == kElfClass64 && (header[18] | header[19] << 8) == kMachineX86_64;
}

bool CopyFile(const fs::path& from, const fs::path& to, fs::perms permissions) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) || error)
        return false;
    // copy_file carries the source's mode over, so the wanted one is set explicitly afterwards; an
    // input that was executable does not stay so.
    fs::permissions(to, permissions, error);
    return !error;
}

// Copies the rest of the open file to a new file at to, at most kHashedFileLimit bytes and
// one more: a file larger than any package file may be is cut, and then fails its check.
bool CopyDescriptor(int from, const fs::path& to, fs::perms permissions) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    // O_EXCL with O_NOFOLLOW makes sure a new file is written and nothing existing is reused, so a
    // package that lists one path twice fails here. The file is writable by its owner until the
    // contents are in, and gets its final mode at the end.
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (target < 0)
        return false;
    char buffer[65536];
    size_t left = kHashedFileLimit + 1;
    bool ok = true;
    // The read happens in the condition: 0 is the end of the file, and a negative answer clears ok
    // in the body. The request never exceeds left, so at most the limit and one byte are copied.
    for (ssize_t got; ok && left > 0 && (got = ::read(from, buffer, std::min(sizeof buffer, left))) != 0;) {
        ok = got > 0;
        // write may take fewer bytes than asked, so the rest is offered again until the block is
        // out or a write fails.
        for (ssize_t written = 0; ok && written < got;) {
            const ssize_t put = ::write(target, buffer + written, static_cast<size_t>(got - written));
            ok = put > 0;
            written += put > 0 ? put : 0;
        }
        left -= got > 0 ? static_cast<size_t>(got) : 0;
    }
    // close comes first in the expression so that the descriptor is released on failure as well.
    ok = ::close(target) == 0 && ok;
    fs::permissions(to, permissions, error);
    return ok && !error;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

fs::path TaskWorkBase() {
    const fs::path userPlugins = GetUserPluginsFolder();
    // The work folders lie beside the user's plugins folder, not in it. An empty answer means
    // there is no such folder, and callers must not append to it.
    return userPlugins.empty() ? fs::path() : userPlugins.parent_path() / "plugin-work";
}

fs::path PluginWorkRoot(const std::string& id) {
    const fs::path base = TaskWorkBase();
    return base.empty() ? fs::path() : base / id;
}

// Answers the new folder with all its subfolders, or an empty path on any failure. The time in the
// name is for people reading the list; uniqueness comes from the suffix.
fs::path MakeWorkFolder(const fs::path& root) {
    std::error_code error;
    // create_directories answers false without an error when the root already exists, so only
    // false together with an error is a failure.
    if (root.empty() || (!fs::create_directories(root, error) && error))
        return {};
    // mkdtemp never hands out a name twice, however quickly tasks follow each other.
    std::string pattern = (root / (TimeStamp() + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters inside pattern and creates the folder for its owner
    // alone, so pattern holds the real name from here on.
    if (!::mkdtemp(pattern.data()))
        return {};
    const fs::path folder = pattern;
    for (const char* subfolder : kSubfolders) {
        if (::mkdir((folder / subfolder).c_str(), 0700) != 0)
            return {};
    }
    return folder;
}

// Applies two rules to the folders under root, newest first: anything last written more than seven
// days ago goes, and so does whatever follows the first kKeptWorkFolders younger ones. A missing
// or empty root gives no entries, and a folder that cannot be removed does not stop the others.
void PruneWorkFolders(const fs::path& root, const fs::path& keep) {
    std::error_code error;
    std::vector<std::pair<fs::file_time_type, fs::path>> folders;
    for (fs::directory_iterator it(root, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        // Plain files in the root, such as the probe, and links to folders are not touched.
        if (it->is_directory(error) && !it->is_symlink(error))
            folders.emplace_back(it->last_write_time(error), it->path());
    }
    // The order is what makes the count below keep the most recent folders.
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const fs::file_time_type now = fs::file_time_type::clock::now();
    int kept = 0;
    for (const auto& [time, folder] : folders) {
        // The folder to keep is passed over before counting, so it does not use up one of the kept
        // places.
        if (!keep.empty() && folder == keep)
            continue;
        if (now - time > kWorkFolderAge || kept >= kKeptWorkFolders)
            fs::remove_all(folder, error);
        else
            ++kept;
    }
}

bool CopyTaskInputs(const std::vector<fs::path>& inputs, const fs::path& inFolder, std::vector<std::string>& names,
                    std::string& message) {
    names.clear();
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::error_code error;
        // Tested on the path itself, so an input that is a link is refused even when it leads to a
        // regular file.
        if (!fs::is_regular_file(fs::symlink_status(inputs[i], error))) {
            message = "an input is not a regular file";
            return false;
        }
        const std::string base = inputs[i].filename().string();
        const size_t dot = base.rfind('.');
        // The index makes names unique even when two inputs share one, and only the extension of
        // the original survives: "report.final.pdf" at index 0 becomes "input0.pdf". A leading dot
        // is not an extension, so ".profile" at index 1 becomes "input1".
        const std::string name =
            "input" + std::to_string(i) + (dot != std::string::npos && dot > 0 ? base.substr(dot) : std::string());
        if (!CopyFile(inputs[i], inFolder / name, fs::perms::owner_read | fs::perms::owner_write)) {
            message = "copying an input failed: " + base;
            return false;
        }
        // The order of names is that of inputs, which lets the plugin match them by position.
        names.push_back("in/" + name);
    }
    return true;
}

bool CopyPackageFiles(const fs::path& pluginFolder, const PluginManifest& manifest, const fs::path& pkgFolder,
                      std::string& message) {
    constexpr fs::perms kData = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto changed = [&message](const std::string& check) {
        message = "the plugin's files changed after their check, refused (" + check + ")";
        return false;
    };
    std::string check;
    for (const PluginPackageFile& file : manifest.files) {
        VerifiedFile source;
        // The contents are read below through the descriptor opened here, not by opening the path
        // again, so replacing the file in the plugin folder in between does not change what is
        // copied.
        if (!OpenVerifiedPackageFile(pluginFolder, file, source, check))
            return changed(check);
        // A manifest path that gives no place inside pkg is refused before anything is written for
        // it.
        const std::optional<fs::path> to = ManifestPathInFolder(pkgFolder, file.path);
        if (!to || !CopyDescriptor(source.Descriptor(), *to, kData)) {
            message = "copying a package file failed: " + file.path;
            return false;
        }
    }
    // What runs is the copy: it must be the package the manifest lists, whatever happened to
    // the plugin folder while it was copied.
    if (!CheckPackageFiles(pkgFolder, manifest, check) || !CheckPackageTree(pkgFolder, manifest, check))
        return changed(check);
    const std::optional<fs::path> entry = ManifestPathInFolder(pkgFolder, manifest.entryExe);
    std::error_code error;
    if (!entry || !fs::is_regular_file(fs::symlink_status(*entry, error))) {
        message = "the entry program is not in the sandbox package";
        return false;
    }
    // Done on the copy after it has matched the manifest, so the header examined belongs to the
    // file that will run.
    if (!IsX86_64Program(*entry)) {
        message = "the entry program is not an x86_64 program";
        return false;
    }
    // Package files are copied as 0444; only the entry program gains the owner's execute bit,
    // which makes it 0544.
    fs::permissions(*entry, kData | fs::perms::owner_exec, error);
    return !error;
}

// True only for a regular file with no execute, setuid or setgid bit, no program header and no
// forbidden extension. A file that cannot be opened, or a link, is not a data file. O_NONBLOCK
// keeps a FIFO from blocking the open.
bool IsDataFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status = {};
    const bool plain = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                       (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH | S_ISUID | S_ISGID)) == 0 &&
                       !StartsLikeAProgram(fd);
    ::close(fd);
    return plain && !HasForbiddenExtension(path.string());
}

// Brings a path from the plugin's result to "/" separators and refuses it when it could leave the
// folder or mean something special as a name. Refusing every colon covers drive letters such as
// "C:x". normalised is written only when all components pass.
bool NormaliseOutputPath(const std::string& path, std::string& normalised) {
    const QString text = QString::fromStdString(path);
    if (text.isEmpty() || text.size() > static_cast<qsizetype>(kOutputPathLimit) || text.startsWith(u'/') ||
        text.startsWith(u'\\') || text.contains(u':') || text.contains(QChar(0)))
        return false;
    // "sub\a.txt" becomes "sub/a.txt". "a//b" and "a/" are refused, because splitting them leaves
    // an empty component.
    QStringList components = QString(text).replace(u'\\', u'/').split(u'/');
    for (const QString& component : components) {
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..") ||
            component.endsWith(u'.') || component.endsWith(u' ') || IsReservedName(component))
            return false;
    }
    normalised = components.join(u'/').toStdString();
    return !normalised.empty();
}

CheckedOutput::~CheckedOutput() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The moved-from object is left with -1, so exactly one object closes the descriptor. This is what
// lets a vector of outputs grow without closing files.
CheckedOutput::CheckedOutput(CheckedOutput&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

CheckedOutput& CheckedOutput::operator=(CheckedOutput&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed before the new one is taken over, and the
        // self-assignment test keeps that from closing the one being moved.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool CheckTaskOutput(const fs::path& outFolder, const std::string& normalised, uint64_t& total, CheckedOutput& output,
                     std::string& message) {
    // O_NOFOLLOW applies to the out folder itself, which the plugin could write around: a link put
    // in its place is refused.
    const int folder = ::open(outFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        message = "cannot read the plugin's output folder";
        return false;
    }
    // Every component beneath the out folder, no link anywhere, and no wait on a FIFO.
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    // The kernel applies these rules to every component during the open, so a subfolder turned
    // into a link is refused without a separate check that could go stale. O_NOFOLLOW alone would
    // cover only the last component.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const int fd = static_cast<int>(::syscall(SYS_openat2, folder, normalised.c_str(), &how, sizeof how));
    ::close(folder);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        message = "the plugin's output does not exist or is not a regular file: " + normalised;
        return false;
    }
    // Owns the descriptor from here on, so each refusal below closes it by returning.
    CheckedOutput opened(fd, normalised);
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    if (size > kOutputFileLimit) {
        message = "the plugin's output is larger than one file may be (1 GiB): " + normalised;
        return false;
    }
    // total belongs to the caller and adds up over its calls. Three outputs of 900 MiB each pass
    // the limit for one file, but the third brings the sum to 2700 MiB, over 2048, and is refused.
    total += size;
    if (total > kOutputTotalLimit) {
        message = "the plugin's outputs pass their total limit (2 GiB)";
        return false;
    }
    // Name, mode and contents are judged separately, so a script called "notes.txt" is still
    // caught by its "#!" and a renamed program by its header.
    if (HasForbiddenExtension(normalised) || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) ||
        StartsLikeAProgram(fd)) {
        message = "the plugin's output is a program or a file that runs something, refused: " + normalised;
        return false;
    }
    output = std::move(opened);
    return true;
}

bool CopyCheckedOutput(const CheckedOutput& output, const fs::path& destination, bool overwrite) {
    // Without overwrite, O_EXCL makes the open fail if the name has appeared since the caller
    // looked, so an existing file is not replaced even then. With overwrite the old contents are
    // cut, but a link at the destination is still refused.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    // The mode given to open is reduced by the umask and has no effect on an existing file, so it
    // is set again on the descriptor.
    const int target = ::open(destination.c_str(), flags, 0644);
    if (target < 0)
        return false;
    ::fchmod(target, 0644);
    char buffer[65536];
    off_t offset = 0;
    bool ok = true;
    // Reads at an offset of its own, so the copy starts at the first byte wherever the shared file
    // position stands.
    for (ssize_t got; ok && (got = ::pread(output.Descriptor(), buffer, sizeof buffer, offset)) != 0;) {
        if (got < 0) {
            ok = false;
            break;
        }
        offset += got;
        for (ssize_t written = 0; ok && written < got;) {
            const ssize_t put = ::write(target, buffer + written, static_cast<size_t>(got - written));
            ok = put > 0;
            written += put > 0 ? put : 0;
        }
    }
    // Closing can report a write error that came late, so it counts towards the answer; it runs
    // first so that the descriptor is released either way.
    return ::close(target) == 0 && ok;
}

}  // namespace plugins
