// Conversions: PDF files to office formats and text through the web service's conversion
// jobs, and other files to PDF (office files and text through the service, images and the
// pages of PDFs by the engine). In create mode with "All files into one" the made PDFs stay in the run's private
// folder until they are merged; a file counts as done only once the merged file is saved
// and opens again.
#include <QFile>
#include <QImageReader>

#include <utility>
#include <vector>

#include "IPDF_Combiner.h"
#include "IPDF_Document.h"
#include "batch/BatchOutputPlace.h"
#include "batch/BatchPageCopy.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"
#include "cloud/IConvertService.h"
#include "pdsdk.h"
#include "security/PermissionPassword.h"

namespace batch {

using namespace batch_texts;

namespace {

// Counts polls that fail in a row; one that gets through starts the count again.
constexpr int kFailedPollLimit = 10;
// Error kinds after which the service takes no further file of the run: the session was
// refused, or the service is down for now.
constexpr int kSessionRefused = 4;
constexpr int kServiceUnavailable = 11;

// A finished intermediate PDF waiting for Merge. The row is kept so that its outcome can be told
// later, and the title is passed along when the file is appended.
struct MadePdf {
    int row;
    QString path;
    QString title;
};

// One pass over the list. For each row ConvertFile chooses a working file, has it filled by
// PagesToPdf or ConvertThroughService, and passes it to Deliver, which either puts it under its
// final name or queues it in made_. Merge comes last and settles the queued rows.
class ConversionRun {
public:
    explicit ConversionRun(RunFrame& run) : run_(run), settings_(run.Settings()) {}

    void Run();

private:
    QString OperationFor(const QString& path) const;
    QString OutputExtension() const;
    // The place the file's output is written to before it is final; empty with a failure told.
    void ConvertFile(int row);
    // Both this and PagesToPdf write to target and answer true, or answer false with the reason in
    // failure; neither reports the row's outcome, which is left to the caller.
    bool ConvertThroughService(int row, const QString& operation, const QString& target, QString& failure);
    // Images and PDFs become PDFs here, through the combiner: an image as one page, a PDF
    // with its pages.
    bool MadeHere(const QString& path, const QString& operation) const;
    bool PagesToPdf(int row, const QString& target, QString& failure);
    void Deliver(int row, const QString& made, const QString& finalPath);
    void ServiceFailure(int kind);
    void Merge();

