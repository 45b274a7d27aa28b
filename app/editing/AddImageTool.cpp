/*
 * Places a picked image file on a page with one click. Activation asks for the path and reads the
 * file into an armed state of path, pixel size and scaled preview. While armed, a pointer move
 * invalidates the preview's old and new places, and the overlay draws it at the last pointer
 * position. A click takes path and size out of that state, adds the image object, records the undo
 * step and writes the page content, in that order, then passes the object's id to the paragraph
 * tool. A cancelled dialog or an unreadable file brings the hand tool back instead.
 */
#include "editing/AddImageTool.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "document/UndoManager.h"
#include "editing/EditParagraphTool.h"
#include "editing/PageContentCommit.h"
#include "editing/PageObjectUndo.h"
#include "ui/FileDialogFilter.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

constexpr char kHandTool[] = "Hand";
constexpr const char* kEditTool = EditParagraphTool::kName;
constexpr int kEditActivation = 1;
// How far beyond the preview a pointer move repaints.
constexpr int kPreviewMargin = 12;

}  // namespace

// The width is limited first and the height after it, so 1000 x 3000 becomes 200 x 600 and then 66
// x 200, fractions cut off.
QSizeF AddImageTool::PlacedSize(int width, int height) {
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    if (w > kPlacedSide) {
        h = h * (kPlacedSide / w);
        w = kPlacedSide;
    }
    if (h > kPlacedSide) {
        w = w * (kPlacedSide / h);
        h = kPlacedSide;
    }
    return QSizeF(static_cast<int>(w), static_cast<int>(h));
}

// The preview can be distorted: 400 x 300 shows as 100 x 100 although it is placed at 200 x 150.
QSize AddImageTool::PreviewSize(int width, int height) {
    return QSize(std::min(width, kPreviewSide), std::min(height, kPreviewSide));
}

void AddImageTool::Activate(int) {
    if (!host_)
        return;
    const QString path = choose_();
    if (!path.isEmpty() && Arm(path)) {
        if (DocumentInterface* document = host_->GetActiveDocument())
            document->ClearSelection();
        return;
    }
    // Nothing to place: the pan tool comes back.
    host_->SetCurrentToolByName(kHandTool, 1);
}

QString AddImageTool::ChooseImageFile() {
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                        OpenDialogFilter(LoadLangString(strings::kImageFileFilter)));
}

bool AddImageTool::Arm(const QString& path) {
    // Clearing first means a failed read leaves the tool unarmed rather than holding the former
    // image.
    Disarm();
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    path_ = path;
    // The click needs the file's own size, since the preview may have lost the proportions.
    imageSize_ = image.size();
    preview_ =
        image.scaled(PreviewSize(image.width(), image.height()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

void AddImageTool::Disarm() {
    path_.clear();
    preview_ = QImage();
    imageSize_ = QSize();
}

int AddImageTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !point)
        return 0;
    // The old position is kept so that the preview painted there is wiped too.
    const IntPoint old = mouse_;
    mouse_ = *point;
    ViewHost* view = item->GetViewHost();
    if (view && IsArmed()) {
        const QRect before(QPoint(old.x, old.y), preview_.size());
        const QRect after(QPoint(mouse_.x, mouse_.y), preview_.size());
        const QRect area =
            before.united(after).adjusted(-kPreviewMargin, -kPreviewMargin, kPreviewMargin, kPreviewMargin);
        // QRect's right and bottom are the last pixels inside, hence the + 1 for the far edges.
        view->InvalidateArea(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    }
    return 1;
}

int AddImageTool::DrawOverlay(PageViewItem*, QPainter* painter) {
    if (!painter || !IsArmed())
        return 0;
    painter->drawImage(QPoint(mouse_.x, mouse_.y), preview_);
    return 1;
}

int AddImageTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!IsArmed())
        return 1;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (!document || !page || !point)
        return 0;
    const FloatPoint at = item->DeviceToPagePoint(*point);
    const QSizeF size = PlacedSize(imageSize_.width(), imageSize_.height());
    const auto w = static_cast<float>(size.width());
    // Page y grows upwards, so the bottom edge is the click less the height: a click at 700 with
    // height 150 gives 550.
    const auto h = static_cast<float>(size.height());
    // Path and size must be copied before Disarm clears them.
    const std::u16string file = path_.toStdU16String();
    Disarm();
    // The click is the image's top-left corner.
    IPDF_PageObject* object = page->AddImageFromFileW(file.c_str(), at.x, at.y - h, w, h, 1.0f, nullptr);
    if (!object)
        return 1;
    // An id of 0 counts as none; PickObject below is given this id.
    if (object->GetUserData() == 0)
        object->SetUserData(item->NewRandomValue());
    document->GetUndoManager()->AddAction(new PageObjectUndo(document, item->GetIndex(), page->GetObjectIndex(object),
                                                             object, QStringLiteral("Add Image")));
    WritePageContent(*item);
    document->SetModified(1);
    document->ClearSelection();
    const int objectId = object->GetUserData();
    host_->SetCurrentToolByName(kEditTool, kEditActivation);
    if (auto* editTool = dynamic_cast<EditParagraphTool*>(host_->GetToolByName(kEditTool)))
        editTool->PickObject(item, objectId);
    return 1;
}
