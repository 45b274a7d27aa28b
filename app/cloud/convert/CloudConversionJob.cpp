/*
 * Converts a document through the service in one blocking run: it uploads the file, polls the job
 * until it ends, then downloads the result and gives it a free name. One progress object serves
 * these requests, carrying the cancel signal to them and fitting their percentages into a single
 * bar. The run ends with one Finished event holding a path, an error text or neither. A run that
 * sees the cancel signal set stops without that event, so whoever cancels must not wait for it.
 */
#include "cloud/convert/CloudConversionJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>

#include "IPDF_Progress.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "cloud/IConvertService.h"
#include "cloud/convert/CancelSignal.h"
#include "cloud/convert/ConversionKinds.h"

namespace convert {

namespace {

constexpr int kMaxFailedPolls = 10;
// One above the 71 that converting ends on, so the bar moves as soon as the download begins.
constexpr int kDownloadStartPosition = 72;
constexpr int kMaxNumberedNames = 1000;

// The progress object the requests see: cancelled with the job, percentages mapped into
// the current stage's part of the bar.
class StageProgress : public IPDF_Progress {
public:
    StageProgress(CancelSignal& cancel, ConversionEvents& events) : cancel_(cancel), events_(events) {}
    int IsCancelled() override { return cancel_.IsSet() ? 1 : 0; }
    void SetRange(float, float) override {}
    void SetPos(float percent) override {
        if (!cancel_.IsSet())
            events_.ProgressChanged(StageBarPosition(stage_, percent));
    }
    // The stage is stored before the event goes out, so a percentage that follows is already
    // mapped into the new part of the bar.
    void SetStage(ConversionStage stage) {
        stage_ = stage;
        events_.StageChanged(stage);
    }

private:
    CancelSignal& cancel_;
    ConversionEvents& events_;
    // Atomic, so SetPos may run on another thread than SetStage.
    std::atomic<ConversionStage> stage_{ConversionStage::kPreparing};
};

// Prefers the service's own text, then the conversion message, and falls back to the general cloud
// message when the language strings lack that one.
QString ErrorTextOr(const QString& text) {
    if (!text.isEmpty())
        return text;
    const QString failed = LoadLangString(strings::kConversionFailed);
    return failed.isEmpty() ? LoadLangString(strings::kCloudOperationFailed) : failed;
}

// Moves the downloaded file into the first free name; nothing is replaced.
QString MoveIntoFreeName(const QString& downloaded, const QString& wanted, const QString& ending) {
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const QString candidate = NumberedPath(wanted, ending, number);
        // QFile::rename does not overwrite, so a file that appears between the test and the move
        // is kept and the next number is tried.
        if (!QFileInfo::exists(candidate) && QFile::rename(downloaded, candidate))
            return candidate;
    }
    return {};
}

// A name no file has in the folder of path, for a download in progress.
QString UnusedNameBeside(const QString& path) {
    // Made in the result's own folder, so the final rename stays on one volume and need not copy
    // the data.
    QTemporaryFile probe(QFileInfo(path).dir().filePath(QStringLiteral(".pelcaro-download-XXXXXX")));
    if (!probe.open())
        return {};
    const QString name = probe.fileName();
    // The download creates it anew, with the permissions a new file gets.
    probe.remove();
    return name;
}

// One run of one job. The request, signal and events are held by reference and must outlive it, as
// they do in RunCloudConversion, where the object lasts for a single call.
class Conversion {
public:
    Conversion(IConvertService* service, const ConversionRequest& request, CancelSignal& cancel,
               ConversionEvents& events)
        : service_(service), request_(request), cancel_(cancel), events_(events), progress_(cancel, events) {}

    void Run() {
        if (request_.kind == kSearchableCopy)
            return Fail(LoadLangString(strings::kNoSearchableCopyYet));
        // A null service and a conversion without a tool name both end in an empty name, and so in
        // the same general error.
        const QString tool =
            service_ ? service_->MapConvertToolName(ConversionToolName(request_.kind), request_.sourcePath) : QString();
        if (tool.isEmpty())
            return Fail({});
        progress_.SetStage(ConversionStage::kUpload);
        QString jobId, text;
        int kind = 0;
        if (!service_->UploadConvertJob(request_.sourcePath, tool, request_.password, jobId, &text, &kind, &progress_))
            return Fail(text);
        // The upload may succeed just as the user cancels; leaving here keeps the stage from
        // moving on to converting.
        if (cancel_.IsSet())
            return;
        progress_.SetStage(ConversionStage::kConverting);
        Poll(jobId);
    }

private:
    // Silent after a cancel, because a request broken off by the cancel may come back as a failure
    // too.
    void Fail(const QString& text) {
        if (!cancel_.IsSet())
            events_.Finished({QString(), ErrorTextOr(text)});
    }

