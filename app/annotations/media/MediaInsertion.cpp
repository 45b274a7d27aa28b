/*
 * Takes the user from picking a media file to a selection ready to embed. A run ends silently when
 * the user backs out and with a notice when something fails; the library, the size and the probe
 * are checked before the options window and any conversion. Conversion runs on a worker that a
 * modal progress window polls. The caller gets the original file or the converted copy, with the
 * info and poster probed from that same file.
 */
#include "annotations/media/MediaInsertion.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

#include "dialogs/PromptDialog.h"
#include "annotations/media/InsertMediaDialog.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/MediaScratch.h"
#include "platform/media/Transcode.h"

namespace {

constexpr int kPosterWidth = 1280;
constexpr int kPollMs = 100;
constexpr int kPerMille = 1000;

// Converts the file with a progress window whose Cancel stops the worker; the converted
// copy, or nothing with the reason (empty when cancelled).
std::optional<QString> Convert(QWidget* parent, const QString& source, QString* reason) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const std::optional<QString> folder = platform::PrivateMediaFolder(base);
    // A missing folder leaves the output empty as well, so the single test below covers both
    // failures.
    const std::optional<QString> output = folder ? platform::MakeTranscodeOutputPath(*folder, source) : std::nullopt;
    if (!output) {
        *reason = QStringLiteral("No private folder for the converted video could be made.");
        return std::nullopt;
    }
    // The timer and the progress window are declared after the worker and so destroyed before it;
    // their lambdas hold references to it and must not outlive it.
    platform::TranscodeWorker worker(source, *output);
    QProgressDialog progress(
        QStringLiteral("Transcoding the video to H.264 (better compatibility, smaller size)\u2026"),
        QStringLiteral("Cancel"), 0, kPerMille, parent);
    progress.setWindowTitle(QStringLiteral("Converting"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Held at 999 of 1000, because QProgressDialog resets and hides itself on reaching its
        // maximum, while the worker may still be busy.
        progress.setValue(std::min(worker.Job().progress.load(), kPerMille - 1));
        if (worker.Finished())
            progress.reset();
    });
    QObject::connect(&progress, &QProgressDialog::canceled, [&] {
        worker.Cancel();
        progress.setLabelText(QStringLiteral("Cancelling\u2026"));
    });
    poll.start(kPollMs);
    progress.exec();
    // Cancel asked for or not, the worker ends before its job goes.
    if (progress.wasCanceled())
        worker.Cancel();
    // State and error are read after the join, when the worker can no longer change them. A
    // conversion that reached Done is returned even if Cancel was pressed late.
    worker.Join();
    if (worker.Job().state == static_cast<int>(platform::TranscodeState::Done))
        return output;
    *reason = worker.Job().error;
    return std::nullopt;
}

const QString kInsertMediaTitle = QStringLiteral("Insert Media");

void Warn(QWidget* parent, const QString& text) { PromptDialog::ShowNotice(kInsertMediaTitle, text, parent); }

}  // namespace

QString MediaFileFilter() { return QStringLiteral("Media files (*.mp4 *.mov *.m4v *.webm *.m4a *.mp3 *.wav)"); }

// Tests run from the largest limit down, and a size equal to a limit gets the milder verdict:
// 209715200 bytes, exactly 200 MiB, is Note, and one byte more is Ask.
MediaSizeVerdict JudgeMediaSize(qint64 bytes) {
    if (bytes > kMediaRefuseBytes)
        return MediaSizeVerdict::Refuse;
    if (bytes > kMediaAskBytes)
        return MediaSizeVerdict::Ask;
    return bytes > kMediaNoteBytes ? MediaSizeVerdict::Note : MediaSizeVerdict::Fine;
}

std::optional<MediaSelection> ChooseMediaToInsert(QWidget* parent) {
    QString libraryError;
    // Comes before the file dialog, so the user is not asked to pick a file that could not be
    // handled.
    if (!platform::LoadMediaLibrary(&libraryError)) {
        Warn(parent, QStringLiteral("Media cannot be inserted. %1").arg(libraryError));
        return std::nullopt;
    }
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), MediaFileFilter());
    if (path.isEmpty())
        return std::nullopt;
    switch (JudgeMediaSize(QFileInfo(path).size())) {
    case MediaSizeVerdict::Refuse:
        Warn(parent, QStringLiteral("This media file exceeds 512 MB and cannot be inserted or played. "
                                    "Please compress or trim it first."));
        return std::nullopt;
    case MediaSizeVerdict::Ask:
        if (!PromptDialog::Ask(kInsertMediaTitle,
                               QStringLiteral("This media file exceeds 200 MB. The PDF will be much larger and "
                                              "saving will take longer.\r\nInsert anyway?"),
                               parent))
            return std::nullopt;
        break;
    case MediaSizeVerdict::Note:
        PromptDialog::ShowNotice(
            kInsertMediaTitle, QStringLiteral("This media file exceeds 50 MB; the PDF will grow noticeably."), parent);
        break;
    case MediaSizeVerdict::Fine: break;
    }
    MediaSelection selection;
    selection.path = path;
    if (!platform::ProbeMediaFile(path, true, kPosterWidth, &selection.info, &selection.poster)) {
        Warn(parent, QStringLiteral("Cannot read this media file (use H.264 MP4 or AAC audio)."));
        return std::nullopt;
    }
    InsertMediaDialog dialog(path, selection.info, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (!dialog.ConvertChosen())
        return selection;
    QString reason;
    const std::optional<QString> converted = Convert(parent, path, &reason);
    if (!converted) {
        // An empty reason means the user cancelled, which needs no message. A real failure offers
        // the original instead, whose info and poster are still in selection.
        if (reason.isEmpty())
            return std::nullopt;
        const QString question =
            QStringLiteral(
                "Transcoding failed: %1\r\nInsert the original video anyway? (This app may not be able to "
                "play it.)")
                .arg(reason);
        if (!PromptDialog::Ask(kInsertMediaTitle, question, parent))
            return std::nullopt;
        return selection;
    }
    // A fresh selection, because the info and poster probed above describe the original and not
    // the converted file.
    MediaSelection copy;
    copy.path = *converted;
    copy.transcoded = true;
    if (!platform::ProbeMediaFile(copy.path, true, kPosterWidth, &copy.info, &copy.poster)) {
        // The caller never learns this path when the probe fails, so the converted file has to be
        // removed here.
        platform::CleanupTranscodeFiles(copy.path);
        Warn(parent, QStringLiteral("The transcoded video could not be read."));
        return std::nullopt;
    }
    return copy;
}
