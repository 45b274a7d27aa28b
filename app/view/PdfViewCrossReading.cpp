// PdfView: side-by-side reading. The picker chooses the two files; the new document
// is made in memory under a progress window that can cancel it, and opens in a tab of its own
// that shows two pages per row.
#include <memory>

#include "IPDF_Viewer.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "dialogs/PromptDialog.h"
#include "document/PdfDocument.h"
#include "dialogs/DialogLook.h"
#include "ui/kit/ProgressWindow.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/side-by-side/CrossReadingDialog.h"
#include "view/side-by-side/CrossReadingBuild.h"

namespace {

constexpr char16_t kProgressTitle[] = u"Cross";
constexpr char16_t kProgressText[] = u"Progress";

// The progress window of the page copying, made when the copying begins.
class CrossReadingProgressWindow final : public CrossReadingProgress {
public:
    explicit CrossReadingProgressWindow(QWidget* owner) : owner_(owner) {}

    void Begin(int count) override {
        window_ = std::make_unique<ProgressWindow>(owner_, QString::fromUtf16(kProgressTitle));
        window_->SetRange(0, count, 1);
        window_->SetText(QString::fromUtf16(kProgressTitle));
        window_->GoModal(QString::fromUtf16(kProgressText), false);
    }
    void SetPos(int position) override {
        if (!window_)
            return;
        window_->SetPos(position);
        window_->PumpMessages(true);
    }
    bool IsCancelled() override { return window_ && window_->IsCancelled(); }

private:
    QWidget* owner_;
    std::unique_ptr<ProgressWindow> window_;
};

// The page view of a document just opened in a window of its own; null while it has none.
PdfView* PageViewOf(DocumentInterface* document) {
    auto* page = dynamic_cast<PageViewItem*>(document ? document->GetPageObject(0) : nullptr);
    ViewHost* host = page ? page->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

}  // namespace

void PdfView::OnCrossReading() {
    CrossReadingDialog picker(window());
    const char16_t* path = document_ ? document_->GetPathName() : nullptr;
    auto* active = dynamic_cast<PdfDocument*>(document_);
    QByteArray password = active ? active->CurrentPassword() : QByteArray();
    picker.StartWithDocument(path ? QString::fromUtf16(path) : QString(), password);
    password.fill('\0');
    if (picker.DoModal() != kAnswerOk)
        return;
    const CrossReadingSide left = picker.File(CrossReadingDialog::Side::Left);
    const CrossReadingSide right = picker.File(CrossReadingDialog::Side::Right);

    CrossReadingResult result;
    {
        // The progress window blocks every other window while it lives: it goes before
        // anything is said or opened.
        CrossReadingProgressWindow progress(window());
        result = BuildCrossReadingDocument(left, right, progress);
    }
    if (result.end != CrossReadingResult::End::Built) {
        if (!result.problem.isEmpty())
            PromptDialog(QString(), result.problem, window()).DoModal();
        return;
    }
    const std::u16string tab = CrossReadingTabText(left.path, right.path).toStdU16String();
    // The window takes the document over; without a window it is released here.
    DocumentInterface* opened = host_.OpenDocumentWindow(result.document.get(), tab.c_str(), 0);
    if (!opened)
        return;
    result.document.release();
    if (PdfView* view = PageViewOf(opened))
        view->SetDisplayMode(kLayoutContinuousFacing, 2);
}
