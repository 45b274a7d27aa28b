/*
 * Connects the host's translation commands to the windows and jobs that carry them out. A
 * selection goes to the right panel or to a popup, depending on the host state. A whole document
 * goes through the settings dialog, is copied, and opens in a window of its own. Its plan waits in
 * plans_, keyed by the copy's engine document, until that window's view asks for its pass; the
 * pass then takes the plan over. The password and page range chosen in the dialog reach the worker
 * only through that plan.
 */
#include "translate-compare/translate/TranslationFeature.h"

#include <QFileInfo>
#include <QStringList>

#include "IPDF_Viewer.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/HostState.h"
#include "base/host/DocumentInterface.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "cloud/ServiceHub.h"
#include "dialogs/PromptDialog.h"
#include "document/PdfDocument.h"
#include "translate-compare/translate/AiTextActions.h"
#include "translate-compare/translate/TranslatePromptDialog.h"
#include "translate-compare/translate/TranslatePopupDialog.h"
#include "translate-compare/translate/TranslateSettingsDialog.h"
#include "translate-compare/translate/SelectionText.h"
#include "translate-compare/translate/TextActionInstall.h"
#include "translate-compare/translate/TranslateTexts.h"
#include "translate-compare/translate/TranslationPass.h"
#include "translate-compare/translate/TranslationResultView.h"
#include "ui/kit/ProgressWindow.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace translate {

