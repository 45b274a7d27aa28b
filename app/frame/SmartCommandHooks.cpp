#include "frame/SmartCommandHooks.h"

#include <QPointer>

#include "IPDF_Document.h"
#include "ai/commands/AiCommandHooks.h"
#include "ai/smart-command/SmartCommandDialog.h"
#include "base/fonts/FontList.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "batch/BatchDialogOpeners.h"
#include "frame/MainWindow.h"
#include "frame/ReadingPane.h"
#include "pages/SplitEngine.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/search/SearchPanel.h"
#include "panels/search/SearchPanelHeader.h"
#include "panels/search/SearchReplaceDialog.h"
#include "ui/kit/SkinnedEdit.h"
#include "view/PdfView.h"

namespace {

QStringList SplitInto(const SplitRequest& request) {
    if (!request.document)
        return {};
    SplitNaming naming;
    naming.folder = request.folder;
    naming.baseName = request.baseName;
    SplitReport report;
    switch (request.mode) {
    case 1: report = SplitByFileSize(*request.document, request.sourcePath, request.megabytes, naming); break;
    case 2: report = SplitByBookmarks(*request.document, request.sourcePath, naming); break;
    case 3: report = SplitByPageCount(*request.document, request.sourcePath, request.pagesPerPart, naming); break;
    default: break;
    }
    return report.written;
}

// The assistant's conversion and combining fill in the multi-file task dialog: its files
// and output place are shown there and the user starts the run.
batch::BatchPreset PresetOf(const BatchDialogRequest& request) {
    batch::BatchPreset preset;
    preset.request.mode = request.mode;
    preset.request.operation = request.operationName;
    preset.request.title = request.title;
    preset.request.extension = request.outputExtension;
    preset.files = request.presetFiles;
    preset.outputFolder = request.outputFolder;
    preset.sameAsOriginFolder = request.sameAsOriginFolder;
    preset.acceptedExtensions = request.fileTypeFilter;
    return preset;
}

// The left panel of the page view's document window with its search panel shown; null when the
// page view is in no document window.
NavigationPanel* ShowSearchPanel(PdfView& view) {
    for (QWidget* widget = view.parentWidget(); widget; widget = widget->parentWidget()) {
        auto* reading = qobject_cast<ReadingPane*>(widget);
        if (!reading)
            continue;
        NavigationPanel* panel = reading->NavPanel();
        if (!panel || !panel->OnCommand(nav_panel::kSearch))
            return nullptr;
        reading->SetNavPanelExpanded(true);
        return panel;
    }
    return nullptr;
}

// The edit card's font settings for the replacement; the font only when the program knows it.
ReplaceFontOverride LookOf(PdfView& view, const TextReplaceRequest& request) {
    ReplaceFontOverride look;
    look.size = request.fontSize;
    look.color = request.colorRgb;
    look.bold = request.bold;
    look.italic = request.italic;
    const FontList* fonts = view.Host().GetFontList();
    IPDF_Document* engine = view.Document() ? view.Document()->GetPDFDocument() : nullptr;
    if (const int index = fonts && !request.fontName.isEmpty() ? fonts->FindByName(request.fontName) : -1;
        index >= 0 && engine)
        look.font = fonts->AddToDocument(engine, index);
    return look;
}

// Replace all on the search panel's replace page with the card's texts (whatever the boxes
// held), match case off and whole words; the edit card's look applies to this run only.
TextReplaceOutcome ReplaceThroughSearchPanel(PdfView& view, const TextReplaceRequest& request) {
    NavigationPanel* panel = ShowSearchPanel(view);
    auto* search = panel ? qobject_cast<SearchPanel*>(panel->View(nav_panel::kSearch)) : nullptr;
    if (!search || !search->ReplacePage())
        return {};
    if (auto* header = qobject_cast<SearchPanelHeader*>(panel->Header(nav_panel::kSearch)))
        header->OnSearchReplace();
    else
        search->ShowReplacePage();
    SearchReplaceDialog* page = search->ReplacePage();
    page->FindBox()->setText(request.source);
    page->ReplaceBox()->setText(request.target);
    page->SetOptions(false, true);
    page->SetFontOverride(request.format ? LookOf(view, request) : ReplaceFontOverride{});
    TextReplaceOutcome outcome;
    outcome.replaced = page->ReplaceAll();
    page->SetFontOverride({});
    outcome.resultLine = page->ResultLine();
    return outcome;
}

// The advanced search window of the search panel, searching the card's request at once (also
// when the window was already open).
bool AdvancedSearchThroughSearchPanel(PdfView& view, const AdvancedSearchCardRequest& card) {
    NavigationPanel* panel = ShowSearchPanel(view);
    auto* header = panel ? qobject_cast<SearchPanelHeader*>(panel->Header(nav_panel::kSearch)) : nullptr;
    if (!header)
        return false;
    AdvancedSearchRequest request;
    request.text = card.text;
    request.folder = card.folder;
    request.currentDocument = card.currentDocument;
    request.allOpenDocuments = card.allOpenDocuments;
    const bool wasOpen = header->AdvancedSearch() != nullptr;
    header->SetAdvancedSearchRequest(request);
    header->OnAdvancedSearch();
    if (wasOpen && header->AdvancedSearch())
        header->AdvancedSearch()->StartRequest(request);
    return header->AdvancedSearch() != nullptr;
}

}  // namespace

void FillSearchHooks(AiCommandHooks& hooks) {
    hooks.SetTextReplacer(ReplaceThroughSearchPanel);
    hooks.SetAdvancedSearcher(AdvancedSearchThroughSearchPanel);
}

void OpenSmartCommandWindow(PdfView& view, const QRect& anchor) {
    AiCommandHooks hooks;
    hooks.SetDocumentSplitter([](const SplitRequest& request, QWidget*) { return SplitInto(request); });
    FillSearchHooks(hooks);
    if (auto* frame = qobject_cast<MainWindow*>(view.window())) {
        const QPointer<MainWindow> guarded(frame);
        hooks.SetBatchDialogOpener([guarded](const BatchDialogRequest& request, QWidget* parent) {
            if (guarded)
                guarded->RunPresetBatch(PresetOf(request), parent);
        });
    }
    if (const auto& translate = view.Host().GetTranslationWorkflows().translateDocument)
        hooks.SetDocumentTranslator(translate);
    SmartCommandDialog dialog(&view, view.Host(), &hooks, view.window());
    dialog.SetAnchor(anchor);
    dialog.exec();
}
