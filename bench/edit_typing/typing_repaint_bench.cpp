// The time from a key typed into a paragraph of the paragraph tool to the page view painted
// again, on the corpus page with the most text. Run with --benchmark_filter=TypingRepaint.
#include <benchmark/benchmark.h>

#include <QKeyEvent>

#include <filesystem>
#include <memory>

#include "IPDF_Paragraph.h"
#include "app/view/view_test_support.h"
#include "editing/EditContentModule.h"
#include "editing/EditParaTool.h"
#include "support/test_env.h"
#include "view/CVktEdt_PDFView.h"

namespace {

constexpr char kDensePage[] = "026-latex-multicolumn/multicolumn.pdf";

class ViewServices final : public view_test::QuietServices {
public:
    CVktEdt_PDFView* view = nullptr;
    iVktEdt_PageItem* PageItem(CNorvantaDoc*, int index) override {
        return view && index >= 0 && index < view->PageItemCount() ? view->GetPageItem(index) : nullptr;
    }
};

void TypingRepaint(benchmark::State& state) {
    view_test::StartQtEngineAndTheme();
    const std::filesystem::path path = pelcaro_test::NewTempFolder("typing-bench") / "dense.pdf";
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kDensePage, path);
    ViewServices services;
    services.host.InstallDefaultHandlers();
    std::unique_ptr<iVktEdt_Module> module(CreateEditContentToolModule(nullptr, &services.host));
    module->Init();
    std::unique_ptr<CNorvantaDoc> document = view_test::OpenDocument(QString::fromStdString(path.string()), services);
    if (!document) {
        state.SkipWithError("the corpus page does not open");
        return;
    }
    CVktEdt_PDFView view(document.get(), services.host);
    services.view = &view;
    view.resize(QSize(900, 1100));
    view.OnInitialUpdate();
    view.grab();
    services.host.SetCurrentToolByName(CVktEdt_EditParaTool::kName, 1);
    IPDF_LogicalStructAnalyser* analyser = view.GetPageItem(0)->GetStructAnalyser();
    IPDF_Paragraph* paragraph = analyser && analyser->CountParagraphs() > 0 ? analyser->GetParagraph(0) : nullptr;
    if (!paragraph) {
        state.SkipWithError("the page has no paragraph");
        return;
    }
    float top[2];
    float bottom[2];
    paragraph->GetCaretPoints(1, top, bottom);
    const IntPoint at = view.GetPageItem(0)->PageToDevicePoint(FloatPoint{top[0], (top[1] + bottom[1]) / 2});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at.x, at.y), QPointF(at.x, at.y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at.x, at.y), QPointF(at.x, at.y), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
        QCoreApplication::sendEvent(&view, &key);
        view.grab();
    }
    services.host.FireDocClosing(document.get());
}

BENCHMARK(TypingRepaint)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
