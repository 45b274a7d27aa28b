// CVktEdt_PDFView: side-by-side reading. The picker chooses the two files; the new document
// is made in memory under a progress window that can cancel it, and opens in a tab of its own
// that shows two pages per row.
#include <memory>

#include "IPDF_Viewer.h"
#include "base/host/AppHostCore.h"
#include "base/host/iVktEdt_Document.h"
#include "dialogs/CVktEdt_PromptDlg.h"
#include "document/CNorvantaDoc.h"
#include "dialogs/DialogLook.h"
#include "ui/kit/CVktEdt_ProgressWnd.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewItem.h"
#include "view/side-by-side/CCrossReadingDlg.h"
#include "view/side-by-side/CrossReadingBuild.h"

namespace {

constexpr char16_t kProgressTitle[] = u"Cross";
constexpr char16_t kProgressText[] = u"Progress";

// The progress window of the page copying, made when the copying begins.
class CrossReadingProgressWindow final : public CrossReadingProgress {
public:
    explicit CrossReadingProgressWindow(QWidget* owner) : owner_(owner) {}

    void Begin(int count) override {
        window_ = std::make_unique<CVktEdt_ProgressWnd>(owner_, QString::fromUtf16(kProgressTitle));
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
    std::unique_ptr<CVktEdt_ProgressWnd> window_;
};

// The page view of a document just opened in a window of its own; null while it has none.
CVktEdt_PDFView* PageViewOf(iVktEdt_Document* document) {
    auto* page = dynamic_cast<PageViewItem*>(document ? document->GetPageObject(0) : nullptr);
    iVktEdt_ViewHost* host = page ? page->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

}  // namespace

void CVktEdt_PDFView::OnCrossReading() {
    CCrossReadingDlg picker(window());
    const char16_t* path = document_ ? document_->GetPathName() : nullptr;
    auto* active = dynamic_cast<CNorvantaDoc*>(document_);
    QByteArray password = active ? active->CurrentPassword() : QByteArray();
    picker.StartWithDocument(path ? QString::fromUtf16(path) : QString(), password);
    password.fill('\0');
    if (picker.DoModal() != kAnswerOk)
        return;
    const CrossReadingSide left = picker.File(CCrossReadingDlg::Side::Left);
    const CrossReadingSide right = picker.File(CCrossReadingDlg::Side::Right);

    CrossReadingResult result;
    {
        // The progress window blocks every other window while it lives: it goes before
        // anything is said or opened.
        CrossReadingProgressWindow progress(window());
        result = BuildCrossReadingDocument(left, right, progress);
    }
    if (result.end != CrossReadingResult::End::Built) {
        if (!result.problem.isEmpty())
            CVktEdt_PromptDlg(QString(), result.problem, window()).DoModal();
        return;
    }
    const std::u16string tab = CrossReadingTabText(left.path, right.path).toStdU16String();
    // The window takes the document over; without a window it is released here.
    iVktEdt_Document* opened = host_.OpenDocumentWindow(result.document.get(), tab.c_str(), 0);
    if (!opened)
        return;
    result.document.release();
    if (CVktEdt_PDFView* view = PageViewOf(opened))
        view->SetDisplayMode(kLayoutContinuousFacing, 2);
}
