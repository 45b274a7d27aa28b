// A 10 s 1920 by 1080 VP9 clip with sound converted to H.264 by the program's transcoder, and
// by the ffmpeg command with libx264 at the same size, bit rate, preset and AAC sound, for
// scale (ffmpeg's time includes starting its process).
#include <benchmark/benchmark.h>

#include <QDir>

#include <filesystem>
#include <string>

#include "platform/media/MediaScratch.h"
#include "platform/media/Transcode.h"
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

void ProgramTranscoder(benchmark::State& state) {
    const QString clip = QString::fromStdString(Clip());
    const std::optional<QString> media = platform::PrivateMediaFolder(QString::fromStdString(Folder().string()));
    if (!media) {
        state.SkipWithError("no media folder");
        return;
    }
    for (auto _ : state) {
        const std::optional<QString> output = platform::MakeTranscodeOutputPath(*media, clip);
        platform::TranscodeJob job;
        if (!output || !platform::TranscodeToH264(clip, *output, job)) {
            state.SkipWithError("the conversion failed");
            return;
        }
        platform::CleanupTranscodeFiles(*output);
    }
}

void FfmpegCommand(benchmark::State& state) {
    const std::string clip = Clip();
    const platform::TranscodeSize size = platform::PlanTranscodeSize(1920, 1080, 0);
    const std::string output = (Folder() / "ffmpeg.mp4").string();
    const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + clip + "' -vf scale=" +
                                std::to_string(size.width) + ":" + std::to_string(size.height) +
                                ",format=yuv420p -c:v libx264 -preset medium -b:v " + std::to_string(size.bitRate) +
                                " -c:a aac -b:a 128000 -movflags +faststart '" + output + "'";
    for (auto _ : state) {
        if (pelcaro_test::RunCommand(command) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
}

BENCHMARK(ProgramTranscoder)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FfmpegCommand)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
