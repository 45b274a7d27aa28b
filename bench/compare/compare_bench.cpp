// Pages per second of the local compare on a long corpus file against a copy with some words
// changed, beside comparepdf's text compare of the same pair (the tool a user would pick on
// the command line). Rounds alternate the two, A B A B; the ratio is compare time over
// comparepdf time.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pdsdk.h"
#include "translate-compare/compare/CompareEngine.h"

namespace {

constexpr int kRounds = 5;
const char kCorpusFile[] = PELCARO_CORPUS_DIR "/009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
    const bool haveComparepdf = !QStandardPaths::findExecutable(QStringLiteral("comparepdf")).isEmpty();
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> ratios;
    int pages = 0;
    int changes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        CompareEngine engine;
        engine.Run({source, {}}, {edited, {}}, CompareOptions{});
        const double a = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        pages = static_cast<int>(engine.pages.size());
        changes = 0;
        for (const ComparePageResult& page : engine.pages)
            changes += static_cast<int>(page.changes.size());
        ours.push_back(a);
        if (haveComparepdf) {
            timer.restart();
            Run(QStringLiteral("comparepdf"), {QStringLiteral("--compare=text"), QStringLiteral("--verbose=0"), source, edited});
            const double b = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            theirs.push_back(b);
            ratios.push_back(a / b);
        }
    }
    std::printf("pages %d, changes found %d\n", pages, changes);
    std::printf("compare:    min %.3f s  median %.3f s  = %.1f pages/s (median)\n", *std::min_element(ours.begin(), ours.end()),
                Median(ours), pages / Median(ours));
    if (haveComparepdf) {
        std::printf("comparepdf: min %.3f s  median %.3f s  = %.1f pages/s (median)\n",
                    *std::min_element(theirs.begin(), theirs.end()), Median(theirs), pages / Median(theirs));
        std::printf("time ratio compare/comparepdf: min %.2f  median %.2f\n", *std::min_element(ratios.begin(), ratios.end()),
                    Median(ratios));
    } else {
        std::printf("comparepdf is not installed: no reference timing\n");
    }
    QDir(folder).removeRecursively();
    PDF_UnLoadSDK();
    return 0;
}
