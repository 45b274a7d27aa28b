/*
 * Opens a feature's library from the folder this code itself was loaded from and fetches the
 * interface behind its entry point. LoadFeatureLibrary finds the folder, has Open load the file
 * and look up the entry, then calls that entry. A failure at any step leaves the interface null
 * and a text for the user; loader details of a failed open or lookup go to the log.
 */
#include "platform/modules/FeatureLibrary.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <utility>

namespace platform {

namespace {

using EntryPoint = const void* (*)();

QString MissingText(const char* fileName) {
    return QStringLiteral("Its library %1 is missing or damaged; reinstalling the program puts it back.")
        .arg(QString::fromLatin1(fileName));
}

}  // namespace

std::optional<FeatureLibrary> FeatureLibrary::Open(const QString& folder, const char* fileName, const char* entryName,
                                                   QString& error) {
    // QDir takes an empty path for the working folder, so it is refused before a path is built.
    if (folder.isEmpty()) {
        error = MissingText(fileName);
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(fileName)));
    // NODELETE: closing the handle never unmaps code that objects of the library still run.
    void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        // dlerror forgets its message once read, so it is asked a single time.
        const char* reason = ::dlerror();
        qWarning().noquote() << "cannot load" << path << ":" << (reason ? reason : "unknown error");
        error = MissingText(fileName);
        return std::nullopt;
    }
    ::dlerror();
    void* entry = ::dlsym(handle, entryName);
    if (!entry) {
        qWarning().noquote() << path << "has no entry point" << entryName;
        ::dlclose(handle);
        error = QStringLiteral(
                    "Its library %1 does not fit this version of the program; reinstalling the "
                    "program puts the right one back.")
                    .arg(QString::fromLatin1(fileName));
        return std::nullopt;
    }
    return FeatureLibrary(handle, entry);
}

// A moved-from object holds null, so each handle is closed once.
FeatureLibrary::~FeatureLibrary() {
    if (handle_)
        ::dlclose(handle_);
}

FeatureLibrary::FeatureLibrary(FeatureLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), entry_(std::exchange(other.entry_, nullptr)) {}

FeatureLibrary& FeatureLibrary::operator=(FeatureLibrary&& other) noexcept {
    // Without this test a self-move would close the handle and then keep it.
    if (this != &other) {
        if (handle_)
            ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        entry_ = std::exchange(other.entry_, nullptr);
    }
    return *this;
}

QString FeatureLibraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&FeatureLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    // canonicalPath follows symbolic links and is empty for a file that does not exist, which Open
    // then refuses.
    return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
}

LoadedFeatureLibrary LoadFeatureLibrary(const char* fileName, const char* entryName) {
    LoadedFeatureLibrary loaded;
    loaded.library = FeatureLibrary::Open(FeatureLibraryFolder(), fileName, entryName, loaded.error);
    if (loaded.library) {
        // Entry() is untyped; the cast fits only entry points that take nothing and return a const
        // void pointer.
        loaded.api = reinterpret_cast<EntryPoint>(loaded.library->Entry())();
        if (!loaded.api)
            loaded.error = MissingText(fileName);
    }
    return loaded;
}

}  // namespace platform
