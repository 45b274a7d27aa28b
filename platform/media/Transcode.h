// Converting a video to H.264 with AAC sound in an MP4 file that starts playing before it is
// wholly read, on a worker thread that the caller can cancel. The picture is turned as the
// source asks to be shown, kept within 1920 by 1080, and given a bit rate fit for its size.
#pragma once

#include <QString>

#include <atomic>
#include <optional>
#include <thread>

namespace platform {

struct TranscodeSize {
    int width;
    int height;
    int bitRate;
};

// The output picture of a source picture stored width by height and turned rotation degrees
// clockwise when shown: the shown size scaled into 1920 by 1080, even, at least 16; the bit
// rate four bits a pixel, from 1.5 to 8 Mbit/s.
TranscodeSize PlanTranscodeSize(int width, int height, int rotation);

enum class TranscodeState : int { Running = 0, Done = 1, Failed = 2, Cancelled = 3 };

// What the caller and the worker share. The caller writes the cancel flag; the worker the
// progress, the state and the error (read only once the worker has ended).
struct TranscodeJob {
    std::atomic<bool> cancel{false};
    // Per mille.
    std::atomic<int> progress{0};
    std::atomic<int> state{static_cast<int>(TranscodeState::Running)};
    QString error;
    double duration = 0;
};

// Converts the source into the output through the video and sound library (see
// MediaLibrary.h); false on failure (with the job's error, also when the library cannot be
// opened) or when cancelled. A failed or cancelled output is removed.
bool TranscodeToH264(const QString& source, const QString& output, TranscodeJob& job);

// Runs one conversion on its own thread; unless it finishes, its output and the output's
// "trans_" folder are removed. Whatever way it ends, its thread is joined before the job
// goes: the destructor cancels and waits.
class TranscodeWorker {
public:
    TranscodeWorker(QString source, QString output);
    ~TranscodeWorker();
    TranscodeWorker(const TranscodeWorker&) = delete;
    TranscodeWorker& operator=(const TranscodeWorker&) = delete;

    const TranscodeJob& Job() const { return job_; }
    void Cancel() { job_.cancel = true; }
    bool Finished() const { return job_.state != static_cast<int>(TranscodeState::Running); }
    // Waits for the thread; the job's error may be read after this.
    void Join();

private:
    TranscodeJob job_;
    QString source_;
    QString output_;
    std::thread thread_;
};

// A new folder "trans_XXXXXX" of its own inside the media folder, and in it the output path:
// the source's base name (the whole name when its only dot comes first, "media" when empty)
// with ".mp4". Nothing when the folder cannot be made.
std::optional<QString> MakeTranscodeOutputPath(const QString& mediaFolder, const QString& source);

// Removes the converted file and its "trans_" folder when that is left empty.
void CleanupTranscodeFiles(const QString& path);

}  // namespace platform
