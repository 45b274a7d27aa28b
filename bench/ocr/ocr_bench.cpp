// Pages per second of the searchable-PDF job on scanned pages, run as a whole process
// (`pelcaro_bench_tasks ocr`, the program's own job), beside what a user would run on the
// command line for the same result:
// - `tesseract LIST OUT -l eng pdf` over the scan's own page images, the JPEG files the
//   scanned PDF holds;
// - `ocrmypdf -j 1 -l eng --output-type pdf --optimize 0 IN OUT` on the scanned PDF itself.
// The scanned PDF is made here: the pages of a corpus file rendered at 300 dpi in grey and put
// back as page images, as a scanner would deliver them. Every recogniser runs on one thread
// (the job always does; the tools get OMP_THREAD_LIMIT=1 and one job), so the figures compare
// the work and not the number of cores free on a shared machine. The rounds alternate
// (A B A B after a warm-up pair, --rounds=N, at least 5); the ratio is job time over tool time.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_Document.h"
#include "pdsdk.h"
#include "scan-ocr/ScanDocumentBuilder.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"

namespace {

const char kSourceFile[] = PELCARO_CORPUS_DIR "/004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr int kDpi = 300;

std::string Path(const QString& path) { return path.toStdString(); }

// The page images of a pdftoppm run in that folder, in page order.
QStringList Images(const QString& folder, const QString& suffix) {
    QStringList images;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.") + suffix}, QDir::Files, QDir::Name))
        images << file.absoluteFilePath();
    return images;
}

// The corpus pages as a scan: grey JPEG page images at 300 dpi in an image-only PDF.
bool MakeScannedPdf(const QString& folder, const QString& scannedPdf) {
    const QString prefix = folder + QStringLiteral("/page");
    if (!bench::RunProcess({"pdftoppm", "-r", std::to_string(kDpi), "-gray", "-jpeg", kSourceFile, Path(prefix)}))
        return false;
    std::vector<ScannedPage> pages;
    for (const QString& image : Images(folder, QStringLiteral("jpg"))) {
        ScannedPage page;
        page.path = image;
        const QSize size = QImageReader(image).size();
        page.widthPx = size.width();
        page.heightPx = size.height();
        page.dpi = kDpi;
        page.colorKind = ScannedPage::kGrey;
        page.fileSize = QFileInfo(image).size();
        pages.push_back(page);
    }
    const EngineDocumentHandle document = BuildScanDocument(pages).document;
    if (!document)
        return false;
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    return creator && creator->Attach(document.get(), 0) &&
           creator->SaveToFile(Path(scannedPdf).c_str(), nullptr, nullptr) == kSaveDone;
}

int PageCount(const QString& pdf) {
    EngineDocument document(PDSDK_NewDocument());
    return document && document->LoadFromFile(Path(pdf).c_str(), 0) == kLoadSuccess ? document->GetPageCount() : 0;
}

void PrintPagesPerSecond(const char* label, int pages, const bench::RatioFigures& figures) {
    if (!figures.complete)
        return;
    std::printf("  %s: job %.2f pages/s, tool %.2f pages/s (medians)\n", label, pages / figures.medianSecondsA,
                pages / figures.medianSecondsB);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rounds = bench::RoundsFromArguments(argc, argv);
    // Every process started below inherits it: each recogniser runs on one thread.
    setenv("OMP_THREAD_LIMIT", "1", 1);
    PDF_LoadSDK();
    QTemporaryDir work;
    const QString scanned = work.filePath(QStringLiteral("scanned.pdf"));
    const QString fixture = work.filePath(QStringLiteral("fixture"));
    QDir().mkpath(fixture);
    if (!work.isValid() || !MakeScannedPdf(fixture, scanned)) {
        std::printf("could not make the scanned pages from %s\n", kSourceFile);
        return 1;
    }
    // The tesseract command reads the images the scan was made of.
    const QString list = work.filePath(QStringLiteral("pages.txt"));
    QFile listFile(list);
    const QByteArray listed = Images(fixture, QStringLiteral("jpg")).join('\n').toUtf8() + '\n';
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(listed) < 0)
        return 1;
    listFile.close();
    const int pages = PageCount(scanned);
    std::printf("%d scanned pages at %d dpi from %s, %d rounds\n", pages, kDpi, kSourceFile, rounds);

    const QString jobOutput = work.filePath(QStringLiteral("job.pdf"));
    const auto job = [&] { return bench::RunProcess({PELCARO_BENCH_TASKS, "ocr", Path(scanned), Path(jobOutput)}); };
    const std::string tesseractBase = Path(work.filePath(QStringLiteral("tesseract")));
    const auto tesseract = [&] {
        return bench::RunProcess({"tesseract", Path(list), tesseractBase, "-l", "eng", "pdf"});
    };
    const std::string ocrmypdfOutput = Path(work.filePath(QStringLiteral("ocrmypdf.pdf")));
    const auto ocrmypdf = [&] {
        return bench::RunProcess({"ocrmypdf", "-q", "-j", "1", "-l", "eng", "--output-type", "pdf", "--optimize", "0",
                                  Path(scanned), ocrmypdfOutput});
    };

    PrintPagesPerSecond("tesseract", pages,
                        bench::CompareInterleaved("job / tesseract on the scan's JPEG pages",
                                                  bench::Kind::kWholeProcess, job, tesseract, rounds));
    PrintPagesPerSecond("ocrmypdf", pages,
                        bench::CompareInterleaved("job / ocrmypdf", bench::Kind::kWholeProcess, job, ocrmypdf, rounds));
    PDF_UnLoadSDK();
    return 0;
}
