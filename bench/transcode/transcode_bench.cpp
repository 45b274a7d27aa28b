// A 10 s 1920 by 1080 VP9 clip with sound converted to H.264 as whole processes: the program's
// transcoder through `pelcaro_bench_tasks transcode`, beside the ffmpeg command with libx264
// at the same size, bit rate, preset and AAC sound. The two run in turn and the minimum and
// median of their ratio are printed; --rounds=N sets how many pairs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/Transcode.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"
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
        bench::RunProcess({"ffmpeg",
                           "-nostdin",
                           "-loglevel",
                           "error",
                           "-y",
                           "-f",
                           "lavfi",
                           "-i",
                           "testsrc2=size=1920x1080:rate=30:duration=10",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=frequency=440:duration=10",
                           "-c:v",
                           "libvpx-vp9",
                           "-deadline",
                           "realtime",
                           "-cpu-used",
                           "8",
                           "-c:a",
                           "libopus",
                           clip.string()});
    return clip.string();
}

std::vector<std::string> FfmpegCommand(const std::string& clip) {
    const platform::TranscodeSize size = platform::PlanTranscodeSize(1920, 1080, 0);
    return {"ffmpeg",
            "-nostdin",
            "-loglevel",
            "error",
            "-y",
            "-i",
            clip,
            "-vf",
            "scale=" + std::to_string(size.width) + ":" + std::to_string(size.height) + ",format=yuv420p",
            "-c:v",
            "libx264",
            "-preset",
            "medium",
            "-b:v",
            std::to_string(size.bitRate),
            "-c:a",
            "aac",
            "-b:a",
            "128000",
            "-movflags",
            "+faststart",
            (Folder() / "ffmpeg.mp4").string()};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    const std::string clip = Clip();
    const std::string media = Folder().string();
    const std::vector<std::string> ffmpeg = FfmpegCommand(clip);
    const bench::RatioFigures figures = bench::CompareInterleaved(
        "10 s 1080p clip to H.264: pelcaro_bench_tasks transcode / ffmpeg", bench::Kind::kWholeProcess,
        [&] {
            return bench::RunProcess({PELCARO_BENCH_TASKS, "transcode", clip, media});
        },
        [&] { return bench::RunProcess(ffmpeg); }, rounds);
    return figures.complete ? 0 : 1;
}
