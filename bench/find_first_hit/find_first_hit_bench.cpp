// The find bar on a document of 2000 pages (a four-page corpus file 500 times over), kept
// open in a page view, beside MuPDF in this process with the same file kept open:
// - Enter in the bar until the first hit is shown (the view painted with it) / MuPDF
//   searching the first page and drawing it at the view's width;
// - Enter until the bar tells how many hits the document has / MuPDF searching every page.
// Each run types the word afresh, so every Enter starts a new search. The two sides run in
// turn and the minimum and median of the ratio are printed; --rounds=N sets how many pairs.
// It draws offscreen and needs no display.
#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/view/view_test_support.h"
#include "support/interleaved_ratio.h"
#include "support/mupdf_drawing.h"
#include "support/process_run.h"
#include "support/test_env.h"
#include "ui/kit/SkinnedEdit.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/findbar/FindBarDialog.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr int kCopies = 500;
constexpr char kWord[] = "Kjift";
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 1100;
// The page view opens at fit width: the page is drawn the view's width less its two margins.
constexpr int kPageWidth = kViewWidth - 2 * 8;
constexpr int kMaxHits = 64;

std::string LongFile() {
    const std::filesystem::path file = pelcaro_test::NewTempFolder("find-bench") / "long.pdf";
    const std::string source = std::string(PELCARO_CORPUS_DIR "/") + kFourPages;
    std::vector<std::string> arguments{"qpdf", "--empty", "--pages"};
    for (int i = 0; i < kCopies; ++i) {
        arguments.push_back(source);
        arguments.push_back("1-z");
    }
    arguments.insert(arguments.end(), {"--", file.string()});
    return bench::RunQpdf(std::move(arguments)) ? file.string() : std::string();
}

class FindSession {
public:
    bool Open(const std::string& path) {
        document_ = view_test::OpenDocument(QString::fromStdString(path), services_);
        if (!document_)
            return false;
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        view_->resize(QSize(kViewWidth, kViewHeight));
        view_->show();
        view_->OnInitialUpdate();
        ShowView();
        if (!view_->OnCommand(view_commands::kEditFind) || !view_->FindBar())
            return false;
        bar_ = view_->FindBar();
        return true;
    }
    ~FindSession() {
        if (document_)
            services_.host.FireDocClosing(document_.get());
    }

    // Enter until the view shows the first hit.
    bool FirstHit() {
        Enter();
        ShowView();
        return bar_->PositionText().contains(QStringLiteral("page 1")) ||
               bar_->PositionText().startsWith(QStringLiteral("Page 1"));
    }

    // Enter until the bar tells the document's count.
    bool Counted() {
        Enter();
        // The thread sleeps until the count's worker hands something on, as a user's does.
        while (bar_->PositionText().contains(QStringLiteral("searching")))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return bar_->PositionText().startsWith(QStringLiteral("1 of "));
    }

private:
    void Enter() {
        bar_->TextBox()->clear();
        bar_->TextBox()->setText(QString::fromLatin1(kWord));
        bar_->ShowAt(0);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(bar_->TextBox(), &key);
    }
    void ShowView() {
        view_->grab();
        while (view_->IsRendering())
            QCoreApplication::processEvents();
        view_->grab();
    }

    view_test::QuietServices services_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    FindBarDialog* bar_ = nullptr;
};

// The same file searched by MuPDF on a context of its own, the document kept open.
class MuPdfSearch {
public:
    explicit MuPdfSearch(const std::string& path) : open_(path), dpi_(open_.DpiForWidth(kPageWidth)) {}

    bool FirstHit() {
        return Hits(0) > 0 && dpi_ > 0 && bench::MuPdfDrawPage(open_.Context(), open_.Document(), 0, dpi_);
    }

    bool EveryPage() {
        int total = 0;
        for (int index = 0; index < open_.PageCount(); ++index) {
            const int hits = Hits(index);
            if (hits < 0)
                return false;
            total += hits;
        }
        return total > 0;
    }

private:
    // The hits on the page; -1 when MuPDF threw.
    int Hits(int index) {
        fz_context* ctx = open_.Context();
        fz_quad quads[kMaxHits];
        int found = 0;
        const bool ok = bench::MuPdfTry(
            ctx, [&] { found = fz_search_page_number(ctx, open_.Document(), index, kWord, nullptr, quads, kMaxHits); });
        return ok ? found : -1;
    }

    bench::MuPdfOpenDocument open_;
    float dpi_;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    view_test::StartQtEngineAndTheme();
    const std::string path = LongFile();
    FindSession session;
    if (path.empty() || !session.Open(path)) {
        std::printf("the %d-page file made from %s does not open\n", 4 * kCopies, kFourPages);
        return 1;
    }
    MuPdfSearch mupdf(path);
    bench::CompareInterleaved(
        "Enter to first hit shown / MuPDF searching and drawing page 1, 2000 pages", bench::Kind::kInProcess,
        [&session] { return session.FirstHit(); }, [&mupdf] { return mupdf.FirstHit(); }, rounds);
    bench::CompareInterleaved(
        "Enter to every hit counted / MuPDF searching every page, 2000 pages", bench::Kind::kInProcess,
        [&session] { return session.Counted(); }, [&mupdf] { return mupdf.EveryPage(); }, rounds);
    return 0;
}
