// PdfView: the view's own context menu, opened by a right-button release that no
// tool took, and the commands chosen in it.
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "IPDF_Viewer.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "commands/ToolbarCommandTarget.h"
#include "dialogs/DocumentPropertiesDialog.h"
#include "document/PdfDocument.h"
#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginMenuEntries.h"
#include "plugins/ui/TaskPluginRun.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/ViewContextMenu.h"

namespace {

using namespace view_context_commands;

// Builds the view's context menu from a snapshot of the current state, shows it and runs what is
// chosen. ContextState gathers the facts, ViewContextMenuEntries turns them into entries,
// AddEntries puts these into the popup, and ShowContextMenu appends the plug-ins' items. A chosen
// id is offered to the plug-ins first and reaches RunContextCommand only if they do not take it.
void AddEntries(PopupMenu& menu, const std::vector<ContextMenuEntry>& entries) {
    for (const ContextMenuEntry& entry : entries) {
        PopupMenuEntry* item = menu.AppendItem(QString::fromUtf8(entry.text), entry.id);
        for (const ContextMenuEntry& sub : entry.subEntries)
            item->AddSubItem(QString::fromUtf8(sub.text), sub.id);
    }
    const auto applyStates = [&menu](const ContextMenuEntry& entry) {
        // Disabled wins over checked: an entry that is both is greyed out and gets no check mark.
        if (!entry.enabled)
            menu.SetItemState(entry.id, PopupMenu::kDisabled);
        else if (entry.checked)
            menu.SetItemCheck(entry.id, true);
    };
    // States are set through the menu by id, so this second pass runs once all items and sub-items
    // have been added.
    for (const ContextMenuEntry& entry : entries) {
        applyStates(entry);
        for (const ContextMenuEntry& sub : entry.subEntries)
            applyStates(sub);
    }
}

}  // namespace

// Empty stands for every case without a folder to show: no document, no path, or a file that is
// not on disk. For an existing /docs/a.pdf the result is /docs. The menu state and the open-folder
// command both rely on this.
QString PdfView::DocumentFolder() const {
    const char16_t* path = document_ ? document_->GetPathName() : nullptr;
    if (!path || !*path)
        return QString();
    const QFileInfo file(QString::fromUtf16(path));
    return file.exists() ? file.absolutePath() : QString();
}

ContextMenuState PdfView::ContextState() {
    ContextMenuState state;
    state.hasFolder = !DocumentFolder().isEmpty();
    state.translationResult = IsTranslationResult();
    state.canTranslate = static_cast<bool>(host_.GetTranslationWorkflows().translateDocument);
    // Without a viewer the document facts above are still reported, while the navigation, layout
    // and zoom fields keep their defaults.
    if (!viewer_)
        return state;
    state.hasViewer = true;
    state.canGoBack = viewer_->CanGoBack();
    state.canGoForward = viewer_->CanGoForward();
    int columns = 0;
    // GetPageLayout fills in two values, but the menu needs only the mode, so columns is dropped.
    viewer_->GetPageLayout(&state.layoutMode, &columns);
    state.zoomMode = viewer_->GetZoomMode();
    return state;
}

int PdfView::ShowContextMenu(QPoint point) {
    PopupMenu menu(this);
    AddEntries(menu, ViewContextMenuEntries(ContextState()));
    plugins::PluginEntryRegistry& pluginEntries = plugins::PluginEntryRegistry::Instance();
    plugins::AppendPluginMenuItems(pluginEntries, menu, PELCARO_MENU_DOCUMENT_VIEW);
    const QPoint global = mapToGlobal(point);
    const int chosen = menu.TrackPopup(0, global.x(), global.y());
    // Zero means nothing was chosen. The order matters: the view's own command runs only after the
    // plug-ins have declined the id.
    if (chosen != 0 && !plugins::InvokePluginMenuCommand(pluginEntries, chosen, plugins::PluginContextPage(document_)))
        RunContextCommand(chosen);
    return chosen;
}

void PdfView::RunContextCommand(int id) {
    switch (id) {
    case kZoomIn: OnZoomIn(); break;
    case kZoomOut: OnZoomOut(); break;
    case kRotateClockwise: OnRotateRight(); break;
    case kRotateCounterClockwise: OnRotateLeft(); break;
    case kPreviousView:
    case kNextView:
        if (!viewer_)
            break;
        if (id == kPreviousView)
            viewer_->GoBack();
        else
            viewer_->GoForward();
        // The viewer has changed its position on its own, so the scroll bars must be brought in
        // line and the pages repainted.
        UpdateScrollBars();
        update();
        break;
    case kSinglePage: SetDisplayMode(kLayoutSinglePage, 1); break;
    case kSinglePageScrolling: SetDisplayMode(kLayoutContinuous, 1); break;
    case kTwoPage: SetDisplayMode(kLayoutFacing, 2); break;
    case kTwoPageScrolling: SetDisplayMode(kLayoutContinuousFacing, 2); break;
    case kSeparateCoverPage:
        // The layout call is the same as for kTwoPageScrolling; only this option, set beforehand,
        // makes the two commands differ.
        SetViewerOption(1);
        SetDisplayMode(kLayoutContinuousFacing, 2);
        break;
    case kActualSize: SetZoom(kZoomActualSize, 1.0); break;
    case kFitPage: SetZoom(kZoomFitPage, 1.0); break;
    case kFitWidth: SetZoom(kZoomFitWidth, 1.0); break;
    case kFitHeight: SetZoom(kZoomFitHeight, 1.0); break;
    case kSaveAs: OnFileSaveAs(); break;
    case kCrossReading: OnCrossReading(); break;
    case kDocumentProperties: {
        // The properties' Security page may ask to change the protection.
        auto* document = dynamic_cast<PdfDocument*>(document_);
        // The cast gives null both without a document and for a document of another type, and the
        // dialog needs a PdfDocument.
        if (!document)
            break;
        DocumentPropertiesDialog properties(document->GetPDFDocument(), document->PathName(), CurrentPage(), window());
        // exec returns only when the dialog is closed, so a change of protection starts
        // afterwards; other results need no action here.
        if (properties.exec() == DocumentPropertiesDialog::kChangeSecurity)
            ChangeSecurity(false);
        break;
    }
    case kTranslateDocument: TranslateDocument(); break;
    // Printing is the main window's File > Print.
    case kPrint: SendToolbarCommand(this, view_commands::kPrint); break;
    case kRunPlugin: {
        const char16_t* path = document_ ? document_->GetPathName() : nullptr;
        // A document without a path still lets the plug-in chooser open, with an empty string in
        // place of the path.
        ChooseAndRunTaskPlugin(this, path ? QString::fromUtf16(path) : QString());
        break;
    }
    // The folder is looked up again instead of relying on the menu's state, since the file may
    // have gone while the menu was open.
    case kOpenContainingFolder:
        // Only the folder is shown; the document itself is not opened by another program.
        if (const QString folder = DocumentFolder(); !folder.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        break;
    default: break;
    }
}
