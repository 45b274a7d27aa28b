// The time from a key typed into a paragraph of the paragraph tool until the page view shows
// the page again with the edit, on the corpus page with the most text, beside MuPDF drawing
// the same page at the same width in this process (the least a repaint of the page costs,
// with the document kept open as the view keeps it). Each run of either side does kKeys of its
// work: the typing side types a letter and takes it back with Backspace in turn, so the
// paragraph stays the same from round to round. The two run in turn and the minimum and
// median of the ratio are printed; --rounds=N sets how many pairs. It draws offscreen and
// needs no display.
#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "IPDF_Paragraph.h"
#include "app/view/view_test_support.h"
#include "editing/EditContentModule.h"
#include "editing/EditParagraphTool.h"
#include "support/interleaved_ratio.h"
#include "support/mupdf_drawing.h"
#include "support/test_env.h"
#include "view/PdfView.h"

namespace {

constexpr char kDensePage[] = "026-latex-multicolumn/multicolumn.pdf";
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 1100;
// The page view opens at fit width: the page is drawn the view's width less its two margins.
constexpr int kPageWidth = kViewWidth - 2 * 8;
constexpr int kKeys = 10;

std::string CorpusFile() { return std::string(PELCARO_CORPUS_DIR "/") + kDensePage; }

class ViewServices final : public view_test::QuietServices {
public:
    PdfView* view = nullptr;
    PageItemInterface* PageItem(PdfDocument*, int index) override {
        return view && index >= 0 && index < view->PageItemCount() ? view->GetPageItem(index) : nullptr;
    }
};

// A page view on a copy of the dense page with the caret in its first paragraph.
class TypingSession {
public:
    bool Open() {
        const std::filesystem::path path = pelcaro_test::NewTempFolder("typing-bench") / "dense.pdf";
        pelcaro_test::CopyWritable(CorpusFile(), path);
        services_.host.InstallDefaultHandlers();
        module_.reset(CreateEditContentToolModule(nullptr, &services_.host));
        module_->Init();
        document_ = view_test::OpenDocument(QString::fromStdString(path.string()), services_);
        if (!document_)
            return false;
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        services_.view = view_.get();
        view_->resize(QSize(kViewWidth, kViewHeight));
        view_->OnInitialUpdate();
        ShowPage();
        services_.host.SetCurrentToolByName(EditParagraphTool::kName, 1);
        IPDF_LogicalStructAnalyser* analyser = view_->GetPageItem(0)->GetStructAnalyser();
        IPDF_Paragraph* paragraph = analyser && analyser->CountParagraphs() > 0 ? analyser->GetParagraph(0) : nullptr;
        if (!paragraph)
            return false;
        float top[2];
        float bottom[2];
        paragraph->GetCaretPoints(1, top, bottom);
        const IntPoint at = view_->GetPageItem(0)->PageToDevicePoint(FloatPoint{top[0], (top[1] + bottom[1]) / 2});
        Press(QEvent::MouseButtonPress, QPointF(at.x, at.y));
        Press(QEvent::MouseButtonRelease, QPointF(at.x, at.y));
        return true;
    }
    ~TypingSession() {
        if (document_)
            services_.host.FireDocClosing(document_.get());
    }

    // kKeys keys, each until the page is shown again with its edit.
    bool TypeAndShow() {
        for (int i = 0; i < kKeys; ++i) {
            const bool letter = i % 2 == 0;
            QKeyEvent key(QEvent::KeyPress, letter ? Qt::Key_E : Qt::Key_Backspace, Qt::NoModifier,
                          letter ? QStringLiteral("e") : QString(QChar(u'\b')));
            QCoreApplication::sendEvent(view_.get(), &key);
            ShowPage();
        }
        return true;
    }

private:
    void ShowPage() {
        view_->grab();
        while (view_->IsRendering())
            QCoreApplication::processEvents();
        view_->grab();
    }
    void Press(QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, at, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view_.get(), &event);
    }

    ViewServices services_;
    std::unique_ptr<ModuleInterface> module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
};

// The dense page drawn by MuPDF on a context of its own, the document kept open.
class MuPdfPage {
public:
    MuPdfPage() : open_(CorpusFile()), dpi_(open_.DpiForWidth(kPageWidth)) {}

    bool DrawAsOften() {
        for (int i = 0; i < kKeys; ++i)
            if (dpi_ <= 0 || !bench::MuPdfDrawPage(open_.Context(), open_.Document(), 0, dpi_))
                return false;
        return true;
    }

private:
    bench::MuPdfOpenDocument open_;
    float dpi_;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::RoundsFromArguments(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    view_test::StartQtEngineAndTheme();
    TypingSession session;
    if (!session.Open()) {
        std::printf("the dense corpus page %s does not open or has no paragraph\n", CorpusFile().c_str());
        return 1;
    }
    MuPdfPage mupdf;
    bench::CompareInterleaved(
        std::string("key typed to page shown / MuPDF drawing the page, ") + kDensePage, bench::Kind::kInProcess,
        [&session] { return session.TypeAndShow(); }, [&mupdf] { return mupdf.DrawAsOften(); }, rounds);
    return 0;
}
