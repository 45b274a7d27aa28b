// pelcaro_bench_tasks: the program's own tasks (the multi-file tasks, the compare, text
// recognition, the page tools) started from the command line, one task a process, so that
// benches can time a whole process of ours beside the whole process of another tool. It runs
// the program's code for each task, without its windows.
//
//   pelcaro_bench_tasks combine OUT_FOLDER FILE...    the files combined, an outline entry each
//   pelcaro_bench_tasks compress OUT_FOLDER FILE...   each file compressed at the medium level
//   pelcaro_bench_tasks compare OLD NEW               the local compare of every page
//   pelcaro_bench_tasks ocr SCANNED OUT               a searchable PDF in English
//   pelcaro_bench_tasks split FILE FOLDER             one file per page
//   pelcaro_bench_tasks export-png FILE FOLDER        every page as a PNG image
//   pelcaro_bench_tasks transcode CLIP FOLDER         the clip converted to H.264 for embedding,
//                                                     in a private media folder in FOLDER
//
// It exits with 0 when the work was done, 1 when it failed and 2 for a command it does not know.
#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "batch/BatchRun.h"
#include "pages/PageImageExport.h"
#include "pages/SplitEngine.h"
#include "pdsdk.h"
#include "platform/media/MediaScratch.h"
#include "platform/media/Transcode.h"
#include "scan-ocr/SearchablePdfJob.h"
#include "translate-compare/compare/CompareEngine.h"

namespace {

using Arguments = std::vector<QString>;

class SilentReporter : public batch::BatchReporter {
public:
    void RowStateChanged(int, batch::RowState, const QString&) override {}
    void RowProgress(int, int) override {}
    void RunProgress(int) override {}
};

int RunBatch(const Arguments& arguments, batch::Mode mode, const QString& operation) {
    if (arguments.size() < 2)
        return 2;
    std::vector<batch::BatchFile> files;
    for (size_t i = 1; i < arguments.size(); ++i)
        files.push_back({arguments[i], {}});
    batch::BatchSettings settings;
    settings.mode = mode;
    settings.operation = operation;
    settings.compressLevel = batch::CompressLevel::Medium;
    settings.outputFolder = arguments[0];
    SilentReporter reporter;
    const std::atomic<bool> cancel{false};
    const batch::BatchOutcome outcome = batch::RunBatch(files, settings, reporter, cancel);
    return outcome.failed == 0 && outcome.done == static_cast<int>(files.size()) ? 0 : 1;
}

int Combine(const Arguments& arguments) { return RunBatch(arguments, batch::Mode::Combine, QStringLiteral("combin")); }

int Compress(const Arguments& arguments) {
    return RunBatch(arguments, batch::Mode::Compress, QStringLiteral("compress"));
}

int Compare(const Arguments& arguments) {
    if (arguments.size() != 2)
        return 2;
    CompareEngine engine;
    if (engine.Run({arguments[0], {}}, {arguments[1], {}}, CompareOptions{}) != kCompareDone)
        return 1;
    size_t changes = 0;
    for (const ComparePageResult& page : engine.pages)
        changes += page.changes.size();
    std::printf("%zu pages, %zu changes\n", engine.pages.size(), changes);
    return 0;
}

int Recognise(const Arguments& arguments) {
    if (arguments.size() != 2)
        return 2;
    SearchablePdfOptions options;
    options.language = QStringLiteral("en-US");
    QString error;
    if (SearchablePdfJob::Run(arguments[0], arguments[1], options, nullptr, error))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

EngineDocument OpenDocument(const QString& path) {
    EngineDocument document(PDSDK_NewDocument());
    const std::u16string name = path.toStdU16String();
    if (!document || document->LoadFromFileW(name.c_str(), 0) != kLoadSuccess)
        return nullptr;
    return document;
}

int Split(const Arguments& arguments) {
    if (arguments.size() != 2)
        return 2;
    const EngineDocument document = OpenDocument(arguments[0]);
    if (!document)
        return 1;
    SplitNaming naming;
    naming.folder = arguments[1];
    naming.baseName = QStringLiteral("part");
    const SplitReport report = SplitByPageCount(*document, arguments[0], 1, naming);
    return report.failed.isEmpty() && !report.written.isEmpty() ? 0 : 1;
}

int ExportPng(const Arguments& arguments) {
    if (arguments.size() != 2)
        return 2;
    const EngineDocument document = OpenDocument(arguments[0]);
    if (!document)
        return 1;
    const std::atomic<bool> stop{false};
    const PageImagesExportResult result =
        ExportPageImages(*document, arguments[1], QFileInfo(arguments[0]).completeBaseName(), ImageFormat::Png, stop);
    return result.failedPages.isEmpty() && !result.written.isEmpty() ? 0 : 1;
}

int Transcode(const Arguments& arguments) {
    if (arguments.size() != 2)
        return 2;
    const std::optional<QString> media = platform::PrivateMediaFolder(arguments[1]);
    const std::optional<QString> output =
        media ? platform::MakeTranscodeOutputPath(*media, arguments[0]) : std::optional<QString>();
    platform::TranscodeJob job;
    if (!output || !platform::TranscodeToH264(arguments[0], *output, job))
        return 1;
    platform::CleanupTranscodeFiles(*output);
    return 0;
}

struct NamedTask {
    const char* name;
    int (*run)(const Arguments&);
};

constexpr NamedTask kTasks[] = {
    {"combine", Combine}, {"compress", Compress},    {"compare", Compare},     {"ocr", Recognise},
    {"split", Split},     {"export-png", ExportPng}, {"transcode", Transcode},
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    for (const NamedTask& task : kTasks) {
        if (argc < 2 || std::strcmp(argv[1], task.name) != 0)
            continue;
        Arguments arguments;
        for (int i = 2; i < argc; ++i)
            arguments.push_back(QString::fromLocal8Bit(argv[i]));
        PDF_LoadSDK();
        const int status = task.run(arguments);
        PDF_UnLoadSDK();
        return status;
    }
    std::fprintf(stderr, "usage: %s TASK ARGUMENTS...; the tasks:", argv[0]);
    for (const NamedTask& task : kTasks)
        std::fprintf(stderr, " %s", task.name);
    std::fprintf(stderr, "\n");
    return 2;
}
