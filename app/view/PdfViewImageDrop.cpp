// PdfView: images dropped on the document window, placed on a page.
#include <QFileInfo>

#include "IPDF_DIBitmap.h"
#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "pdsdk.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/DroppedImages.h"
#include "base/engine/EngineHandle.h"
#include "view/PermissionGate.h"
#include "document/UndoManager.h"

namespace {

// The content-editing tool that takes over the placed images.
constexpr char kEditTool[] = "EditPara";

}  // namespace

// Stacks the images downwards from the drop point and returns how many were placed. When no page
// lies under the point, the current page is used. A file that fails to load or to be placed is
// skipped and takes up no room.
int PdfView::InsertDroppedImages(const QStringList& paths, QPoint point) {
    PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
    if (!item)
        item = ItemAt(currentPage_, true);
    if (!item || paths.isEmpty() || !EnsureDocumentRight(document_, DocumentRight::Modify, this))
        return 0;
    const int pageIndex = IndexOfPageItem(item);
    document_->ClearSelection();
    FloatPoint at = item->DeviceToPagePoint(IntPoint{point.x(), point.y()});
    int placed = 0;
    for (const QString& path : paths) {
        const std::u16string file = path.toStdU16String();
        // Loaded only to measure the image; PlaceImage reads the file again by its path.
        const EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_LoadDIBitmap(file.c_str()));
        if (!bitmap)
            continue;
        const QSize size = FitDroppedImage(bitmap->GetWidth(), bitmap->GetHeight());
        // Page y grows upwards and the drop point is the top left corner: 200 by 100 at (50, 700)
        // spans y 600 to 700, and the next image starts at 600.
        const FloatRect area{at.x, at.y - size.height(), at.x + size.width(), at.y};
        const int id = item->NewRandomValue();
        if (!PlaceImage(pageIndex, path, area, id))
            continue;
        at.y -= static_cast<float>(size.height());
        // Recorded only after the image is on the page, one step per image, with the id by which
        // RemovePlacedImage finds it.
        document_->GetUndoManager()->AddAction(new PlacedImageStep(this, pageIndex, id, path, area));
        ++placed;
    }
    if (placed > 0)
        host_.SetCurrentToolByName(kEditTool, 1);
    return placed;
}

bool PdfView::PlaceImage(int pageIndex, const QString& path, const FloatRect& area, int objectId) {
    PageViewItem* item = GetPageItem(pageIndex);
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!page)
        return false;
    const std::u16string file = path.toStdU16String();
    IPDF_PageObject* object = page->AddImageFromFileW(file.c_str(), area.left, area.bottom, area.right - area.left,
                                                      area.top - area.bottom, 1.0f, nullptr);
    if (!object)
        return false;
    // The id is the only link back to the object, as no pointer to it is kept.
    object->SetUserData(objectId);
    AfterPageContentChanged(item);
    return true;
}

void PdfView::RemovePlacedImage(int pageIndex, int objectId) {
    PageViewItem* item = GetPageItem(pageIndex);
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!page)
        return;
    // Searches from the last object backwards and stops at the first match; an id that is not
    // found changes nothing.
    for (int i = page->CountObjects() - 1; i >= 0; --i) {
        IPDF_PageObject* object = page->GetObject(i);
        if (object && object->GetUserData() == objectId) {
            page->RemoveObject(object);
            AfterPageContentChanged(item);
            return;
        }
    }
}

// The item must have a page; both PlaceImage and RemovePlacedImage check that first. The content
// is regenerated before the repaint is requested.
void PdfView::AfterPageContentChanged(PageViewItem* item) {
    item->GetPage()->GenerateContent();
    document_->SetModified(1);
    RefreshViewer();
    InvalidateView();
}
