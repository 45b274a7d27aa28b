#include "annotations/LinkAnnotHandler.h"

#include <QFileInfo>
#include <QMenu>

#include "IPDF_Annot.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotTexts.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/LinkSettingsDialog.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

QString DocumentFolder(PageViewItem* item) {
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    const char16_t* path = document ? document->GetPathName() : nullptr;
    return path && *path ? QFileInfo(QString::fromUtf16(path)).absolutePath() : QString();
}

}  // namespace

LinkAnnotHandler::LinkAnnotHandler(AnnotWorkspace& workspace) : AnnotHandler(workspace, kAnnotLink, "Annot_Link") {}

int LinkAnnotHandler::OnLButtonUp(PageViewItem* item, IPDF_Annot* annotation, uint32_t, IntPoint) {
    AnnotDrag& drag = workspace_.Drag();
    // Only a press that began on this very link follows it.
    const bool pressedHere = drag.active && drag.pressed.Refers(annotation);
    drag = AnnotDrag();
    if (!pressedHere)
        return 0;
    Follow(item, annotation);
    return 1;
}

bool LinkAnnotHandler::Follow(PageViewItem* item, IPDF_Annot* link) {
    if (!item || !link)
        return false;
    PDSDK_Destination destination{};
    if (link->GetDestination(&destination)) {
        ViewHost* view = item->GetViewHost();
        if (!view)
            return false;
        view->GoToDestination({destination.pageIndex, destination.fitType, destination.coordinate1,
                               destination.coordinate2, destination.coordinate3});
        return true;
    }
    const QString folder = DocumentFolder(item);
    const char* uri = link->GetURI();
    if (uri && *uri)
        return FollowLinkAction(DecideUriAction(QString::fromUtf8(uri), folder), workspace_.Opener());
    const char16_t* launch = link->GetLaunchFile();
    if (launch && *launch)
        return FollowLinkAction(DecideLaunchAction(QString::fromUtf16(launch), folder), workspace_.Opener());
    return false;
}

int LinkAnnotHandler::OnRButtonUp(PageViewItem* item, IPDF_Annot* annotation, uint32_t flags, IntPoint point) {
    // The menu acts on this link alone, whatever was selected before.
    if (item && annotation)
        SelectAnnotation(item, annotation, false);
    return AnnotHandler::OnRButtonUp(item, annotation, flags, point);
}

void LinkAnnotHandler::FillContextMenu(QMenu& menu) { annot_texts::FillLinkContextMenu(menu); }

void LinkAnnotHandler::RunMenuCommand(int id, PageViewItem* item, IPDF_Annot* link, IntPoint) {
    if (id == annot_texts::kCmdLinkEdit) {
        Edit(item, link);
    } else if (id == annot_texts::kCmdLinkDelete) {
        ViewHost* view = item->GetViewHost();
        DeleteSelectedAnnotations(workspace_.Host(), item->GetDocument(), view ? view->GetView() : nullptr);
        RefreshCommandStates(item);
    }
}

void LinkAnnotHandler::Edit(PageViewItem* item, IPDF_Annot* link) {
    const AnnotRef ref = AnnotRef::Of(item, link);
    ViewHost* view = item->GetViewHost();
    LinkSettingsDialog dialog(ReadLinkSettings(link), view ? view->GetView() : nullptr, DocumentFolder(item));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran its own event loop: the link is looked up again.
    PageViewItem* current = nullptr;
    if (IPDF_Annot* still = ref.Resolve(&current); still && ApplyLinkSettings(still, dialog.Settings())) {
        AfterAnnotationsChanged(current, true);
        RefreshCommandStates(current);
    }
}