    void Poll(const QString& jobId) {
        int failedPolls = 0;
        while (!cancel_.IsSet()) {
            cloud::CloudJobStatus status;
            QString text;
            int kind = 0;
            if (!service_->PollConvertJob(jobId, status, &text, &kind, &progress_)) {
                // The tenth failure in a row ends the job; earlier ones are waited out, since a
                // failed poll says nothing about the job itself.
                if (++failedPolls >= kMaxFailedPolls)
                    return Fail(text);
                if (cancel_.WaitFor(request_.pollInterval))
                    return;
                continue;
            }
            if (status.status == u"completed") {
                // A finished job without a file name leaves nothing to ask the download for.
                if (status.fileName.isEmpty())
                    return Fail({});
                progress_.SetStage(ConversionStage::kDownload);
                return Download(jobId, status.fileName);
            }
            if (status.status == u"failed")
                return Fail(status.error);
            // Cancelled on the service's side: Finished carries neither a path nor an error. State
            // words not tested here count as still running.
            if (status.status == u"cancelled") {
                if (!cancel_.IsSet())
                    events_.Finished({});
                return;
            }
            // A zero would put the bar at 31, back from a higher figure already shown.
            if (status.progress > 0)
                progress_.SetPos(static_cast<float>(status.progress));
            if (cancel_.WaitFor(request_.pollInterval))
                return;
            // Reached only after an answered poll, so nine failures, one answer and nine more
            // failures do not end the job.
            failedPolls = 0;
        }
    }

    void Download(const QString& jobId, const QString& resultName) {
        const QString ending = ConversionEnding(request_.kind);
        const QString wanted = ConversionOutputPath(request_.sourcePath, ending);
        if (wanted.isEmpty()) {
            // No folder or no extension to name the result after: the job ends without it.
            if (!cancel_.IsSet())
                events_.Finished({});
            return;
        }
        events_.ProgressChanged(kDownloadStartPosition);
        // The download goes to a fresh hidden name beside the result (written whole or not at
        // all) and takes the free name only when it is complete.
        const QString partialPath = UnusedNameBeside(wanted);
        if (partialPath.isEmpty())
            return Fail({});
        QString text;
        int kind = 0;
        if (!service_->DownloadConvertResult(jobId, resultName, partialPath, &progress_, &text, &kind))
            return Fail(text);
        // The cancel came too late to stop the download, so the complete file is removed to leave
        // no hidden remnant.
        if (cancel_.IsSet()) {
            QFile::remove(partialPath);
            return;
        }
        const QString written = MoveIntoFreeName(partialPath, wanted, ending);
        if (written.isEmpty()) {
            QFile::remove(partialPath);
            return Fail({});
        }
        // The full bar is reported before Finished, which is the last event of the run.
        events_.ProgressChanged(100);
        events_.Finished({written, QString()});
    }

    IConvertService* service_;
    const ConversionRequest& request_;
    CancelSignal& cancel_;
    ConversionEvents& events_;
    StageProgress progress_;
};

}  // namespace

// Upload fills 0 to 30, converting 31 to 71 and download 71 to 100. 49.6 percent rounds to 50 and
// gives 15, 51 or 86 by stage; figures outside 0 to 100 are clamped first.
int StageBarPosition(ConversionStage stage, float percent) {
    const int d = std::clamp(static_cast<int>(percent + 0.5f), 0, 100);
    switch (stage) {
    case ConversionStage::kUpload: return 30 * d / 100;
    case ConversionStage::kConverting: return 31 + 40 * d / 100;
    // At 100 percent the sum is 71 + 30 = 101, hence the cap.
    case ConversionStage::kDownload: return std::min(100, 71 + 30 * d / 100);
    case ConversionStage::kPreparing: break;
    }
    return 0;
}

void RunCloudConversion(IConvertService* service, const ConversionRequest& request, CancelSignal& cancel,
                        ConversionEvents& events) {
    Conversion(service, request, cancel, events).Run();
}

}  // namespace convert
