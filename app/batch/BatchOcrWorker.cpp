// Text recognition over many files through the searchable-PDF job: "recognise text" writes a
// "_OCR" copy of each PDF; "double-layer" makes each PDF or image a PDF with an invisible text
// layer, one per file or all merged into one. Intermediate files live in the run's private
// folder; a merged file is done only once the merge is saved.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <vector>

#include "IPDF_Combiner.h"
#include "IPDF_Document.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "batch/BatchOutputPlace.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"
#include "pdsdk.h"
#include "scan-ocr/SearchablePdfJob.h"

namespace batch {

using namespace batch_texts;

namespace {

// Wraps one image in a PDF. The image is decoded first: a null probe ends the conversion before
// the combiner gets any input, and a good one supplies the resolution.
bool ConvertImageToPdf(const QString& image, const QString& pdf, RunFrame& run) {
    QImageReader reader(image);
    const QImage probe = reader.read();
    EngineHandle<IPDF_Combiner> combiner(PDSDK_NewPDFCombinner());
    if (probe.isNull() || !combiner)
        return false;
    // Dots per metre to dots per inch: 11811 * 0.0254 = 299.9994, rounded to 300. Zero or less
    // gives no usable value and becomes 96.
    const auto dpi = [](int dotsPerMeter) { return dotsPerMeter > 0 ? qRound(dotsPerMeter * 0.0254) : 96; };
    combiner->SetImageResolution(dpi(probe.dotsPerMeterX()), dpi(probe.dotsPerMeterY()));
    const std::u16string path = image.toStdU16String();
    const std::u16string title = BaseNameOf(image).toStdU16String();
    if (combiner->AppendInput(path.c_str(), title.c_str(), nullptr) != 0)
        return false;
    EngineDocumentHandle document(combiner->DetachDocument());
    return document && SaveDocument(*document, pdf, run);
}

// Runs both recognition tasks over the rows; doubleLayer_ chooses between them. Unmerged rows
// finish one by one, while merged rows are collected as temporary parts and settled together by
// Merge.
class RecognitionRun {
public:
    RecognitionRun(RunFrame& run, bool doubleLayer) : run_(run), doubleLayer_(doubleLayer) {}

    void Run();

private:
    // Recognises the file of the row into `output`; false with the reason told in `failure`.
    bool Recognise(int row, const QString& output, QString& failure);
    QString OutputFolderFor(const QString& source);
    void Merge(const std::vector<std::pair<int, QString>>& recognised);

