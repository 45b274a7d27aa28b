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

#include "app/view/view_test_support.h"
#include "support/interleaved_ratio.h"
#include "support/mupdf_drawing.h"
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
constexpr float kPointsPerInch = 72;
constexpr int kMaxHits = 64;

std::string LongFile() {
    const std::filesystem::path file = pelcaro_test::NewTempFolder("find-bench") / "long.pdf";
    const std::string source = std::string(PELCARO_CORPUS_DIR "/") + kFourPages;
    std::string command = "qpdf --empty --pages";
    for (int i = 0; i < kCopies; ++i)
        command += " '" + source + "' 1-z";
    command += " -- '" + file.string() + "'";
    return pelcaro_test::RunCommand(command) == 0 ? file.string() : std::string();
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
        while (bar_->PositionText().contains(QStringLiteral("searching")))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
    explicit MuPdfSearch(const std::string& path) : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {
        fz_page* page = nullptr;
        float width = 0;
        bench::MuPdfTry(ctx_, [&] {
            fz_register_document_handlers(ctx_);
            document_ = fz_open_document(ctx_, path.c_str());
            pages_ = fz_count_pages(ctx_, document_);
            page = fz_load_page(ctx_, document_, 0);
            const fz_rect bounds = fz_bound_page(ctx_, page);
            width = bounds.x1 - bounds.x0;
        });
        fz_drop_page(ctx_, page);
        dpi_ = width > 0 ? kPageWidth * kPointsPerInch / width : 0;
    }
    ~MuPdfSearch() {
        fz_drop_document(ctx_, document_);
        fz_drop_context(ctx_);
    }
    MuPdfSearch(const MuPdfSearch&) = delete;
    MuPdfSearch& operator=(const MuPdfSearch&) = delete;

    bool FirstHit() { return Hits(0) > 0 && dpi_ > 0 && bench::MuPdfDrawPage(ctx_, document_, 0, dpi_); }

    bool EveryPage() {
        int total = 0;
        for (int index = 0; index < pages_; ++index) {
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
        fz_quad quads[kMaxHits];
        int found = 0;
        const bool ok = bench::MuPdfTry(
            ctx_, [&] { found = fz_search_page_number(ctx_, document_, index, kWord, nullptr, quads, kMaxHits); });
        return ok ? found : -1;
    }

    fz_context* ctx_;
    fz_document* document_ = nullptr;
    int pages_ = 0;
    float dpi_ = 0;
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
