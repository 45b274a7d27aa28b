/*
 * Opens the separate filter library on first use and passes the request on to it; a library that
 * cannot be opened gives -1, the same answer as a filter that cannot be built.
 */
#include "platform/sandbox/SeccompFilter.h"

#include <QDebug>

#include "platform/modules/FeatureLibrary.h"

namespace platform {

const SeccompFilterLibrary* LoadSeccompFilterLibrary(QString* error) {
    static const LoadedFeatureLibrary loaded = LoadFeatureLibrary(kSeccompLibraryFile, kSeccompLibraryEntry);
    return FeatureInterface<SeccompFilterLibrary>(loaded, error);
}

int WriteTaskSeccompFilter() {
    QString error;
    const SeccompFilterLibrary* library = LoadSeccompFilterLibrary(&error);
    if (!library) {
        qWarning().noquote() << "The sandbox's system-call filter cannot be built." << error;
        return -1;
    }
    return library->WriteTaskFilter();
}

}  // namespace platform
