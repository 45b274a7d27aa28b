// The libraries that only some features use (video and sound, text recognition, scanning,
// playback) are not linked into the program: each is opened the first time a feature asks for
// it, from the folder this library was itself loaded from, never from a search path or the
// working folder. Each exports one entry point with C linkage whose name carries the version
// of the interface it answers; the interface lives beside the feature's other platform code.
#pragma once

#include <QString>

#include <optional>

namespace platform {

// One opened library and its entry point. Closing it (when it goes) leaves the code mapped:
// objects it made may outlive it during the program's exit.
class FeatureLibrary {
public:
    // Opens the library file in the folder and finds its entry point; nothing when either
    // fails, with the reason in the user's words in error.
    static std::optional<FeatureLibrary> Open(const QString& folder, const char* fileName, const char* entryName,
                                              QString& error);
    ~FeatureLibrary();
    FeatureLibrary(FeatureLibrary&& other) noexcept;
    FeatureLibrary& operator=(FeatureLibrary&& other) noexcept;
    FeatureLibrary(const FeatureLibrary&) = delete;
    FeatureLibrary& operator=(const FeatureLibrary&) = delete;

    void* Entry() const { return entry_; }

private:
    FeatureLibrary(void* handle, void* entry) : handle_(handle), entry_(entry) {}

    void* handle_ = nullptr;
    void* entry_ = nullptr;
};

// The folder the program's own platform library was loaded from: where the feature
// libraries lie.
QString FeatureLibraryFolder();

// A feature library opened once for the whole program, the first time it is asked for.
struct LoadedFeatureLibrary {
    std::optional<FeatureLibrary> library;
    // What the entry point answered; null when the library could not be opened.
    const void* api = nullptr;
    QString error;
};

// Opens the library from FeatureLibraryFolder() and calls its entry point, a function with
// C linkage and no arguments that answers the library's interface.
LoadedFeatureLibrary LoadFeatureLibrary(const char* fileName, const char* entryName);

// The interface a loaded library answers, or null with the reason in error (when given).
template <typename Interface>
const Interface* FeatureInterface(const LoadedFeatureLibrary& loaded, QString* error) {
    if (!loaded.api && error)
        *error = loaded.error;
    return static_cast<const Interface*>(loaded.api);
}

}  // namespace platform
