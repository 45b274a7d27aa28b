// Pages per second of the local compare on a long corpus file against a copy with some words
// changed, as whole processes: the program's compare through `pelcaro_bench_tasks compare`,
// beside what a user would run on the command line to find every changed line of the pair:
// `pdftotext -layout` of both files and `diff` of the two texts. The two run in turn (A B A B
// after a warm-up pair, --rounds=N pairs); the minimum and median of the ratio of the compare's
// time over the commands' are printed with each side's pages per second.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

const char kCorpusFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
// diff answers 1 when the texts differ, as they do here.
constexpr int kDiffFoundChanges = 1;

int Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return process.exitCode();
}

// The corpus file with every "(e)" string of its content changed to "(a)": expanded with qpdf,
// edited, repaired and compressed again.
bool MakeEditedCopy(const QString& source, const QString& folder, QString& edited) {
    const QString qdf = folder + QStringLiteral("/expanded.pdf");
    const QString changed = folder + QStringLiteral("/changed.pdf");
    edited = folder + QStringLiteral("/edited.pdf");
    Run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), source, qdf});
    QFile in(qdf);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    bytes.replace("(e)", "(a)");
    QFile out(changed);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    out.close();
    const QString fixed = folder + QStringLiteral("/fixed.pdf");
    QProcess fix;
    fix.setStandardOutputFile(fixed);
    fix.start(QStringLiteral("fix-qdf"), {changed});
    fix.waitForFinished(-1);
    Run(QStringLiteral("qpdf"), {fixed, edited});
    return QFile::exists(edited);
}

int PageCount(const char* file) {
    IPDF_Document* document = PDSDK_NewDocument();
    const int pages = document->LoadFromFile(file, 0) == kLoadSuccess ? document->GetPageCount() : 0;
    PDSDK_ReleaseDocument(document);
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = bench::RoundsFromArguments(argc, argv);
    PDF_LoadSDK();
    const QString source = QString::fromUtf8(kCorpusFile);
    if (!QFile::exists(source)) {
        std::printf("corpus file missing: %s\n", kCorpusFile);
        return 1;
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/bench-compare-") + QString::number(getpid());
    QDir().mkpath(folder);
    QString edited;
    if (!MakeEditedCopy(source, folder, edited)) {
        std::printf("could not make the edited copy\n");
        return 1;
    }
    const std::string oldFile = kCorpusFile;
    const std::string newFile = edited.toStdString();
    const std::string oldText = (folder + QStringLiteral("/old.txt")).toStdString();
    const std::string newText = (folder + QStringLiteral("/new.txt")).toStdString();
    const bench::RatioFigures figures = bench::CompareInterleaved(
        "compare two versions: pelcaro_bench_tasks compare / pdftotext -layout both + diff", bench::Kind::kWholeProcess,
        [&] {
            return bench::RunProcess({PELCARO_BENCH_TASKS, "compare", oldFile, newFile});
        },
        [&] {
            return bench::RunProcess({"pdftotext", "-layout", oldFile, oldText}) &&
                   bench::RunProcess({"pdftotext", "-layout", newFile, newText}) &&
                   bench::ProcessExitStatus({"diff", oldText, newText}) == kDiffFoundChanges;
        },
        rounds);
    const int pages = PageCount(kCorpusFile);
    if (figures.complete)
        std::printf("  %d pages: compare %.1f pages/s, pdftotext and diff %.1f pages/s (medians)\n", pages,
                    pages / figures.medianSecondsA, pages / figures.medianSecondsB);
    QDir(folder).removeRecursively();
    PDF_UnLoadSDK();
    return 0;
}
