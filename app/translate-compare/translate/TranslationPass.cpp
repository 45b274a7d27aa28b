/*
 * Translates the planned pages of an opened copy one after another and shows the progress over its
 * view. Start launches a background job in which Work reads each page from its own copy of the
 * source, asks the service, and posts the answer back. OnPage writes the answer into the shown
 * document, and OnEnd closes the pass with the Finished signal. PassOverlay, a child of the view,
 * covers the pages still pending and marks a failed one. The first failure or a cancel ends the
 * loop, leaving later pages pending.
 */
#include "translate-compare/translate/TranslationPass.h"

#include <QEvent>
#include <QPainter>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_Paragraph.h"
#include "base/host/DocumentInterface.h"
#include "cloud/HttpRequest.h"
#include "cloud/ITextActionService.h"
#include "translate-compare/translate/InPlaceTranslation.h"
#include "translate-compare/translate/TranslationWindowParts.h"
#include "translate-compare/translate/TranslateTexts.h"
#include "ui/ThemeManager.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"

namespace translate {

namespace {

constexpr int kSpinnerPeriodMs = 100;
constexpr int kSpinnerSide = 40;

}  // namespace

PassOverlay::PassOverlay(PdfView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("TranslationPassOverlay"));
    // Mouse input passes through to the view, so the user can scroll and click while pages are
    // being translated.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view.rect());
    view.installEventFilter(this);
    show();
}

void PassOverlay::Turn() {
    // Steps of 10 degrees at 100 ms give a full turn in 3.6 seconds; 350 is followed by 0.
    angle_ = (angle_ + 10) % 360;
    update();
}

bool PassOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize)
        setGeometry(view_.rect());
    if (watched == &view_ && event->type() == QEvent::Paint)
        update();
    // The events are only observed: false lets the view handle them as usual.
    return false;
}

void PassOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int index : pending_) {
        // Items and their rectangles are asked for at each paint, so the marks follow scrolling
        // and zooming; a page without an item is skipped.
        PageViewItem* item = view_.PeekPageItem(index);
        if (!item)
            continue;
        const IntRect r = item->GetRect(1);
        const QRect page(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (!page.intersects(rect()))
            continue;
        painter.fillRect(page, QColor(255, 255, 255, 140));
        // The failed page keeps its pale cover but gets no spinner; its message is drawn after the
        // loop, on top.
        if (index == failed_)
            continue;
        DrawSpinner(
            painter,
            QRect(page.center() - QPoint(kSpinnerSide / 2, kSpinnerSide / 2), QSize(kSpinnerSide, kSpinnerSide)),
            angle_);
    }
    if (PageViewItem* item = failed_ >= 0 ? view_.PeekPageItem(failed_) : nullptr) {
        const IntRect r = item->GetRect(1);
        const QRect page(r.left, r.top, r.right - r.left, r.bottom - r.top);
        painter.setPen(QColor(200, 40, 40));
        QFont font = painter.font();
        font.setPointSizeF(12);
        painter.setFont(font);
        painter.drawText(page, Qt::AlignCenter | Qt::TextWordWrap,
                         translate_texts::TranslateText(translate_texts::kPageTranslationFailed));
    }
}

// Both the pass and its overlay are children of the view. The overlay works with output indexes,
// the page numbers of the shown copy, not those of the source.
TranslationPass::TranslationPass(PdfView& view, PassPlan plan, ITextActionService* service, const FontList* fonts)
    : QObject(&view), view_(view), plan_(std::move(plan)), service_(service), fonts_(fonts),
      overlay_(new PassOverlay(view)) {
    std::set<int> pending;
    for (const PassPage& page : plan_.pages)
        pending.insert(page.outputIndex);
    overlay_->SetPending(std::move(pending));
    spinner_.setInterval(kSpinnerPeriodMs);
    connect(&spinner_, &QTimer::timeout, overlay_, &PassOverlay::Turn);
}

