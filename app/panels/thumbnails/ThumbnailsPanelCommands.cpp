// ThumbnailsPanel: the page commands, run on the focused page and the selection
// (PageCommands); the view follows from the page events.
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "panels/thumbnails/PageCommands.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "commands/CommandRouter.h"
#include "base/host/DocumentInterface.h"
#include "commands/ToolbarCommandTarget.h"
#include "document/UndoManager.h"

using namespace thumbnail_commands;

void ThumbnailsPanel::RefreshCommandStates() {
    if (CommandRouter* router = FindCommandRouter(this))
        router->RequestUpdate();
}

bool ThumbnailsPanel::OnCommand(int id) {
    const bool handled = RunCommand(id);
    if (handled)
        RefreshCommandStates();
    return handled;
}

bool ThumbnailsPanel::Permits(DocumentRight right) { return EnsureDocumentRight(document_, right, this); }

// The range text is rebuilt first, because selection_ changes without it. The bounds then take in
// the focused page too: focus 3 with selection {5, 1} gives first 1 and last 5. A focus at or past
// ItemCount() gives -1 for both.
PageChoice ThumbnailsPanel::ChosenPages() {
    BuildSelectionRanges();
    PageChoice choice;
    choice.focus = focus_;
    if (!GetSelectionBounds(&choice.first, &choice.last))
        choice.first = choice.last = -1;
    choice.rangeText = rangeText_;
    return choice;
}

bool ThumbnailsPanel::RunCommand(int id) {
    switch (id) {
    case kZoomIn: OnZoom(true); return true;
    case kZoomOut: OnZoom(false); return true;
    case kUndo:
    case kRedo:
        // Without an undo manager the command still counts as handled, and OnCommand refreshes the
        // command states as usual.
        if (UndoManager* undo = document_ ? document_->GetUndoManager() : nullptr)
            id == kUndo ? undo->Undo() : undo->Redo();
        return true;
    default: break;
    }
    if (!PageCommands::Takes(id))
        return false;
    PageCommands commands(document_, *prompts_, this);
    const bool deletion = id == kDeletePages || id == kDeletePagesRibbon;
    if (deletion) {
        // Once pages are gone the chosen indexes would name other pages, so the selection is
        // dropped. When DeletePages returns false it stays as it was; the range text is rebuilt in
        // both cases.
        if (commands.DeletePages(ChosenPages()))
            selection_.clear();
        BuildSelectionRanges();
        return true;
    }
    commands.Run(id, ChosenPages());
    if (id == kInsertFromFile || id == kInsertFromFileRibbon)
        setFocus();
    return true;
}
