// What the page view keeps in memory over a long file: the resident size of this process
// right after the 117-page corpus file is opened and its first page painted, after paging
// through it to its last page (each page rendered to the end, as a reader turning pages), and
// after 15 seconds of idle time with events running, as in the program. The ratio of the last
// figure to the first is what a reader who paged through the file and paused finds. The
// program draws offscreen; HOME and the XDG folders point into a private temporary folder.
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "IPDF_Document.h"
#include "app/view/view_test_support.h"
#include "support/test_env.h"
#include "view/CVktEdt_PDFView.h"

namespace {

constexpr char kFile[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 1100;
constexpr int kIdleSeconds = 15;

// The resident size of this process in megabytes; negative when it cannot be read.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;  // kilobytes
    }
    return -1;
}

void RunEventsFor(int seconds) {
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const pelcaro_test::TestEnvironment environment;
    view_test::StartQtEngineAndTheme();
    view_test::QuietServices services;
    services.host.InstallDefaultHandlers();
    std::unique_ptr<CNorvantaDoc> document =
        view_test::OpenDocument(QString(PELCARO_CORPUS_DIR "/") + kFile, services);
    if (!document) {
        std::fprintf(stderr, "%s does not open\n", kFile);
        return 1;
    }
    auto view = std::make_unique<CVktEdt_PDFView>(document.get(), services.host);
    view->resize(kViewWidth, kViewHeight);
    view->OnInitialUpdate();
    view_test::RenderToTheEnd(*view);
    const double opened = ResidentMegabytes();

    const int pages = document->GetPDFDocument()->GetPageCount();
    for (int page = 0; page < pages; ++page) {
        view->GoToPage(page, 1);
        view_test::RenderToTheEnd(*view);
    }
    const double paged = ResidentMegabytes();
    RunEventsFor(kIdleSeconds);
    const double idle = ResidentMegabytes();

    std::printf("%s (%d pages), resident MB: opened %.1f, paged to the end %.1f, after %d s idle %.1f\n", kFile,
                pages, opened, paged, kIdleSeconds, idle);
    std::printf("idle / opened %.2f, paged / opened %.2f\n", idle / opened, paged / opened);
    view.reset();
    document.reset();
    return 0;
}
