// The video and sound library's entry point.
#include "platform/media/MediaLibrary.h"
#include "platform/media/library/FfmpegMedia.h"

namespace {

class FfmpegMediaLibrary final : public platform::MediaLibrary {
public:
    bool ProbeMediaFile(const QString& path, bool wantPoster, int maxPosterWidth, platform::MediaProbeInfo* info,
                        QImage* poster) const override {
        return platform::ffmpeg::ProbeMediaFile(path, wantPoster, maxPosterWidth, info, poster);
    }
    bool TranscodeToH264(const QString& source, const QString& output, platform::TranscodeJob& job) const override {
        return platform::ffmpeg::TranscodeToH264(source, output, job);
    }
};

}  // namespace

// C linkage keeps the plain name that kMediaLibraryEntry spells, and default visibility exports it
// so it can be looked up at run time.
extern "C" __attribute__((visibility("default"))) const void* pelcaro_media_library_v1() {
    static const FfmpegMediaLibrary library;
    // The cast to the interface comes before the pointer loses its type, so the receiver must cast
    // back to exactly MediaLibrary.
    return static_cast<const platform::MediaLibrary*>(&library);
}