namespace {

void Prompt(unsigned message, QWidget* parent) {
    PromptDialog::ShowNotice(translate_texts::TranslateText(translate_texts::kTranslatePdf),
                             translate_texts::TranslateText(message), parent);
}

// The document's file, or empty for a document that lives in memory only.
QString FileOf(DocumentInterface& document) {
    // A path alone is not enough: it must name an existing file, because the copy and the worker
    // both read the source from disk again.
    const char16_t* path = document.GetPathName();
    const QString file = path ? QString::fromUtf16(path) : QString();
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

// The translation page of the right panel of the view's document window; null until that
// panel was made.
TranslationResultView* TranslationPageOf(PdfView& view) {
    QWidget* window = view.parentWidget();
    return window ? window->findChild<TranslationResultView*>() : nullptr;
}

}  // namespace

// The workflows handed to the host capture this object, so they are valid only as long as it
// lives.
TranslationFeature::TranslationFeature(AppHostCore& host, ServiceHub& hub) : host_(host), hub_(hub) {
    InstallTextActions(hub, host);
    TranslationWorkflows workflows;
    workflows.translateSelection = [this](PageViewItem* item, int mode) { TranslateSelection(item, mode); };
    workflows.translateDocument = [this](PdfView& view) { TranslateDocument(view); };
    workflows.startTranslationPass = [this](PdfView& view) { StartTranslationPass(view); };
    host.SetTranslationWorkflows(std::move(workflows));
}

// Replaces the workflows with empty ones, so that the host keeps no callbacks into a destroyed
// object.
TranslationFeature::~TranslationFeature() { host_.SetTranslationWorkflows({}); }

void TranslationFeature::TranslateSelection(PageViewItem* item, int mode) {
    ViewHost* viewHost = item ? item->GetViewHost() : nullptr;
    PdfView* view = viewHost ? viewHost->GetView() : nullptr;
    // The null tests come first because the rights check needs both the item's document and the
    // view; a missing link in the chain ends the command quietly.
    if (!view || !EnsureDocumentRight(item->GetDocument(), DocumentRight::Copy, view))
        return;
    // The tip is marked as shown however it was closed, as the result of exec is not looked at.
    if (TranslatePromptDialog::Wanted()) {
        TranslatePromptDialog tip(view->window());
        tip.exec();
        TranslatePromptDialog::MarkShown();
    }
    if (host_.GetHostState() & host_state::kTranslationMode) {
        TranslationResultView* page = TranslationPageOf(*view);
        // In translation mode there is no fallback to the popup: without a visible translation
        // page the command does nothing.
        if (!page || !page->parentWidget()->isVisible())
            return;
        const std::vector<QString> lines = CollectSelectedLines(*item);
        view->ShowRightPanel(true, right_panel::kTranslation);
        page->SetSourceText(item, QStringList(lines.begin(), lines.end()).join(QStringLiteral("\r\n")));
        return;
    }
    TranslatePopupDialog popup(host_, item, hub_.GetTextActionService(), requests_, view->window());
    // The view is the context object, so the connection ends with it. Queued delivery shows the
    // error from the event loop, after the popup's signal has returned, rather than inside the
    // emission.
    QObject::connect(
        &popup, &TranslatePopupDialog::RequestFailed, view,
        [view](const QString& error) { ShowAiError(error, view->window()); }, Qt::QueuedConnection);
    // Centred over the page view.
    popup.SetTextMode(mode);
    // The centre is converted to screen coordinates, then moved by half the popup's size: a popup
    // 400 wide starts 200 left of the centre.
    popup.move(view->mapToGlobal(view->rect().center()) - QPoint(popup.width() / 2, popup.height() / 2));
    popup.Start();
    popup.exec();
}

void TranslationFeature::TranslateDocument(PdfView& view) {
    DocumentInterface* document = view.Document();
    QWidget* parent = view.window();
    if (!document || !document->GetPDFDocument())
        return;
    if (view.IsTranslationResult()) {
        Prompt(translate_texts::kAlreadyTranslated, parent);
        return;
    }
    const QString file = FileOf(*document);
    if (file.isEmpty()) {
        Prompt(translate_texts::kMemoryDocument, parent);
        return;
    }
    // The pages' text goes to the service: the document must allow copying it.
    if (!EnsureDocumentRight(document, DocumentRight::Copy, &view))
        return;
    TranslateSettingsDialog settings(parent);
    settings.SetSourceFile(file, document->GetPageCount());
    if (settings.exec() != QDialog::Accepted)
        return;
    QByteArray password = settings.SourcePassword();
    // The dialog holds a password only for another chosen file. For the open document the one it
    // was opened with is used, since the copy and the worker each load the file anew.
    if (settings.SourcePath() == file)
        if (const auto* own = dynamic_cast<const PdfDocument*>(document); own && own->HasCurrentPassword())
            password = own->CurrentPassword();
    const int layout = settings.GetOutputMode();
    EngineDocument copy;
    {
        ProgressWindow progress(parent, LoadLangString(strings::kCross));
        // The range matches the step callback, which counts finished pages from 1 to the total.
        // The callback comes only from the bilingual interleave; the other layout has no steps to
        // show.
        progress.SetRange(0, settings.PageCount(), 1);
        copy = MakeTranslationCopy(settings.SourcePath(), password, layout, [&progress](int done, int) {
            progress.SetPos(done);
            // Handling messages between pages lets the window repaint and a click on its cancel
            // button arrive before the next line asks for it.
            progress.PumpMessages(true);
            return !progress.IsCancelled();
        });
    }
    // A cancelled interleave and a file that could not be opened both end here, without a message.
    if (!copy)
        return;
    // The open document's right to copy was checked before the dialog. Another file can be checked
    // only now that it has been loaded.
    if (settings.SourcePath() != file && !HasEngineDocumentRight(copy.get(), DocumentRight::Copy)) {
        Prompt(strings::kProtectedDocument, parent);
        return;
    }
    PassPlan plan;
    plan.sourcePath = settings.SourcePath();
    plan.password = password;
    plan.languageKey = settings.TargetLanguage();
    plan.layout = layout;
    plan.pages = PassPages(layout, settings.PageCount(), settings.FirstPage(), settings.LastPage());
    // The plan is stored before the window opens, so that a view asking for its pass while
    // OpenDocumentWindow still runs finds it.
    plans_[copy.get()] = std::move(plan);
    // The plain pointer is kept because release() empties the handle, and the key is still needed
    // if opening fails.
    IPDF_Document* opened = copy.get();
    const QString title = TranslatedTitle(QFileInfo(settings.SourcePath()).fileName());
    // Without a window no view will collect the plan, so it is removed. A stale key could
    // otherwise match a later document at the same address.
    if (!host_.OpenDocumentWindow(copy.release(), reinterpret_cast<const char16_t*>(title.utf16()), layout))
        plans_.erase(opened);
}

void TranslationFeature::StartTranslationPass(PdfView& view) {
    DocumentInterface* document = view.Document();
    const auto plan = document ? plans_.find(document->GetPDFDocument()) : plans_.end();
    // A document with no plan waiting, such as one opened normally or one whose pass was already
    // started, is left alone.
    if (plan == plans_.end())
        return;
    // The plan is moved out before its entry is erased, so a second call for the same view cannot
    // start a second pass.
    PassPlan taken = std::move(plan->second);
    plans_.erase(plan);
    if (taken.layout == kBilingualLayout)
        view.SetDisplayMode(kLayoutContinuousFacing, 2);
    // The pass makes the view its QObject parent, so it is deleted with the view and needs no
    // owner here.
    auto* pass = new TranslationPass(view, std::move(taken), hub_.GetTextActionService(), host_.GetFontList());
    QWidget* parent = view.window();
    QObject::connect(pass, &TranslationPass::Finished, &view,
                     [parent](bool, const QString& error) { ShowAiError(error, parent); });
    pass->Start();
}

}  // namespace translate
