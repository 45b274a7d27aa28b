// The video and sound library's own work with FFmpeg: probing a file and converting a video,
// as MediaProbe.h and Transcode.h describe them.
#pragma once

#include "platform/media/MediaProbe.h"
#include "platform/media/Transcode.h"

namespace platform::ffmpeg {

bool ProbeMediaFile(const QString& path, bool wantPoster, int maxPosterWidth, MediaProbeInfo* info, QImage* poster);
bool TranscodeToH264(const QString& source, const QString& output, TranscodeJob& job);

}  // namespace platform::ffmpeg