    // Both references belong to the caller's run, which must outlive this object.
    RunFrame& run_;
    const BatchSettings& settings_;
    // A member, so that the intermediate PDFs written by ConvertFile last until Merge has read
    // them.
    PrivateTempFolder temp_;
    std::vector<MadePdf> made_;
};

// In create mode each file's extension decides the operation; otherwise one operation holds for
// the whole run.
QString ConversionRun::OperationFor(const QString& path) const {
    return settings_.mode == Mode::Create ? MapExtensionToOperation(ExtensionOf(path)) : settings_.operation;
}

// A PDF counts only in create mode; in the other mode it is the source of a conversion the service
// does.
bool ConversionRun::MadeHere(const QString& path, const QString& operation) const {
    return operation == QLatin1String("images-to-pdf") ||
           (settings_.mode == Mode::Create && HasExtensionIn(path, {QStringLiteral("pdf")}));
}

QString ConversionRun::OutputExtension() const {
    return settings_.mode == Mode::Create ? QStringLiteral(".pdf") : settings_.outputExtension;
}

// Other kinds concern only the current file or poll, so the run goes on to the next row.
void ConversionRun::ServiceFailure(int kind) {
    if (kind == kSessionRefused || kind == kServiceUnavailable)
        run_.StopForService();
}

// Uploads the file, polls the job until it ends, then downloads the result. The sinks divide the
// row's progress so that each stage begins where the one before ends: upload from 0 with a share
// of 0.3, the job from 30 with 0.4, the download from 70 with 0.3.
bool ConversionRun::ConvertThroughService(int row, const QString& operation, const QString& target, QString& failure) {
    IConvertService* service = settings_.convert;
    if (!service) {
        failure = BatchText(kNoConvertService);
        return false;
    }
    const BatchFile& file = run_.File(row);
    // An empty operation is not put to the service but ends like one it has no tool for.
    const QString tool = operation.isEmpty() ? QString() : service->MapConvertToolName(operation, file.path);
    if (tool.isEmpty()) {
        failure = BatchText(kNoServiceTool);
        return false;
    }
    QString jobId;
    QString error;
    int kind = 0;
    RowProgressSink upload(run_, row, 0, 0.3f);
    if (!service->UploadConvertJob(file.path, tool, QString::fromUtf8(file.password), jobId, &error, &kind, &upload)) {
        ServiceFailure(kind);
        // A stop makes the transfer fail as well, so it is checked first and told as a
        // cancellation rather than as a transfer error.
        failure = run_.Stopped() ? BatchText(kCancelled) : error;
        return false;
    }
    // The job's own percent moves the row; a poll's transfer only answers whether to stop.
    RowProgressSink jobProgress(run_, row, 30, 0.4f);
    StopOnlySink poll(run_);
    int failedPolls = 0;
    while (true) {
        if (run_.Stopped()) {
            failure = BatchText(kCancelled);
            return false;
        }
        cloud::CloudJobStatus status;
        if (!service->PollConvertJob(jobId, status, &error, &kind, &poll)) {
            ServiceFailure(kind);
            // Nine failed polls in a row are ridden out and the tenth gives up. The stop check
            // comes after ServiceFailure so that a stop is acted on without another pause.
            if (++failedPolls >= kFailedPollLimit || run_.Stopped()) {
                failure = run_.Stopped() ? BatchText(kCancelled) : error;
                return false;
            }
            PauseUnlessStopped(run_, settings_.pollIntervalMs);
            continue;
        }
        failedPolls = 0;
        if (status.status == QLatin1String("completed")) {
            // Without a file name there is nothing to ask the download for, even though the job
            // reports success.
            if (status.fileName.isEmpty()) {
                failure = BatchText(kNothingWritten);
                return false;
            }
            run_.Progress(row, 70);
            RowProgressSink download(run_, row, 70, 0.3f);
            if (!service->DownloadConvertResult(jobId, status.fileName, target, &download, &error, &kind)) {
                ServiceFailure(kind);
                failure = run_.Stopped() ? BatchText(kCancelled) : error;
                return false;
            }
            return true;
        }
        if (status.status == QLatin1String("failed") || status.status == QLatin1String("cancelled")) {
            // The service's own text wins. Without one, a cancelled job is told as cancelled, and
            // the next test replaces that text for a failed job.
            failure = status.error.isEmpty() ? BatchText(kCancelled) : status.error;
            if (status.status == QLatin1String("failed") && status.error.isEmpty())
                failure = BatchText(kSaveFailed);
            return false;
        }
        // A job that reports no percent yet leaves the row where the upload brought it.
        if (status.progress > 0)
            jobProgress.SetPos(static_cast<float>(status.progress));
        PauseUnlessStopped(run_, settings_.pollIntervalMs);
    }
}

// Builds the PDF locally with a combiner that gets a single input. The permission check comes
// first, so a refused PDF is never appended.
bool ConversionRun::PagesToPdf(int row, const QString& target, QString& failure) {
    const BatchFile& file = run_.File(row);
    if (!MayCopyPages(run_, row)) {
        failure = PagesRefusal(file.path);
        return false;
    }
    EngineHandle<IPDF_Combiner> combiner(PDSDK_NewPDFCombinner());
    if (!combiner) {
        failure = BatchText(kFileRefused);
        return false;
    }
    if (IsImageFile(file.path)) {
        QImageReader reader(file.path);
        // The image is decoded in full, so one that Qt cannot read is refused before the combiner
        // sees it.
        const QImage probe = reader.read();
        if (probe.isNull()) {
            failure = BatchText(kFileRefused);
            return false;
        }
        // The image's own resolution sizes the page; 96 dpi when it tells none.
        const auto dpi = [](int dotsPerMeter) { return dotsPerMeter > 0 ? qRound(dotsPerMeter * 0.0254) : 96; };
        // Must come before AppendInput, which makes the page. Each axis is converted on its own:
        // 11811 dots per meter * 0.0254 rounds to 300 dpi.
        combiner->SetImageResolution(dpi(probe.dotsPerMeterX()), dpi(probe.dotsPerMeterY()));
    }
    run_.Progress(row, 10);
    const std::u16string path16 = file.path.toStdU16String();
    const std::u16string title = BaseNameOf(file.path).toStdU16String();
    const int appended = combiner->AppendInput(path16.c_str(), title.c_str(),
                                               file.password.isEmpty() ? nullptr : file.password.constData());
    if (appended != 0) {
        failure = AppendRefusal(appended);
        return false;
    }
    run_.Progress(row, 70);
    // The document is detached into a handle of its own, whereas Merge works on the one still held
    // by its combiner.
    EngineDocumentHandle document(combiner->DetachDocument());
    if (!document || !SaveDocument(*document, target, run_)) {
        failure = BatchText(run_.Stopped() ? kCancelled : kSaveFailed);
        return false;
    }
    return true;
}

// Decides what a finished working file becomes. In a merging run finalPath is empty and not looked
// at, and the row gets neither success nor failure yet.
void ConversionRun::Deliver(int row, const QString& made, const QString& finalPath) {
    if (settings_.mode == Mode::Create && settings_.mergeIntoOne) {
        // Done once the merged file is saved.
        made_.push_back({row, made, BaseNameOf(run_.File(row).path)});
        run_.Progress(row, 100);
        return;
    }
    // Until this succeeds the result exists only under its working name, so the row must not be
    // told as done earlier.
    if (!ReplaceWith(made, finalPath)) {
        run_.Fail(row, BatchText(kSaveFailed));
        return;
    }
    run_.Succeed(row, finalPath);
}

// Takes one row from choosing names to delivery. Each early return has told the row's failure
// first, so no row that was begun ends silently.
void ConversionRun::ConvertFile(int row) {
    const QString& path = run_.File(row).path;
    const QString operation = OperationFor(path);
    const bool merging = settings_.mode == Mode::Create && settings_.mergeIntoOne;
    QString finalPath;
    QString working;
    if (merging) {
        working = temp_.NewFile(QStringLiteral(".pdf"));
    } else {
        const QString stem = SafeFileStem(BaseNameOf(path), QStringLiteral("Converted"));
        finalPath = FreeFilePath(run_.OutputFolderFor(path), stem, OutputExtension(), run_.Sources());
        if (finalPath.isEmpty()) {
            // An empty path has two causes: no folder was chosen at all, or the chosen place
            // offers no free name.
            run_.Fail(row, BatchText(settings_.outputFolder.isEmpty() && !settings_.sameFolder ? kOutputFolderEmpty
                                                                                               : kNoFreeName));
            return;
        }
        // The download or save goes beside the output and becomes it only when complete.
        working = NewSiblingFile(finalPath);
    }
    // Covers both branches: no file could be made in the private folder or beside the output.
    if (working.isEmpty()) {
        run_.Fail(row, BatchText(kOutputFolderUnwritable));
        return;
    }
    QString failure;
    const bool made = MadeHere(path, operation) ? PagesToPdf(row, working, failure)
                                                : ConvertThroughService(row, operation, working, failure);
    if (!made) {
        // A failed attempt may have left a partial file, which would otherwise stay beside the
        // output.
        QFile::remove(working);
        run_.Fail(row, failure.isEmpty() ? BatchText(kSaveFailed) : failure);
        return;
    }
    Deliver(row, working, finalPath);
}

// Settles all queued rows alike: they succeed together with one output path or fail together with
// one reason. A run that does not merge has queued nothing and returns at once.
void ConversionRun::Merge() {
    if (made_.empty())
        return;
    const auto failAll = [this](unsigned text) {
        for (const MadePdf& pdf : made_)
            run_.Fail(pdf.row, BatchText(text));
    };
    // Files already converted still count as cancelled, since their only result would have been
    // the merged file.
    if (run_.Stopped())
        return failAll(kCancelled);
    const QString output = FreeFilePath(settings_.outputFolder, QStringLiteral("Norvanta_Combine"),
                                        QStringLiteral(".pdf"), run_.Sources());
    if (output.isEmpty())
        return failAll(kNoFreeName);
    EngineHandle<IPDF_Combiner> combiner(PDSDK_NewPDFCombinner());
    bool appended = combiner != nullptr;
    for (const MadePdf& pdf : made_) {
        const std::u16string path = pdf.path.toStdU16String();
        const std::u16string title = pdf.title.toStdU16String();
        // After the first refusal the remaining files are no longer appended, because a merged
        // file lacking one of them is not wanted. The intermediates were made by this run and are
        // opened without a password.
        appended = appended && combiner->AppendInput(path.c_str(), title.c_str(), nullptr) == 0;
    }
    if (!appended)
        return failAll(kSaveFailed);
    combiner->MergeOutlines(1);
    IPDF_Document* merged = combiner->GetDocument();
    if (!merged || !SaveDocument(*merged, output, run_))
        return failAll(run_.Stopped() ? kCancelled : kSaveFailed);
    // The merged file must open again before its parts are given up.
    EngineDocument check(PDSDK_NewDocument());
    const std::u16string output16 = output.toStdU16String();
    // Loading alone is not enough; the file must also have pages. If not, it is removed, so no row
    // points to an unusable result.
    if (!check || check->LoadFromFileW(output16.c_str(), 0) != kLoadSuccess || check->GetPageCount() <= 0) {
        QFile::remove(output);
        return failAll(kSaveFailed);
    }
    // Set only after the check, so the run never names a merged file that failed it.
    run_.Outcome().resultPath = output;
    for (const MadePdf& pdf : made_) {
        run_.Succeed(pdf.row, output);
        QFile::remove(pdf.path);
    }
}

// Handles the rows one at a time in list order, with Begin before and AfterFile after each,
// whatever its outcome.
void ConversionRun::Run() {
    for (int row = 0; row < run_.Count(); ++row) {
        // Rows not yet begun are given no outcome here.
        if (run_.Stopped())
            break;
        run_.Begin(row);
        ConvertFile(row);
        // A merging run passes 0.9 instead of 1.0, as the merge is still to come.
        run_.AfterFile(row, settings_.mergeIntoOne ? 0.9f : 1.0f);
    }
    // Also runs after a stop, because the rows already queued still need their outcome.
    Merge();
}

}  // namespace

// The temporary object lives until Run returns, and its private folder with it.
void RunConversions(RunFrame& run) { ConversionRun(run).Run(); }

}  // namespace batch
