/*
 * Runs the PDF engine over one file at a time, either to write a compressed copy or to estimate
 * what such a copy would save, and reads the facts shown about a document. Both kinds of run go
 * through OptimizeAndSave, which loads, optimizes in memory and then writes, and answers with a
 * kRun code. Progress and cancelling pass through the caller's sink, which may be null: the engine
 * calls OptimizerProgressCallback, which reports the percent or asks it to stop. The last two
 * functions choose the folder and a free name for the copy.
 */
#include "batch/optimizer/OptimizerRuns.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "batch/BatchOutputPlace.h"
#include "pdsdk.h"

namespace {

constexpr int kSavingPercent = 98;
constexpr int kFinishedPercent = 100;
constexpr int kLastNumberedName = 500;
constexpr size_t kFontNameUnits = 32;

// The pointer belongs to the QString and is valid only while that string lives unchanged, so pass
// a named string, not a temporary that ends before the pointer is used.
const char16_t* Utf16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// Loads the file, giving the password when the file asks for one. Answers the
// engine's last load result.
int LoadWithPassword(IPDF_Document* document, const QString& path, const QByteArray& password) {
    int loaded = document->LoadFromFileW(Utf16(path), 0);
    // With an empty password the first answer stands, and the caller can tell from kLoadPassword
    // that one is needed.
    if (loaded == kLoadPassword && !password.isEmpty()) {
        document->SetPassword(password.constData());
        loaded = document->LoadFromFileW(Utf16(path), 0);
    }
    return loaded;
}

// Loads the file, runs every chosen pass on the document in memory and writes the
// result to outputPath.
int OptimizeAndSave(const QString& sourcePath, const QByteArray& password, const QString& outputPath,
                    const OptimizerSettings& settings, PdfOptimizeResult* result, OptimizeProgressSink* sink) {
    EngineDocumentHandle made(PDSDK_NewDocument());
    if (!made)
        return kRunCannotOpen;
    const int loaded = LoadWithPassword(made.get(), sourcePath, password);
    if (loaded != kLoadSuccess)
        return loaded == kLoadPassword ? kRunNeedsPassword : kRunCannotOpen;
    // Ownership moves here once loading has succeeded; made is empty from now on.
    const EngineDocument document(made.release());

    PdfOptimizeOptions options;
    settings.ToEngineOptions(&options);
    // Zeroed, so a run whose optimizer cannot be created still hands back a defined result.
    PdfOptimizeResult own{};
    const PdfProgressHook hook{sink, &OptimizerProgressCallback};

    int code = kRunOptimizerFailed;
    if (EngineHandle<IPDF_Optimizer> optimizer{PDSDK_NewOptimizer()}) {
        const int answer = optimizer->Optimize(document.get(), &options, &own, &hook);
        code = answer == kOptimizeDone ? kRunDone : answer == kOptimizeStopped ? kRunCancelled : kRunOptimizerFailed;
    }
    // Filled in for failed and cancelled runs too, but not when loading failed, since those paths
    // have already returned.
    if (result)
        *result = own;

    // Only a completed optimization is written, so a cancelled or failed one never starts the
    // output file.
    if (code == kRunDone) {
        EngineHandle<IPDF_Creator> writer{PDSDK_NewCreator()};
        if (!writer || !writer->Attach(document.get(), kCreatorProgressive | kCreatorObjectStreams)) {
            code = kRunSaveFailed;
        } else {
            if (sink)
                sink->Report(kSavingPercent);
            if (writer->SaveToFileW(Utf16(outputPath), nullptr, nullptr) != kSaveDone)
                code = kRunSaveFailed;
        }
    }
    // Reported whatever the outcome, so 100 means the run is over, not that it succeeded; the
    // returned code tells which.
    if (sink)
        sink->Report(kFinishedPercent);
    return code;
}

}  // namespace

// Handed to the engine as a plain function, with the sink as its untyped data. Without a sink the
// run simply continues. Cancelling is checked before reporting, so a cancelled run passes on no
// further percent from here, and the stop is signalled both through the flag and the return value.
int32_t OptimizerProgressCallback(void* data, int32_t percent, int32_t* stop) {
    auto* sink = static_cast<OptimizeProgressSink*>(data);
    if (!sink)
        return 0;
    if (!sink->IsCancelled()) {
        sink->Report(percent);
        return 0;
    }
    if (stop)
        *stop = 1;
    return 1;
}

