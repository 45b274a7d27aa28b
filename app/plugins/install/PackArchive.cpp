/*
 * Passes the unpacking of a pack on to a library opened at run time, so that a library that cannot
 * be opened becomes a refusal with a message.
 */
#include "plugins/install/PackArchive.h"

#include "plugins/CheckHelpers.h"
#include "plugins/install/PackArchiveLibrary.h"
#include "platform/modules/FeatureLibrary.h"

namespace plugins {

const PackArchiveLibrary* LoadPackArchiveLibrary(QString* error) {
    // A function static is set once per process, even with several threads calling, so a failed
    // opening is not tried again.
    static const platform::LoadedFeatureLibrary loaded =
        platform::LoadFeatureLibrary(kPackArchiveLibraryFile, kPackArchiveLibraryEntry);
    return platform::FeatureInterface<PackArchiveLibrary>(loaded, error);
}

bool ExtractPluginPack(const std::filesystem::path& pack, const std::filesystem::path& destination,
                       const PackLimits& limits, std::string& message) {
    QString error;
    const PackArchiveLibrary* library = LoadPackArchiveLibrary(&error);
    if (!library)
        return Fail(message, "The installer pack cannot be unpacked. " + error.toStdString());
    return library->ExtractPluginPack(pack, destination, limits, message);
}

}  // namespace plugins
