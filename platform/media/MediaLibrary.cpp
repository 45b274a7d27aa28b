/*
 * Forwards media probing and conversion to a library loaded at run time, and turns a failed load
 * into an ordinary false result.
 */
#include "platform/media/MediaLibrary.h"

#include "platform/modules/FeatureLibrary.h"

namespace platform {

const MediaLibrary* LoadMediaLibrary(QString* error) {
    // Loaded on the first call and kept for the life of the process; a failed load is kept too, so
    // later calls do not retry it.
    static const LoadedFeatureLibrary loaded = LoadFeatureLibrary(kMediaLibraryFile, kMediaLibraryEntry);
    return FeatureInterface<MediaLibrary>(loaded, error);
}

bool ProbeMediaFile(const QString& path, bool wantPoster, int maxPosterWidth, MediaProbeInfo* info, QImage* poster) {
    const MediaLibrary* library = LoadMediaLibrary();
    if (!library) {
        // Clears old values from info; poster is left as it was.
        if (info)
            *info = MediaProbeInfo{};
        return false;
    }
    return library->ProbeMediaFile(path, wantPoster, maxPosterWidth, info, poster);
}

bool TranscodeToH264(const QString& source, const QString& output, TranscodeJob& job) {
    QString error;
    const MediaLibrary* library = LoadMediaLibrary(&error);
    if (!library) {
        job.error = QStringLiteral("Video conversion cannot start. %1").arg(error);
        CleanupTranscodeFiles(output);
        return false;
    }
    return library->TranscodeToH264(source, output, job);
}

}  // namespace platform
