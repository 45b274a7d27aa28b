// What the video and sound library (libPelcaroMedia.so, over FFmpeg) offers the program:
// probing media files and converting videos. It is opened the first time either is asked for;
// ProbeMediaFile and TranscodeToH264 go through it.
#pragma once

#include <QImage>
#include <QString>

#include "platform/media/MediaProbe.h"
#include "platform/media/Transcode.h"

namespace platform {

class MediaLibrary {
public:
    virtual ~MediaLibrary() = default;
    virtual bool ProbeMediaFile(const QString& path, bool wantPoster, int maxPosterWidth, MediaProbeInfo* info,
                                QImage* poster) const = 0;
    virtual bool TranscodeToH264(const QString& source, const QString& output, TranscodeJob& job) const = 0;
};

constexpr char kMediaLibraryFile[] = "libPelcaroMedia.so";
constexpr char kMediaLibraryEntry[] = "pelcaro_media_library_v1";

// The library, opened once; null when it cannot be, with the reason in error (when given).
const MediaLibrary* LoadMediaLibrary(QString* error = nullptr);

}  // namespace platform
