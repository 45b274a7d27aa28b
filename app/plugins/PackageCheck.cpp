/*
 * Compares a package folder with its manifest in two directions: each listed file must exist with
 * its digest, and each file found must be listed. Opening, type check and hashing share one
 * descriptor, which VerifiedFile owns and can pass on to the caller. The manifest should already
 * be verified, since its list is the measure here.
 */
#include "plugins/PackageCheck.h"
#include "plugins/CheckHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <system_error>

#include "plugins/CertificateTime.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginFolders.h"
#include "plugins/PublisherCertificate.h"
#include "plugins/PublisherTrustStore.h"
#include "plugins/SignatureSelfTest.h"

namespace plugins {

VerifiedFile::~VerifiedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

VerifiedFile& VerifiedFile::operator=(VerifiedFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak; other is then set to -1 so
        // that its destructor does not close the one taken over.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool OpenVerifiedPackageFile(const std::filesystem::path& folder, const PluginPackageFile& file, VerifiedFile& out,
                             std::string& message) {
    const std::optional<std::filesystem::path> path = ManifestPathInFolder(folder, file.path);
    if (!path)
        return Fail(message, "Path in files is not allowed: " + file.path);
    // O_NOFOLLOW makes the open fail when the last path component is a link, and O_NONBLOCK avoids
    // waiting on a named pipe.
    VerifiedFile opened(::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (!opened.IsOpen() || ::fstat(opened.Descriptor(), &info) != 0 || !S_ISREG(info.st_mode))
        return Fail(message, "Package file is missing or not a regular file: " + file.path);
    const std::string digest = DescriptorSha256Hex(opened.Descriptor());
    // An empty digest also stands for an empty file or one above the 64 MiB default limit, so both
    // are refused here.
    if (digest.empty())
        return Fail(message, "Cannot read the file: " + file.path);
    // The computed digest is lowercase, while the manifest may use either case.
    if (digest != AsciiLower(file.sha256))
        return Fail(message, "sha256 does not match: " + file.path);
    // Hashing left the offset at the end; without the rewind the caller would read nothing.
    if (::lseek(opened.Descriptor(), 0, SEEK_SET) != 0)
        return Fail(message, "Cannot read the file: " + file.path);
    out = std::move(opened);
    return true;
}

bool CheckPackageFiles(const std::filesystem::path& folder, const PluginManifest& manifest, std::string& message) {
    message.clear();
    for (const PluginPackageFile& file : manifest.files) {
        // Declared inside the loop so that each descriptor closes before the next file opens.
        VerifiedFile verified;
        if (!OpenVerifiedPackageFile(folder, file, verified, message))
            return false;
    }
    return true;
}

bool CheckPackageTree(const std::filesystem::path& folder, const PluginManifest& manifest, std::string& message) {
    message.clear();
    std::set<std::string> listed;
    for (const PluginPackageFile& file : manifest.files)
        listed.insert(file.path);
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::none, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // For folder/lib/x.so this gives "lib/x.so", the form compared with the manifest's paths.
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        const std::filesystem::file_status status = it->symlink_status(error);
        // The status is that of the entry itself, so a link is caught here before its target could
        // pass as a file or folder.
        if (std::filesystem::is_symlink(status))
            return Fail(message, "Links are not allowed in a package: " + relative);
        if (std::filesystem::is_directory(status))
            continue;
        // plugin.json carries the list and is exempt, but only at the top level: "sub/plugin.json"
        // has to be listed.
        if (relative != "plugin.json" && listed.count(relative) == 0)
            return Fail(message, "Package holds a file that the manifest does not list: " + relative);
    }
    // Without this test a folder that cannot be opened would skip the loop and pass as complete.
    if (error)
        return Fail(message, "Cannot read the plugin folder");
    return true;
}

}  // namespace plugins
