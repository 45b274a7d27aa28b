/*
 * Plans the output size, names the output, runs one conversion on its own thread and clears up
 * after it. The caller gets a path from MakeTranscodeOutputPath, hands it to a TranscodeWorker and
 * polls the shared job. Unless the conversion succeeds, the worker removes the output before it
 * publishes the final state.
 */
#include "platform/media/Transcode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

constexpr int kMaxWidth = 1920;
constexpr int kMaxHeight = 1080;
constexpr int kMinSide = 16;
constexpr int kBitsPerPixel = 4;
constexpr int kMinBitRate = 1'500'000;
constexpr int kMaxBitRate = 8'000'000;
constexpr char kFolderPrefix[] = "trans_";

// Rounds to the nearest whole number, then down to even: 404.6 becomes 405, then 404.
int EvenSide(double side) { return std::max(kMinSide, static_cast<int>(side + 0.5) & ~1); }

QString BaseNameOf(const QString& source) {
    const QString name = QFileInfo(source).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return base.isEmpty() ? QStringLiteral("media") : base;
}

}  // namespace

TranscodeSize PlanTranscodeSize(int width, int height, int rotation) {
    const bool quarter = rotation == 90 || rotation == 270;
    const double shownWidth = quarter ? height : width;
    const double shownHeight = quarter ? width : height;
    double scale = 1;
    if (shownWidth > kMaxWidth)
        scale = kMaxWidth / shownWidth;
    // The height is tested after the width's scale. A 3840 by 2160 picture turned 90 is shown 2160
    // by 3840, so the scale ends at 0.28125, giving 608 by 1080 and 2,626,560 bit/s.
    if (shownHeight * scale > kMaxHeight)
        scale = kMaxHeight / shownHeight;
    TranscodeSize size{EvenSide(shownWidth * scale), EvenSide(shownHeight * scale), 0};
    size.bitRate = static_cast<int>(
        std::clamp<int64_t>(int64_t{size.width} * size.height * kBitsPerPixel, kMinBitRate, kMaxBitRate));
    return size;
}

TranscodeWorker::TranscodeWorker(QString source, QString output)
    : source_(std::move(source)), output_(std::move(output)) {
    thread_ = std::thread([this] {
        TranscodeState state = TranscodeState::Cancelled;
        if (!job_.cancel) {
            const bool done = TranscodeToH264(source_, output_, job_);
            state = done ? TranscodeState::Done : job_.cancel ? TranscodeState::Cancelled : TranscodeState::Failed;
        }
        // Only a finished copy stays for the caller.
        if (state != TranscodeState::Done)
            CleanupTranscodeFiles(output_);
        // Set last, so whoever sees Finished() finds the clearing up already done.
        job_.state = static_cast<int>(state);
    });
}

TranscodeWorker::~TranscodeWorker() {
    Cancel();
    Join();
}

void TranscodeWorker::Join() {
    if (thread_.joinable())
        thread_.join();
}

std::optional<QString> MakeTranscodeOutputPath(const QString& mediaFolder, const QString& source) {
    QByteArray pattern = QFile::encodeName(QDir(mediaFolder).filePath(QString::fromLatin1(kFolderPrefix) + "XXXXXX"));
    // mkdtemp writes the chosen letters over the X's in place, so pattern then holds the real
    // folder name.
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    return QDir(QFile::decodeName(pattern)).filePath(BaseNameOf(source) + QStringLiteral(".mp4"));
}

void CleanupTranscodeFiles(const QString& path) {
    if (path.isEmpty())
        return;
    QFile::remove(path);
    const QFileInfo file(path);
    // The prefix test spares folders not made for a conversion, and rmdir refuses one that still
    // holds files.
    if (file.dir().dirName().startsWith(QLatin1String(kFolderPrefix), Qt::CaseInsensitive))
        QDir().rmdir(file.absolutePath());
}

}  // namespace platform