TranslationPass::~TranslationPass() = default;

void TranslationPass::Start() {
    // A pass without pages returns here and never emits Finished.
    if (running_ || plan_.pages.empty())
        return;
    running_ = true;
    spinner_.start();
    job_.Start(this, [this](const BackgroundJob::Control& control) { Work(control); });
}

void TranslationPass::Work(const BackgroundJob::Control& control) {
    // Closing the tab aborts the request under way rather than waiting for its answer.
    const cloud::ThreadAbortScope abortOnClose([&control] { return control.IsCancelled(); });
    // The worker's own copy of the source: the tab's document stays the user-interface
    // thread's.
    EngineDocument source = service_ ? OpenSource(plan_.sourcePath, plan_.password) : nullptr;
    for (const PassPage& page : plan_.pages) {
        // The source is also null when there is no service, so this test guards the service call
        // below as well.
        if (control.IsCancelled() || !source)
            break;
        QString request;
        if (EngineHandle<IPDF_Page> sourcePage{source->LoadPage(page.sourceIndex)})
            request = BuildPageRequestOf(*sourcePage);
        QString answer;
        QString error;
        bool ok = true;
        // A page that yields no request text is not sent: it stays ok with an empty answer, and
        // OnPage marks it done without changing it.
        if (!request.isEmpty())
            ok = service_->RunAiTextOperation(ITextActionService::kAiTextKind, 0, plan_.languageKey, request, answer,
                                              AiTextTranslateDocument, &error) != 0;
        // An answer that arrives after a cancel is dropped, not posted.
        if (control.IsCancelled())
            break;
        const int index = page.outputIndex;
        // The values are captured by copy, because the posted call may run when the worker is
        // already on its next page.
        control.Post([this, index, ok, answer, error] { OnPage(index, ok, answer, error); });
        if (!ok)
            break;
    }
    control.Post([this] { OnEnd(); });
}

void TranslationPass::OnPage(int outputIndex, bool ok, const QString& answer, const QString& error) {
    if (!ok) {
        failed_ = true;
        error_ = error;
        overlay_->Failed(outputIndex);
        overlay_->update();
        return;
    }
    // The page is looked up only now, on arrival. If it or the document is gone, or the answer is
    // empty, nothing is written, yet the page still counts as done.
    PageViewItem* item = view_.GetPageItem(outputIndex);
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    DocumentInterface* document = view_.Document();
    if (page && !answer.isEmpty() && document && document->GetPDFDocument()) {
        // The font is added to the document with the first answer and reused for the later pages.
        if (!font_)
            font_ = AddTranslationFont(*document->GetPDFDocument(), fonts_, plan_.languageKey);
        // The analyser works on the parsed content, so parsing must come first.
        if (!page->IsParsed())
            page->ParseContent();
        EngineHandle<IPDF_LogicalStructAnalyser> analyser(PDSDK_CreateLogicalStructAnalyser());
        // The document counts as modified only if at least one paragraph was really written.
        if (font_ && analyser && analyser->Analyse(page) == 1 &&
            WriteTranslatedParagraphs(*page, *analyser, answer, *font_) > 0)
            document->SetModified(1);
        // The item's analysis and text date from before the rewrite, so both are renewed for
        // selection and search to match the page.
        item->DropStructAnalyser();
        item->ReloadPageText();
    }
    overlay_->Done(outputIndex);
    view_.RefreshViewer();
    view_.update();
    overlay_->update();
}

void TranslationPass::OnEnd() {
    // Waits for the worker to finish before running_ is cleared, so that a new Start cannot
    // overlap the old job.
    job_.Wait();
    running_ = false;
    spinner_.stop();
    overlay_->update();
    // Success needs both no failure and no page left pending. A source that could not be opened
    // therefore reports false, with an empty error text.
    emit Finished(!failed_ && overlay_->Pending().empty(), error_);
}

}  // namespace translate
