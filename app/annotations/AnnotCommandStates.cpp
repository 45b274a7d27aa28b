/*
 * Climbs from the page item through its host and view to the command router; any missing link ends
 * it quietly.
 */
#include "annotations/AnnotCommandStates.h"

#include "commands/ToolbarCommandTarget.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

void RefreshCommandStates(PageViewItem* item) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    PdfView* view = host ? host->GetView() : nullptr;
    if (CommandRouter* router = view ? FindCommandRouter(view) : nullptr)
        router->RequestUpdate();
}