int AuditPdfFile(const QString& sourcePath, const QByteArray& password, const OptimizerSettings& settings,
                 PdfOptimizeResult* result, OptimizeProgressSink* sink) {
    // Most of what a compressed copy saves comes from writing it anew (object streams, the
    // objects the passes let go), which no pass can count. So the estimate is the copy
    // itself: made as Compress makes it, in a private folder, measured and thrown away.
    const batch::PrivateTempFolder folder;
    const QString copy = folder.NewFile(QStringLiteral(".pdf"));
    // Without a place for the trial copy there is no estimate; result is left untouched.
    if (copy.isEmpty())
        return kRunOptimizerFailed;
    PdfOptimizeResult own{};
    const int code = OptimizeAndSave(sourcePath, password, copy, settings, &own, sink);
    // The caller asked for no output file, so failing to write the trial copy counts as a failed
    // estimate.
    if (code == kRunSaveFailed)
        return kRunOptimizerFailed;
    // Replaces the engine's own total with the measured difference: 1,000,000 bytes against a copy
    // of 700,000 gives 300,000, and a copy larger than the source gives 0. The folder object is
    // still alive here, so the copy can be measured.
    if (code == kRunDone)
        own.totalBytes = std::max<int64_t>(0, QFileInfo(sourcePath).size() - QFileInfo(copy).size());
    if (result)
        *result = own;
    return code;
}

int OptimizePdfFile(const QString& sourcePath, const QByteArray& password, const QString& outputPath,
                    const OptimizerSettings& settings, PdfOptimizeResult* result, OptimizeProgressSink* sink) {
    // The copy never replaces the file it is made from, by its own name or through a link.
    const QFileInfo output(outputPath), source(sourcePath);
    // canonicalFilePath resolves symbolic links but is empty for a missing file, so output must
    // exist before the two are compared; otherwise two missing files would seem equal. A refusal
    // comes before anything is loaded, with result untouched.
    if (outputPath.isEmpty() || output.absoluteFilePath() == source.absoluteFilePath() ||
        (output.exists() && output.canonicalFilePath() == source.canonicalFilePath()))
        return kRunSaveFailed;
    return OptimizeAndSave(sourcePath, password, outputPath, settings, result, sink);
}

// Fills in what it can: the size is set even when the document cannot be opened, and the other
// fields then keep their defaults.
OptimizerDocumentInfo LoadOptimizerDocumentInfo(const QString& sourcePath, const QByteArray& password) {
    OptimizerDocumentInfo info;
    const QFileInfo file(sourcePath);
    if (file.exists())
        info.originalFileSize = static_cast<uint64_t>(file.size());
    EngineDocumentHandle made(PDSDK_NewDocument());
    if (!made || LoadWithPassword(made.get(), sourcePath, password) != kLoadSuccess)
        return info;
    const EngineDocument document(made.release());
    info.hasPassword = !password.isEmpty();
    info.pageCount = document->GetPageCount();
    const int count = document->CountFonts();
    for (int index = 0; index < count; ++index) {
        // One unit more than the name length and zeroed for each font, so a name of 32 units still
        // ends in a null and nothing carries over from the font before.
        char16_t name[kFontNameUnits + 1] = {};
        char16_t alternate[kFontNameUnits + 1] = {};
        intptr_t embedded = 0;
        int32_t typeCode = 0;
        int32_t number = 0;
        int32_t number2 = 0;
        document->GetFontInfo(index, name, &embedded, &typeCode, &number, alternate, &number2);
        QString text = QString::fromUtf16(name);
        if (text.isEmpty())
            text = QString::fromUtf16(alternate);
        // A font with neither name is left out, so the list can be shorter than the engine's
        // count.
        if (text.isEmpty())
            continue;
        info.fonts.push_back({text, embedded != 0});
    }
    return info;
}

QString CompressedOutputFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QStringLiteral(".");
    QDir().mkpath(documents);
    const QString folder = documents + QStringLiteral("/Pelcaro Compressed");
    // mkpath above has made the parents, so one level is enough here. An existing folder only
    // makes mkdir answer false, which does no harm.
    QDir().mkdir(folder);
    return folder;
}

QString MakeCompressedOutputPath(const QString& folder, const QString& sourceFileName) {
    QString base = sourceFileName;
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // Above zero, so a name that merely starts with a dot is kept whole. Only the last extension
    // goes: a.b.pdf becomes a.b.
    if (dot > 0)
        base.truncate(dot);
    QString path = folder + QLatin1Char('/') + base + QStringLiteral("_compressed.pdf");
    // Tries the plain name, then (2) up to (500). If all are taken the path is empty, which
    // OptimizePdfFile answers with kRunSaveFailed.
    for (int number = 2; QFileInfo::exists(path); ++number) {
        if (number > kLastNumberedName)
            return {};
        path = folder + QStringLiteral("/%1_compressed (%2).pdf").arg(base).arg(number);
    }
    return path;
}
