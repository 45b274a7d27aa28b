#include "annotations/AnnotCommandStates.h"

#include "commands/ToolbarCommandTarget.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PageViewItem.h"
#include "view/iVktEdt_ViewHost.h"

void RefreshCommandStates(PageViewItem* item) {
    iVktEdt_ViewHost* host = item ? item->GetViewHost() : nullptr;
    CVktEdt_PDFView* view = host ? host->GetView() : nullptr;
    if (CommandRouter* router = view ? FindCommandRouter(view) : nullptr)
        router->RequestUpdate();
}
