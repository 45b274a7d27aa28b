// A 10 s 1920 by 1080 VP9 clip with sound converted to H.264 by the program's transcoder, and
// by the ffmpeg command with libx264 at the same size, bit rate, preset and AAC sound, for
// scale (ffmpeg's time includes starting its process). The two run in turn and the minimum
// and median of their ratio are printed; --rounds=N sets how many pairs.
#include <QDir>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/MediaScratch.h"
#include "platform/media/Transcode.h"
#include "support/interleaved_ratio.h"
#include "support/test_env.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = pelcaro_test::NewTempFolder("bench-transcode");
    return folder;
}

// The clip, made once.
std::string Clip() {
    const std::filesystem::path clip = Folder() / "clip.webm";
    if (!std::filesystem::exists(clip))
        pelcaro_test::RunCommand("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=10 "
                                 "-f lavfi -i sine=frequency=440:duration=10 -c:v libvpx-vp9 -deadline realtime -cpu-used 8 "
                                 "-c:a libopus '" + clip.string() + "'");
    return clip.string();
}

bool ProgramTranscoder(const QString& clip, const QString& media) {
    const std::optional<QString> output = platform::MakeTranscodeOutputPath(media, clip);
    platform::TranscodeJob job;
    if (!output || !platform::TranscodeToH264(clip, *output, job))
        return false;
    platform::CleanupTranscodeFiles(*output);
    return true;
}

std::string FfmpegCommand(const std::string& clip) {
    const platform::TranscodeSize size = platform::PlanTranscodeSize(1920, 1080, 0);
    const std::string output = (Folder() / "ffmpeg.mp4").string();
    return "ffmpeg -nostdin -loglevel error -y -i '" + clip + "' -vf scale=" + std::to_string(size.width) + ":" +
           std::to_string(size.height) + ",format=yuv420p -c:v libx264 -preset medium -b:v " +
           std::to_string(size.bitRate) + " -c:a aac -b:a 128000 -movflags +faststart '" + output + "'";
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::string clip = Clip();
    const std::optional<QString> media = platform::PrivateMediaFolder(QString::fromStdString(Folder().string()));
    if (!media) {
        std::fprintf(stderr, "no media folder\n");
        return 1;
    }
    const QString clipPath = QString::fromStdString(clip);
    const std::string command = FfmpegCommand(clip);
    const bench::RatioFigures figures = bench::CompareInterleaved(
        "10 s 1080p clip to H.264, program / ffmpeg", [&] { return ProgramTranscoder(clipPath, *media); },
        [&] { return pelcaro_test::RunCommand(command) == 0; }, rounds);
    return figures.complete ? 0 : 1;
}
