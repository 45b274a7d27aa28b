// TranslationPass: the translation of a translated copy's pages, page by page, while its tab
// shows a spinner over every page still pending and the failure text on a page that failed.
// A worker opens the source file itself, builds each page's request from its own copy and
// waits for the answer; the answer is written into the tab's page on the user-interface
// thread. Closing the tab aborts the request under way and waits for the worker.
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <set>

#include "base/jobs/BackgroundJob.h"
#include "translate-compare/translate/TranslationCopy.h"

class FontList;
class PdfView;
class IPDF_Font;
class ITextActionService;

namespace translate {

// Paints the pass's state over the page view; lets every click through.
class PassOverlay : public QWidget {
public:
    explicit PassOverlay(PdfView& view);
    void SetPending(std::set<int> pages) { pending_ = std::move(pages); }
    void Done(int page) { pending_.erase(page); }
    void Failed(int page) { failed_ = page; }
    const std::set<int>& Pending() const { return pending_; }
    int FailedPage() const { return failed_; }
    void Turn();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PdfView& view_;
    std::set<int> pending_;
    int failed_ = -1;
    int angle_ = 0;
};

class TranslationPass : public QObject {
    Q_OBJECT
public:
    // The name of the pass's thread, as the system lists it.
    static constexpr char kThreadName[] = "translate-pass";

    // The pass belongs to the view: it goes with it.
    TranslationPass(PdfView& view, PassPlan plan, ITextActionService* service, const FontList* fonts);
    ~TranslationPass() override;

    void Start();
    bool IsRunning() const { return running_; }
    const PassOverlay* Overlay() const { return overlay_; }

signals:
    // The pass ended: every page was written, one failed (with its text), or it was stopped.
    void Finished(bool allWritten, const QString& errorText);

private:
    void Work(const BackgroundJob::Control& control);
    void OnPage(int outputIndex, bool ok, const QString& answer, const QString& error);
    void OnEnd();

    PdfView& view_;
    PassPlan plan_;
    ITextActionService* service_;
    const FontList* fonts_;
    IPDF_Font* font_ = nullptr;
    PassOverlay* overlay_;
    QTimer spinner_;
    bool running_ = false;
    bool failed_ = false;
    QString error_;
    // Last, so that it goes first: closing the tab aborts the request under way and waits.
    BackgroundJob job_{kThreadName};
};

}  // namespace translate