    RunFrame& run_;
    const bool doubleLayer_;
    // Removed with this object, so the recognised parts are still there when Merge reads them.
    PrivateTempFolder temp_;
};

// An image row is first turned into a temporary PDF; from then on `source != file.path` marks the
// conversion and decides both the password and the cleanup.
bool RecognitionRun::Recognise(int row, const QString& output, QString& failure) {
    const BatchFile& file = run_.File(row);
    const BatchSettings& settings = run_.Settings();
    QString source = file.path;
    if (doubleLayer_ && IsImageFile(source)) {
        source = temp_.NewFile(QStringLiteral(".pdf"));
        if (source.isEmpty() || !ConvertImageToPdf(file.path, source, run_)) {
            failure = BatchText(kNotAnImage);
            return false;
        }
    }
    SearchablePdfOptions options;
    options.language = settings.ocrLanguage;
    options.editable = !doubleLayer_ && settings.ocrEditable;
    // The row's password belongs to the listed file; the PDF made from an image gets none.
    options.password = source == file.path ? QString::fromUtf8(file.password) : QString();
    // Pages done as the row's percent; the job stops once the run stops.
    RowProgressSink progress(run_, row, 0, 1.0f);
    const bool done = SearchablePdfJob::Run(source, output, options, &progress, failure);
    if (source != file.path)
        QFile::remove(source);
    // The stop reason replaces whatever the job reported, but a job that still finished counts as
    // done even if the run has stopped.
    if (!done && run_.Stopped())
        failure = BatchText(kCancelled);
    return done;
}

QString RecognitionRun::OutputFolderFor(const QString& source) {
    // The double-layer task writes beside the source when no folder is chosen.
    if (doubleLayer_ && run_.Settings().outputFolder.isEmpty()) {
        const QString folder = QFileInfo(source).absolutePath();
        run_.AddOutputFolder(folder);
        return folder;
    }
    return doubleLayer_ ? run_.Settings().outputFolder : run_.OutputFolderFor(source);
}

// Settles the collected rows together: all succeed with the same output or all fail with one
// reason. Rows whose recognition failed are not in the list and keep their own reason.
void RecognitionRun::Merge(const std::vector<std::pair<int, QString>>& recognised) {
    if (recognised.empty())
        return;
    const auto failAll = [&](const QString& reason) {
        for (const auto& [row, path] : recognised)
            run_.Fail(row, reason);
    };
    if (run_.Stopped())
        return failAll(BatchText(kCancelled));
    // With no folder chosen, the merged file goes beside the first file that was recognised, which
    // need not be the first row.
    const QString folder = run_.Settings().outputFolder.isEmpty()
                               ? QFileInfo(run_.File(recognised.front().first).path).absolutePath()
                               : run_.Settings().outputFolder;
    const QString stem = BatchText(kDoubleLayerMergedName) + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString output = FreeFilePath(folder, stem, QStringLiteral(".pdf"), run_.Sources());
    EngineHandle<IPDF_Combiner> combiner(PDSDK_NewPDFCombinner());
    bool appended = combiner && !output.isEmpty();
    for (const auto& [row, path] : recognised) {
        const std::u16string path16 = path.toStdU16String();
        // The title comes from the user's file, as the part itself has a generated name.
        const std::u16string title = BaseNameOf(run_.File(row).path).toStdU16String();
        // After one refusal `appended` stays false and the && skips the remaining appends, so a
        // partial merge is never saved.
        appended = appended && combiner->AppendInput(path16.c_str(), title.c_str(), nullptr) == 0;
    }
    IPDF_Document* merged = appended ? combiner->GetDocument() : nullptr;
    // The reason is picked in order: no free name, then a stop, then a failed save, which also
    // covers a refused append.
    if (!merged || !SaveDocument(*merged, output, run_))
        return failAll(BatchText(output.isEmpty() ? kNoFreeName : run_.Stopped() ? kCancelled : kSaveFailed));
    run_.AddOutputFolder(folder);
    run_.Outcome().resultPath = output;
    for (const auto& [row, path] : recognised)
        run_.Succeed(row, output);
}

// Takes the rows in order until the run stops and gives each begun row its outcome, except that a
// merged row recognised without error waits for Merge.
void RecognitionRun::Run() {
    const bool merged = doubleLayer_ && run_.Settings().mergeIntoOne;
    const QString suffix = LoadLangString(doubleLayer_ ? strings::kDoubleLayerSuffix : strings::kOcrSuffix);
    std::vector<std::pair<int, QString>> recognised;
    for (int row = 0; row < run_.Count() && !run_.Stopped(); ++row) {
        run_.Begin(row);
        const QString& path = run_.File(row).path;
        QString output;
        if (merged) {
            output = temp_.NewFile(QStringLiteral(".pdf"));
        } else {
            const QString stem = SafeFileStem(BaseNameOf(path), QStringLiteral("output")) + QLatin1Char('_') + suffix;
            output = FreeFilePath(OutputFolderFor(path), stem, QStringLiteral(".pdf"), run_.Sources());
        }
        QString failure;
        if (output.isEmpty()) {
            run_.Fail(row, BatchText(kNoFreeName));
        } else if (merged) {
            // The job writes a new file, never an existing one: the reserved name is freed first.
            QFile::remove(output);
            if (Recognise(row, output, failure)) {
                recognised.emplace_back(row, output);
                run_.Progress(row, 100);
            } else {
                run_.Fail(row, failure);
            }
        } else if (Recognise(row, output, failure)) {
            run_.Succeed(row, output);
        } else {
            run_.Fail(row, failure);
        }
        run_.AfterFile(row, merged ? 0.9f : 1.0f);
    }
    // Also reached after a stop, so that rows already recognised are failed as cancelled rather
    // than left without an outcome.
    if (merged)
        Merge(recognised);
}

}  // namespace

// The temporary RecognitionRun dies at the end of the statement, taking its private folder with
// it.
void RunRecognition(RunFrame& run) { RecognitionRun(run, false).Run(); }
void RunDoubleLayer(RunFrame& run) { RecognitionRun(run, true).Run(); }

}  // namespace batch
