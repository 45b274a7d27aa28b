/*
 * Opens the playback library once, in a static local, so later calls reuse the first result,
 * failure included.
 */
#include "platform/playback/MediaPlayback.h"

#include "platform/modules/FeatureLibrary.h"

namespace platform {

const PlaybackLibrary* LoadPlaybackLibrary(QString* error) {
    static const LoadedFeatureLibrary loaded = LoadFeatureLibrary(kPlaybackLibraryFile, kPlaybackLibraryEntry);
    return FeatureInterface<PlaybackLibrary>(loaded, error);
}

}  // namespace platform
