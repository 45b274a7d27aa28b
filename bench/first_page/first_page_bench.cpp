// From opening a corpus file to its first page painted by the page view, and `mutool draw`
// of the same page at the same width in the same run, for scale (mutool's time includes
// starting its process), the two in turn. It draws offscreen, needing no display, and
// prints the minimum and median ratio of each file; --rounds=N sets how many pairs. The
// start of the whole program as a user sees it is measured by bench_app_start.
#include <QCoreApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/view/view_test_support.h"
#include "support/interleaved_ratio.h"
#include "support/process_run.h"
#include "view/CVktEdt_PDFView.h"

namespace {

constexpr std::array<const char*, 3> kFiles = {
    "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf",
    "003-pdflatex-image/pdflatex-image.pdf",
    "023-cmyk-image/cmyk-image.pdf",
};

std::string CorpusFile(size_t index) { return std::string(PELCARO_CORPUS_DIR "/") + kFiles[index]; }

// The page view's size; it opens at fit width, so the page is drawn kViewWidth minus the two
// side margins wide, and mutool draws it that wide too.
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 1100;
constexpr int kPageWidth = kViewWidth - 2 * 8;

bool OpenToFirstPagePainted(size_t index) {
    const QString path = QString::fromStdString(CorpusFile(index));
    view_test::QuietServices services;
    std::unique_ptr<CNorvantaDoc> document = view_test::OpenDocument(path, services);
    if (!document)
        return false;
    CVktEdt_PDFView view(document.get(), services.host);
    view.resize(kViewWidth, kViewHeight);
    view.OnInitialUpdate();
    view.grab();
    while (view.IsRendering())
        QCoreApplication::processEvents();
    return !view.grab().toImage().isNull();
}

bool MutoolDrawFirstPage(size_t index) {
    return bench::RunProcess(
        {"mutool", "draw", "-q", "-w", std::to_string(kPageWidth), "-F", "pnm", "-o", "/dev/null", CorpusFile(index), "1"});
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    // No display is needed: the view draws offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    view_test::StartQtEngineAndTheme();
    for (size_t i = 0; i < kFiles.size(); ++i)
        bench::CompareInterleaved(std::string("first page painted / mutool draw, ") + kFiles[i],
                                  [i] { return OpenToFirstPagePainted(i); }, [i] { return MutoolDrawFirstPage(i); },
                                  rounds);
    return 0;
}
